// In-app notification records: the feed's answer, and the same bytes as a reminder file read
// back with its embedded picture.

#include "app/SxTovaNotification.h"
#include "platform/OutsideXml.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    SxTovaNotification fed (nullptr, nullptr, {});
    if (fed.readFeedRecord (data, size))
        (void) fed.isBlacklisted ("com.tovanel.murovelbw");

    if (const auto xml = outsideXml::parse (data, size))
    {
        SxPropertySet set;
        set.restoreFromXml (*xml);
        SxTovaNotification reminder (nullptr, nullptr, {});
        reminder.readFromPropertySet (set);
        (void) reminder.isBlacklisted ("com.tovanel.murovelbw");
    }
    return 0;
}
