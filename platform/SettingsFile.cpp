/*
 * Backs a JUCE properties store with an XML file that this code reads and writes itself, while the
 * base class has saving turned off. The constructor loads the values or sets an unreadable file
 * aside. A change then marks the store as unsaved and, depending on the delay, starts a timer,
 * saves at once or waits. Timer, destructor and callers all go through saveIfNeeded, which holds
 * the base class's lock and leaves the unsaved mark in place until a write succeeds.
 */
#include "platform/SettingsFile.h"

#include "platform/OutsideXml.h"
#include "platform/ShortestUtf8.h"

#include <cstring>

namespace platform
{
namespace
{
/** The base class gets no file and may not save: every read and write goes through this class. */
juce::PropertiesFile::Options detachedOptions()
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = -1;
    // Names that differ only in case are separate settings, as they are in readValues.
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = true;
    return options;
}

/** The characters an XML 1.0 document can hold, even as a character reference. */
bool xmlCanCarry (const juce::String& text)
{
    // The raw bytes are checked first because the loop below decodes them without validating them.
    const char* raw = text.toRawUTF8();
    if (! isShortestUtf8 (raw, std::strlen (raw)))
        return false;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        // Tab, line feed and carriage return are the only control characters below 0x20 let
        // through; surrogates, U+FFFE and U+FFFF are refused as well.
        const auto c = (uint32_t) p.getAndAdvance();
        const bool allowed = c == 0x9 || c == 0xa || c == 0xd || (c >= 0x20 && c <= 0xd7ff)
                             || (c >= 0xe000 && c <= 0xfffd) || (c >= 0x10000 && c <= 0x10ffff);
        if (! allowed)
            return false;
    }
    return true;
}

/** The framework's one-line writer follows a null pointer when an element comes after text
    inside another element (it switches to indented output there), so such a nested value has no
    one-line text to give. */
bool hasElementAfterText (const juce::XmlElement& element)
{
    // Order matters: inside an element, text followed by <b/> gives true, <b/> followed by text
    // does not. Children are searched to any depth.
    bool afterText = false;
    for (auto* child : element.getChildIterator())
    {
        if (child->isTextElement())
            afterText = true;
        else if (afterText || hasElementAfterText (*child))
            return true;
    }
    return false;
}

// An entry that XML cannot hold is logged and left out, so one bad value does not keep the others
// from being saved.
std::unique_ptr<juce::XmlElement> createDocument (const juce::StringPairArray& values)
{
    auto document = std::make_unique<juce::XmlElement> ("PROPERTIES");
    const auto& names = values.getAllKeys();
    const auto& texts = values.getAllValues();
    for (int i = 0; i < names.size(); ++i)
    {
        if (names[i].isEmpty())
            continue;
        if (! xmlCanCarry (names[i]) || ! xmlCanCarry (texts[i]))
        {
            // The name may be the unusable part, so it is checked again before it goes into the
            // log. The value is not logged.
            const auto shown = xmlCanCarry (names[i]) ? names[i] : juce::String ("(unreadable name)");
            juce::Logger::writeToLog ("The setting \"" + shown
                                      + "\" holds characters a settings file cannot keep; it is not saved.");
            continue;
        }
        // Values always go into the "val" attribute, even those that are XML themselves; the
        // nested form is understood on reading but not written here.
        auto* entry = document->createNewChildElement ("VALUE");
        entry->setAttribute ("name", names[i]);
        entry->setAttribute ("val", texts[i]);
    }
    return document;
}
} // namespace

struct SettingsFile::SaveTimer final : public juce::Timer
{
    explicit SaveTimer (SettingsFile& o) : owner (o) {}
    void timerCallback() override { owner.saveIfNeeded(); }
    SettingsFile& owner;
};

SettingsFile::SettingsFile (const juce::File& f, int delay)
    : juce::PropertiesFile (juce::File(), detachedOptions()),
      file (f),
      millisecondsBeforeSaving (delay),
      saveTimer (std::make_unique<SaveTimer> (*this))
{
    // No file is not an error: the store starts empty and nothing is logged.
    if (! file.existsAsFile())
        return;

    juce::MemoryBlock bytes;
    // A file that cannot be loaded and one that cannot be parsed both end as nullopt and are
    // treated alike.
    const auto values = file.loadFileAsData (bytes) ? readValues (bytes.getData(), bytes.getSize())
                                                    : std::nullopt;
    if (! values)
    {
        setAside();
        return;
    }

    // Straight into the store: what was just read is not a change to write back.
    getAllProperties().addArray (*values);
}

// Changes still waiting for the timer are written here. The timer is stopped even if that save
// failed, because its callback uses this object.
SettingsFile::~SettingsFile()
{
    saveIfNeeded();
    saveTimer->stopTimer();
}

// True also when there was nothing to save. The lock can be taken again by the same thread, which
// save() does.
bool SettingsFile::saveIfNeeded()
{
    const juce::ScopedLock lock (getLock());
    return ! needsToBeSaved() || save();
}

bool SettingsFile::save()
{
    const juce::ScopedLock lock (getLock());
    // This save covers whatever the timer was waiting for. If it fails, the timer is not
    // restarted: the next change, explicit save or the destructor tries again.
    saveTimer->stopTimer();

    if (file == juce::File() || file.isDirectory() || ! file.getParentDirectory().createDirectory())
        return false;
    if (! createDocument (getAllProperties())->writeTo (file, {}))
        return false;

    setNeedsToBeSaved (false);
    return true;
}

void SettingsFile::propertyChanged()
{
    sendChangeMessage();
    // Has to come before saveIfNeeded, which does nothing while the store counts as saved.
    setNeedsToBeSaved (true);
    // Each change restarts the countdown, so a burst is saved once: with a delay of 2000, changes
    // at 0 and 1500 ms are written at about 3500 ms. A delay of 0 saves at once; a negative one
    // leaves it to an explicit save or the destructor.
    if (millisecondsBeforeSaving > 0)
        saveTimer->startTimer (millisecondsBeforeSaving);
    else if (millisecondsBeforeSaving == 0)
        saveIfNeeded();
}

// Moving the file keeps its content from being overwritten by the next save. An earlier ".damaged"
// file is replaced.
void SettingsFile::setAside()
{
    const auto aside = file.getSiblingFile (file.getFileName() + ".damaged");
    if (file.moveFileTo (aside))
        juce::Logger::writeToLog ("The settings file \"" + file.getFullPathName()
                                  + "\" could not be read: it was set aside as \"" + aside.getFileName()
                                  + "\" and the defaults are used.");
    else
        juce::Logger::writeToLog ("The settings file \"" + file.getFullPathName()
                                  + "\" could not be read and could not be set aside: the defaults are used.");
}

// Nullopt means the data is not a settings document; a valid document without entries gives an
// empty array, which the constructor accepts. When a name occurs twice, the later readable entry
// wins.
std::optional<juce::StringPairArray> SettingsFile::readValues (const void* data, size_t numBytes)
{
    const auto root = outsideXml::parse (data, numBytes);
    if (root == nullptr || ! root->hasTagName ("PROPERTIES"))
        return std::nullopt;

    juce::StringPairArray values (false);
    for (auto* entry : root->getChildWithTagNameIterator ("VALUE"))
    {
        const auto name = entry->getStringAttribute ("name");
        if (name.isEmpty())
            continue;

        // The framework's writer nests a value that parses as XML as the entry's element; its
        // reader gives that element back as one line of text, and so do we.
        auto* nested = entry->getFirstChildElement();
        // Without a nested element the value is plain text in the "val" attribute.
        if (nested == nullptr || nested->isTextElement())
            values.set (name, entry->getStringAttribute ("val"));
        else if (! hasElementAfterText (*nested))
            values.set (name, nested->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
        else
            juce::Logger::writeToLog ("The setting \"" + name + "\" holds XML that cannot be read back as text; it is left out.");
    }
    return values;
}

bool saveSettings (juce::PropertiesFile& settings)
{
    // saveIfNeeded is not virtual in the base class, so through a base reference the framework's
    // version would run, which has no file here.
    if (auto* ours = dynamic_cast<SettingsFile*> (&settings))
        return ours->saveIfNeeded();
    return settings.saveIfNeeded();
}

// Gives the text of the same document a save would build, with the same entries left out, without
// touching a file.
juce::String SettingsFile::writeValues (const juce::StringPairArray& values)
{
    return createDocument (values)->toString();
}
} // namespace platform
