/*
 * Follows a picture from its size in pixels to a printed page. The first test checks the page
 * layout as pure arithmetic, the second prints to PDF files, and the third goes through PrintPanel
 * to a CUPS queue on a private server, or prints to a file where no such server starts. Results
 * are judged from the PDF's raw bytes, by its signature and the page size it declares.
 */
#include "support/FileResultAssertions.h"
#include "files/PageSetup.h"
#include "files/PhotoLoader.h"
#include "files/PhotoPrinter.h"
#include "files/PrintPanel.h"
#include "platform/PrintService.h"
#include "support/TestSupport.h"
#include "PhotoFixtures.h"

#include <gtest/gtest.h>

using namespace photofixtures;

namespace
{
/** The page size a one-page PDF declares, from its MediaBox. */
juce::Point<float> mediaBoxOf (const juce::File& pdf)
{
    // Searches the raw bytes, so it finds the box only where the PDF stores the page dictionary
    // uncompressed. The box lists left, bottom, right and top; the last two equal the page size
    // when the first two are zero, as in [0 0 841.89 595.28]. Without a usable box the result is a
    // zero point, which fails the size checks.
    const auto bytes = readBytes (pdf);
    const std::string text (bytes.begin(), bytes.end());
    const auto at = text.find ("/MediaBox");
    if (at == std::string::npos)
        return {};
    auto box = juce::StringArray::fromTokens (juce::String (text.substr (at, 80)).fromFirstOccurrenceOf ("[", false, false)
                                                  .upToFirstOccurrenceOf ("]", false, false), false);
    // Repeated spaces, or one right after the bracket, produce empty tokens that would spoil the
    // count of four.
    box.removeEmptyStrings();
    return box.size() == 4 ? juce::Point<float> (box[2].getFloatValue(), box[3].getFloatValue()) : juce::Point<float>();
}

bool isPdf (const juce::File& file)
{
    const auto bytes = readBytes (file);
    // The size test comes first because the five-byte copy would otherwise run past the end of a
    // short or empty file.
    return bytes.size() > 100 && std::string (bytes.begin(), bytes.begin() + 5) == "%PDF-";
}

/** A private CUPS server with one PDF queue, started by the project's script for these tests. */
class PrivateCupsServer
{
public:
    // The script prints the server's socket on its standard output. A script that cannot start or
    // ends with a non-zero code leaves the socket empty, which is how isRunning reports that there
    // is no server.
    PrivateCupsServer()
    {
        juce::ChildProcess script;
        const auto path = juce::String (MUROVEL_SCRIPTS_DIR) + "/cups-test-queue.sh";
        if (script.start (juce::StringArray { "bash", path, "start", folder.get().getFullPathName() },
                          juce::ChildProcess::wantStdOut))
        {
            socket = script.readAllProcessOutput().trim();
            script.waitForProcessToFinish (30000);
            if (script.getExitCode() != 0)
                socket = {};
        }
        // CUPS clients in this process take their server from this variable, so the object must
        // exist before the first call that lists printers or prints.
        if (socket.isNotEmpty())
            setenv ("CUPS_SERVER", socket.toRawUTF8(), 1);
    }
    // Runs the stop command with the same folder that was given to start, also when starting
    // failed. The folder is a member, so it outlives this body and is still there while the script
    // shuts the server down.
    ~PrivateCupsServer()
    {
        juce::ChildProcess script;
        script.start (juce::StringArray { "bash", juce::String (MUROVEL_SCRIPTS_DIR) + "/cups-test-queue.sh", "stop",
                                          folder.get().getFullPathName() });
        script.waitForProcessToFinish (10000);
        unsetenv ("CUPS_SERVER");
    }

    bool isRunning() const { return socket.isNotEmpty(); }

private:
    testsupport::TemporaryFolder folder;
    juce::String socket;
};

/** Where the cups-pdf backend puts a job's PDF: the submitting user's PDF folder. */
juce::File findPrintedPdf (const juce::String& title)
{
    // The backend's output folder depends on whom it takes the job's owner to be, so both places
    // are searched in every round.
    const juce::File folders[] = { juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("PDF"),
                                   juce::File ("/var/spool/cups-pdf/ANONYMOUS") };
    // The queue works on its own after print returns, so the file is polled for: 300 rounds of 100
    // ms allow at least 30 seconds. An empty file is passed over because the backend may have just
    // created it. After the last round the caller gets an empty File, for which existsAsFile is
    // false.
    for (int attempt = 0; attempt < 300; ++attempt)
    {
        for (const auto& folder : folders)
            for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, title + "*.pdf"))
                if (file.getSize() > 0)
                    return file;
        juce::Thread::sleep (100);
    }
    return {};
}
} // namespace

TEST (PageSetup, OrientationFitAndCentring)
{
    const auto a4 = PaperSize::a4();
    // The page turns landscape only for pictures wider than tall, so a square stays upright. The
    // tighter side sets the scale: 4000 x 3000 is limited by height, 595.28 / 3000 = 0.198, which
    // makes it 793.7 wide and leaves 24.1 on each side. 5640 x 3172 is wider in proportion than
    // A4, so its width limits it instead, at 841.89 / 5640 = 0.149.
    const struct { int w, h; bool landscape; float pageW, pageH, scale, x, y; } cases[] = {
        { 4000, 3000, true, 841.89f, 595.28f, 595.28f / 3000.0f, (841.89f - 4000.0f * 595.28f / 3000.0f) / 2.0f, 0.0f },
        { 3000, 4000, false, 595.28f, 841.89f, 595.28f / 3000.0f, 0.0f, (841.89f - 4000.0f * 595.28f / 3000.0f) / 2.0f },
        { 2000, 2000, false, 595.28f, 841.89f, 595.28f / 2000.0f, 0.0f, (841.89f - 595.28f) / 2.0f },
        { 5640, 3172, true, 841.89f, 595.28f, 841.89f / 5640.0f, 0.0f, (595.28f - 3172.0f * 841.89f / 5640.0f) / 2.0f },
        { 300, 200, true, 841.89f, 595.28f, 1.0f, (841.89f - 300.0f) / 2.0f, (595.28f - 200.0f) / 2.0f },   // never enlarged
        { 1, 1, false, 595.28f, 841.89f, 1.0f, (595.28f - 1.0f) / 2.0f, (841.89f - 1.0f) / 2.0f },
    };
    for (const auto& c : cases)
    {
        const auto layout = layOutPictureOnPage (c.w, c.h, a4);
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        EXPECT_EQ (layout.landscape, c.landscape);
        EXPECT_FLOAT_EQ (layout.pageWidth, c.pageW);
        EXPECT_FLOAT_EQ (layout.pageHeight, c.pageH);
        EXPECT_FLOAT_EQ (layout.scale, c.scale);
        EXPECT_NEAR (layout.pictureArea.getX(), c.x, 0.01f);
        EXPECT_NEAR (layout.pictureArea.getY(), c.y, 0.01f);
        // Inside the page, centred: equal space on opposite sides.
        EXPECT_NEAR (layout.pictureArea.getRight() + layout.pictureArea.getX(), layout.pageWidth, 0.01f);
        EXPECT_NEAR (layout.pictureArea.getBottom() + layout.pictureArea.getY(), layout.pageHeight, 0.01f);
    }

    // Letter paper given upright or turned lays out the same.
    const auto upright = layOutPictureOnPage (4000, 3000, PaperSize::letter());
    // The orientation comes from the picture and not from the order of the paper's sides, so 792 x
    // 612 must give the same area as 612 x 792.
    const auto turned = layOutPictureOnPage (4000, 3000, { "Letter", 792.0f, 612.0f });
    EXPECT_EQ (upright.pictureArea, turned.pictureArea);
    EXPECT_FLOAT_EQ (upright.pageWidth, 792.0f);
}

TEST (Printing, PrintsOnePageToAPdfFile)
{
#if defined(MUROVEL_ADDRESS_SANITIZER)
    // The test passes under AddressSanitizer, but LeakSanitizer's own tracer crashes while it
    // stops the print system's threads at the process's exit: it runs in the normal build.
    GTEST_SKIP() << "runs in the normal build";
#endif
    testsupport::TemporaryFolder folder;
    LoadedPhoto photo;
    ASSERT_TRUE (testsupport::succeeded (photoLoader::load (smallJpeg(), photo)));
    auto picture = std::move (photo.image);
    PrintRequest request;
    request.pdfFile = folder.get().getChildFile ("page.pdf");
    request.title = "page";
    ASSERT_TRUE (testsupport::succeeded (photoPrinter::print (*picture, request)));

    EXPECT_TRUE (isPdf (request.pdfFile));
    const auto page = mediaBoxOf (request.pdfFile);
    // The request names no paper, so this also fixes the default: A4, turned to landscape for this
    // picture.
    EXPECT_NEAR (page.x, 841.89f, 0.01f);
    EXPECT_NEAR (page.y, 595.28f, 0.01f);
    // The PDF must be the sole file in the folder, so printing may not leave a working file beside
    // it.
    EXPECT_EQ (folder.get().getNumberOfChildFiles (juce::File::findFiles, "*"), 1);
    request.pdfFile.copyFileTo (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("murovel-print-page.pdf"));

    // A picture with transparent pixels is flattened onto white for the paper.
    auto transparent = gradient (300, 200, true);
    request.pdfFile = folder.get().getChildFile ("transparent.pdf");
    ASSERT_TRUE (testsupport::succeeded (photoPrinter::print (*transparent, request)));
    // This looks at the picture that was passed in, not at the PDF: its first byte must be 255
    // once printing is done.
    EXPECT_EQ (transparent->getPixels()[0], 255);

    // Printing does not create missing parent folders; it must refuse with a message that says
    // what is wrong.
    request.pdfFile = folder.get().getChildFile ("gone/page.pdf");
    EXPECT_TRUE (photoPrinter::print (*picture, request).getMessage().contains ("does not exist"));
    SxImageRgbaBytes empty;
    EXPECT_FALSE (photoPrinter::print (empty, request));
}

TEST (Printing, PrintsToACupsPdfQueue)
{
    // Declared first so that the server is up before printers are listed and is stopped after the
    // panel has gone.
    PrivateCupsServer server;
    auto picture = gradient (900, 1400, false);
    // findPrintedPdf matches files by the start of their name, so a random part keeps it from
    // picking up the PDF of an earlier run.
    const auto title = "murovel-print-test-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt());

    if (! server.isRunning())
    {
        std::cout << "No CUPS daemon can run here: printing to a PDF file sink instead.\n";
        testsupport::TemporaryFolder folder;
        PrintRequest request;
        request.pdfFile = folder.get().getChildFile (title + ".pdf");
        ASSERT_TRUE (testsupport::succeeded (photoPrinter::print (*picture, request)));
        EXPECT_TRUE (isPdf (request.pdfFile));
        return;
    }

    const auto printers = platform::listPrinters();
    // Exactly one queue is expected because the private server knows none of the machine's own
    // printers. A higher count would mean that the listing asked another server.
    ASSERT_EQ (printers.size(), 1u);
    EXPECT_EQ (printers[0].name, "MurovelTestPDF");
    EXPECT_TRUE (printers[0].isDefault);

    // The panel lists the queue first, then the PDF file choice; a tall picture prints upright.
    PrintPanel panel (900, 1400, title);
    ASSERT_EQ (panel.getPrinterBox().getNumItems(), 2);
    EXPECT_EQ (panel.getPrinterBox().getText(), "MurovelTestPDF");
    EXPECT_EQ (panel.getPrinterBox().getItemText (1), PrintPanel::saveAsPdfItem);
    // On upright A4 the height is the tighter side: 841.89 / 1400 = 0.601 against 595.28 / 900 =
    // 0.661 for the width, hence 60%.
    EXPECT_TRUE (panel.describeLayout().startsWith ("Portrait, fitted to one page at 60%")) << panel.describeLayout();
    // Set before getRequest is called, since the request below is a copy and would not follow
    // later changes in the panel.
    panel.getCopiesBox().setValue (2.0);
    const auto request = panel.getRequest();
    EXPECT_EQ (request.printer, "MurovelTestPDF");
    EXPECT_EQ (request.copies, 2);

    ASSERT_TRUE (testsupport::succeeded (photoPrinter::print (*picture, request)));
    const auto printed = findPrintedPdf (title);
    ASSERT_TRUE (printed.existsAsFile()) << "the queue wrote no PDF for " << title;
    EXPECT_TRUE (isPdf (printed));
    // The backend put this file outside the test's own temporary folder, so it has to be deleted
    // by hand.
    printed.deleteFile();

    // Differs from the request that just succeeded in the queue name alone, so the refusal can be
    // put down to that name, which the message must repeat.
    PrintRequest missing = request;
    missing.printer = "NoSuchQueue";
    const auto refused = photoPrinter::print (*picture, missing);
    EXPECT_TRUE (refused.getMessage().contains ("NoSuchQueue")) << refused.getMessage();
}
