/*
 * Checks in-app notifications from the record's text to the call-out on screen. Records are first
 * parsed alone, with malformed and awkward input; the fixture tests then run the whole path
 * against a local server and a support folder. There a record comes from the service or from a
 * reminder file, its picture is loaded, a call-out opens, and a click or Escape closes it and
 * marks the id as seen. Opened links are collected in a list instead of reaching the system.
 */
#include "app/SxAdvertisementClass.h"
#include "foundation/MemoryBlockText.h"
#include "platform/SupportFolder.h"
#include "WebServiceTestSupport.h"

#include <gtest/gtest.h>

using namespace apptest;

namespace
{
juce::MemoryBlock pngOf (int width, int height)
{
    juce::Image picture (juce::Image::ARGB, width, height, true);
    juce::Graphics g (picture);
    g.setGradientFill (juce::ColourGradient (juce::Colours::gold, 0, 0, juce::Colours::purple, (float) width, (float) height, false));
    g.fillAll();
    g.setColour (juce::Colours::white);
    g.setFont ((float) height / 8.0f);
    g.drawText ("News", picture.getBounds(), juce::Justification::centred);
    juce::MemoryBlock bytes;
    juce::MemoryOutputStream out (bytes, false);
    juce::PNGImageFormat().writeImageToStream (picture, out);
    // Flushing trims the block to the bytes actually written. The stream is destroyed only after
    // the return value is formed, so without this call the PNG could carry spare capacity at its
    // end.
    out.flush();
    return bytes;
}

// Builds a record through the same property set XML that the application uses, so the tests do not
// repeat the format by hand.
juce::String recordText (const juce::StringPairArray& values)
{
    SxPropertySet set;
    for (int i = 0; i < values.size(); ++i)
        set.setStringValue (values.getAllKeys()[i], values.getAllValues()[i]);
    return set.createXml()->toString();
}

juce::StringPairArray pairs (std::initializer_list<std::pair<const char*, juce::String>> list)
{
    juce::StringPairArray result;
    for (const auto& [key, value] : list)
        result.set (key, value);
    return result;
}

struct NotificationFixture : WebServiceFixture
{
    void SetUp() override
    {
        WebServiceFixture::SetUp();
        // Replaces the system's link opener, so a click adds its address to opened and no browser
        // starts.
        component->setOpenWithSystem ([this] (const juce::String& url) { opened.add (url); });
        support = platform::applicationSupportFolder (component->getProductName());
    }

    SxAdvertisementClass& start()
    {
        component->showAdvertisement();
        return *component->getAdvertisement();
    }

    // Stops pumping as soon as a call-out appears or the advertisement has neither a fetch nor an
    // update left. The second test of the pointer tells the two endings apart, so a notification
    // that is never shown gives false without waiting for the full time limit.
    bool waitForCallOut()
    {
        auto& ad = *component->getAdvertisement();
        return pumpUntil ([&ad] { return ad.getCallOutBox() != nullptr || (! ad.isFetching() && ! ad.isUpdatePending()); })
               && ad.getCallOutBox() != nullptr;
    }

    void clickPicture()
    {
        auto* button = component->getAdvertisement()->getCurrentNotification()->getButton();
        ASSERT_NE (button, nullptr);
        clickCentreOf (*button);
    }

    // The id names only the file. The notificationID inside the record comes from values and may
    // differ, which the reminder test uses to plant a misleading record.
    void writeReminder (const juce::String& id, const juce::StringPairArray& values)
    {
        const auto folderFile = support.getChildFile ("RemindNotifications");
        folderFile.createDirectory();
        folderFile.getChildFile (id + ".tovaNotification").replaceWithText (recordText (values));
    }

    juce::File support;
    juce::StringArray opened;
};
} // namespace

TEST (NotificationRecords, HostileAndOddRecordsAreDroppedOrReadSafely)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        bool accepted;
    };
    const auto good = recordText (pairs ({ { "notificationID", "spring-2027_a.1" }, { "imageURL", "https://x/p.png" } }));
    // The bytes are held in std::string because one case is deliberately not valid UTF-8 and must
    // reach the parser unchanged. A dot inside an id is accepted, as in "spring-2027_a.1", while a
    // leading dot, a slash or 101 characters is refused.
    const std::vector<Case> cases = {
        { "plain record", good.toStdString(), true },
        { "id climbing out", recordText (pairs ({ { "notificationID", "../../settings" } })).toStdString(), false },
        { "id with a slash", recordText (pairs ({ { "notificationID", "a/b" } })).toStdString(), false },
        { "hidden id", recordText (pairs ({ { "notificationID", ".seen" } })).toStdString(), false },
        { "empty id", recordText (pairs ({ { "imageURL", "https://x/p.png" } })).toStdString(), false },
        { "long id", recordText (pairs ({ { "notificationID", juce::String::repeatedString ("a", 101) } })).toStdString(), false },
        { "doctype and entity", "<!DOCTYPE plist [<!ENTITY e \"x\">]><plist><dict><key>notificationID</key><string>&e;</string></dict></plist>", false },
        { "not UTF-8", "<plist><dict><key>notificationID</key><string>\xff\xfe</string></dict></plist>", false },
        { "truncated", good.toStdString().substr (0, 40), false },
        { "not XML", "hello", false },
    };
    for (const auto& c : cases)
    {
        SxTovaNotification n (nullptr, nullptr, {});
        EXPECT_EQ (n.readFeedRecord (c.bytes.data(), c.bytes.size()), c.accepted) << c.name;
        // A refused record must also leave the id empty, so that no later step can build a file
        // name from it.
        EXPECT_EQ (n.getNotificationID().isNotEmpty(), c.accepted) << c.name;
    }

    SxTovaNotification huge (nullptr, nullptr, {});
    // One byte over the limit, filled with spaces.
    const std::string big (SxTovaNotification::maxRecordBytes + 1, ' ');
    EXPECT_FALSE (huge.readFeedRecord (big.data(), big.size()));
}

TEST (NotificationRecords, BlacklistMatchesByContainedLowerCaseEntries)
{
    struct Case
    {
        const char* blacklist;
        bool blacklisted;
    };
    // Entries are split at commas, trimmed, lower-cased and looked for inside the product's
    // identifier. " MUROVELBW " becomes "murovelbw", which "com.tovanel.murovelbw" contains, so it
    // matches; "com.tovanel.other" is not contained and does not. An entirely empty list matches
    // nothing, unlike a blank entry between commas.
    const Case cases[] = {
        { "", false },
        { "com.tovanel.other", false },
        { "com.other, MUROVELBW ", true },
        { "com.a,  ,com.b", true }, // a blank entry matches every product
        { "tovanel", true },
    };
    for (const auto& c : cases)
    {
        const auto text = recordText (pairs ({ { "notificationID", "n" }, { "blacklist", c.blacklist } }));
        SxTovaNotification n (nullptr, nullptr, {});
        ASSERT_TRUE (n.readFeedRecord (text.toRawUTF8(), text.getNumBytesAsUTF8()));
        EXPECT_EQ (n.isBlacklisted ("com.tovanel.murovelbw"), c.blacklisted) << c.blacklist;
    }
}

TEST_F (NotificationFixture, NothingIsRequestedUntilTheSaveCountPassesFiveOrWithoutAService)
{
    server.serve (SxAdvertisementClass::endpointPath, recordText (pairs ({ { "notificationID", "n1" } })));
    auto* settings = component->getUserSettings();
    ASSERT_NE (settings, nullptr);

    const auto file = folder.get().getChildFile ("photo.png");
    file.replaceWithData (pngOf (64, 48).getData(), pngOf (64, 48).getSize());
    // Both sides of the limit are tried: 0 and 5 saves must not even create the advertisement, and
    // 6, set after the loop, is the first count that leads to a request.
    for (int count : { 0, 5 })
    {
        settings->setValue ("currentSaveCount_v2", count);
        ASSERT_TRUE (component->loadImageFile (file, true));
        ASSERT_TRUE (waitUntilIdle (*component));
        EXPECT_EQ (component->getAdvertisement(), nullptr) << count;
    }
    EXPECT_TRUE (server.requests().empty());

    settings->setValue ("currentSaveCount_v2", 6);
    ASSERT_TRUE (component->loadImageFile (file, true));
    ASSERT_TRUE (pumpUntil ([this] { return ! server.requests().empty(); }));
    EXPECT_EQ (server.requests()[0].path, SxAdvertisementClass::endpointPath);

    // The product itself has no service configured: nothing is ever requested.
    EXPECT_TRUE (component->GenericAppComponent::getWebServiceOrigin().isEmpty());
}

TEST_F (NotificationFixture, FetchedNotificationShowsOnceAndItsClickOpensThePage)
{
    server.serve (SxAdvertisementClass::endpointPath,
                  recordText (pairs ({ { "notificationID", "n1" },
                                       { "imageURL", server.origin() + "/pic.png" },
                                       { "navigateToURL", "https://example.com/offer" } })));
    server.serve ("/pic.png", { 200, pngOf (1024, 2048), 0 });

    auto& ad = start();
    ASSERT_TRUE (waitForCallOut());
    // The picture is shown at a quarter of its size plus one pixel: 1024 / 4 + 1 = 257 and 2048 /
    // 4 + 1 = 513.
    EXPECT_EQ (ad.getContent()->getWidth(), 257);
    EXPECT_EQ (ad.getContent()->getHeight(), 513);
    saveSnapshot (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("notification.png").getFullPathName());

    clickPicture();
    EXPECT_EQ (opened, juce::StringArray ("https://example.com/offer"));
    EXPECT_TRUE (pumpUntil ([&ad] { return ad.getCallOutBox() == nullptr; }));
    EXPECT_TRUE (ad.wasSeen ("n1"));

    // The same record again: fetched, recognised as seen, not shown.
    const auto before = server.requests().size();
    ad.startNotification();
    ASSERT_TRUE (pumpUntil ([&] { return ! ad.isFetching() && ! ad.isUpdatePending(); }));
    // The request count must grow, which shows that the record was fetched again and turned down
    // for its id, and that the advertisement did not simply skip the fetch.
    EXPECT_GT (server.requests().size(), before);
    EXPECT_EQ (ad.getCallOutBox(), nullptr);
}

TEST_F (NotificationFixture, RemindersShowLastListedFirstAndOnlyWebLinksOpen)
{
    const auto wide = pngOf (2048, 1024);
    // The two reminders carry their pictures differently: r1 has it encoded inside the record, r2
    // in a .tovaPicture file beside it. One is wide and the other tall, so the call-out's size
    // tells which picture was used.
    writeReminder ("r1", pairs ({ { "notificationID", "r1" },
                                  { "image", memoryBlockText::encode (wide.getData(), wide.getSize()) },
                                  { "navigateToURL", "file:///etc/passwd" } }));
    writeReminder ("r2", pairs ({ { "notificationID", "r2" }, { "navigateToURL", "https://example.com/r2" } }));
    const auto tall = pngOf (1024, 2048);
    support.getChildFile ("RemindNotifications/r2.tovaPicture").replaceWithData (tall.getData(), tall.getSize());
    // A reminder whose id points outside its folder is never acted on.
    const auto outside = support.getChildFile ("keep.tovaNotification");
    outside.replaceWithText ("x");
    // Joined to the reminder folder, the id "../keep" would lead to the keep.tovaNotification file
    // written just above. That file must still exist at the end.
    writeReminder ("bad", pairs ({ { "notificationID", "../keep" } }));

    // The same listing the advertisement makes, taken before it consumes any reminder.
    const auto files = support.getChildFile ("RemindNotifications").findChildFiles (juce::File::findFiles, true, "*.tovaNotification");
    juce::StringArray order;
    for (const auto& f : files)
        if (f.getFileNameWithoutExtension() != "bad")
            order.add (f.getFileNameWithoutExtension());
    ASSERT_EQ (order.size(), 2);

    auto& ad = start();
    for (int shown = 0; shown < 2; ++shown)
    {
        if (shown > 0)
            ad.startNotification();
        ASSERT_TRUE (waitForCallOut()) << shown;
        // Reminders are taken from the end of the listing: with two entries, shown = 0 gives
        // order[1] and shown = 1 gives order[0]. The folder's order is not fixed, so the expected
        // id is computed and the checks below depend on which one it is.
        const auto id = order[order.size() - 1 - shown];
        EXPECT_EQ (ad.getCurrentNotification()->getNotificationID(), id);
        // The reminder's file is already gone while its call-out is open, so the next start moves
        // on to the other one.
        EXPECT_FALSE (support.getChildFile ("RemindNotifications/" + id + ".tovaNotification").exists());
        EXPECT_EQ (ad.getContent()->getWidth(), id == "r1" ? 513 : 257);
        EXPECT_EQ (ad.getContent()->getHeight(), id == "r1" ? 257 : 513);
        if (id == "r1")
            clickPicture(); // a file address: refused, but the notification still counts as seen
        else
        {
            // Escape dismisses without opening anything.
            ad.getCallOutBox()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        }
        EXPECT_TRUE (pumpUntil ([&ad] { return ad.getCallOutBox() == nullptr; }));
        EXPECT_TRUE (ad.wasSeen (id));
    }
    EXPECT_TRUE (opened.isEmpty());
    EXPECT_TRUE (outside.existsAsFile());
    EXPECT_TRUE (server.requests().empty()); // reminders need no fetch
}

TEST_F (NotificationFixture, SlowOrOversizedAnswersShowNothingAndNeverHoldUpClosing)
{
    server.serve (SxAdvertisementClass::endpointPath,
                  recordText (pairs ({ { "notificationID", "big" }, { "imageURL", server.origin() + "/big.png" } })));
    testsupport::LocalHttpServer::Answer big;
    // One byte more than a picture may have. The notification is then neither shown nor marked as
    // seen.
    big.body.setSize (SxTovaNotification::maxPictureBytes + 1, true);
    server.serve ("/big.png", big);

    auto& ad = start();
    EXPECT_FALSE (waitForCallOut());
    EXPECT_FALSE (ad.wasSeen ("big"));

    server.serve (SxAdvertisementClass::endpointPath, "<plist/>", 200, 60000);
    const auto asked = server.requests().size();
    ad.startNotification();
    ASSERT_TRUE (ad.isFetching());
    // Waits until the server has really received the request, so that the window closes with an
    // answer outstanding and not before the fetch has begun.
    ASSERT_TRUE (pumpUntil ([&] { return server.requests().size() > asked; })) << "the request waits on its answer";
    const auto started = juce::Time::getMillisecondCounter();
    // Destroys the window, so ad and component must not be used after this line.
    window.reset(); // quitting while the request hangs
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 5000u);
}
