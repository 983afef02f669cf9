// Outside pictures reach only the program's own decoders: the framework's image readers crash
// on damaged files, and its SVG reader parses with the framework's XML parser. This walks the
// program's sources so that no new call slips back in.

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <regex>

TEST (SourceTree, NoFrameworkImageOrSvgReaderIsCalled)
{
    const struct
    {
        const char* what;
        std::regex pattern;
        juce::StringArray allowedIn;
    } forbidden[] = {
        { "the framework's format lookup", std::regex (R"(ImageFileFormat::(loadFrom|findImageFormatFor))"), {} },
        { "the framework's image cache", std::regex (R"(juce::ImageCache::getFrom(File|Memory))"), {} },
        { "a drawable from a file or data", std::regex (R"(Drawable::createFrom(SVGFile|ImageFile|ImageData))"), {} },
        { "a framework decoder", std::regex (R"((JPEG|PNG|GIF)ImageFormat\s*\(\s*\)\s*\.\s*(decodeImage|loadFrom))"), {} },
        // The program's own PNG and JPEG formats keep one for the format's name and signature test.
        { "a framework decoder object", std::regex (R"(juce::(JPEG|PNG|GIF)ImageFormat\s+\w+\s*[;{=])"),
          { "foundation/JPEGFileFormat.h", "foundation/PNGFileFormat.h" } },
        { "the framework's XML parser on an SVG", std::regex (R"(parseXMLIfTagMatches)"), {} },
    };

    const juce::File root (MUROVEL_SOURCE_DIR);
    int filesRead = 0;
    juce::StringArray found;
    for (const char* folder : { "app", "files", "foundation", "layers", "platform", "uikit", "tools", "program" })
        for (const auto& file : root.getChildFile (folder).findChildFiles (juce::File::findFiles, true, "*"))
        {
            if (! file.hasFileExtension ("cpp;h;mm"))
                continue;
            ++filesRead;
            const auto relative = file.getRelativePathFrom (root);
            juce::StringArray lines;
            lines.addLines (file.loadFileAsString());
            for (int i = 0; i < lines.size(); ++i)
                for (const auto& f : forbidden)
                    if (std::regex_search (lines[i].toStdString(), f.pattern) && ! f.allowedIn.contains (relative))
                        found.add (relative + ":" + juce::String (i + 1) + ": " + f.what);
        }

    EXPECT_GT (filesRead, 100);
    EXPECT_TRUE (found.isEmpty()) << found.joinIntoString ("\n");
}
