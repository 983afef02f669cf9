/*
 * Checks where applicationSupportFolder puts a product's folder by changing XDG_DATA_HOME and HOME
 * for the length of a scope. Both point into temporary folders, so the user's real folders stay
 * untouched. The environment belongs to the whole process, so these tests must not run beside
 * other threads that read it.
 */
#include "platform/SupportFolder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
/** Sets an environment variable for one test and puts the old value back. */
class ScopedEnvironment
{
public:
    // A null value removes the variable, which differs from setting it to an empty string.
    ScopedEnvironment (const char* name, const char* value) : name (name)
    {
        // The old value is copied before the change, since setenv may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv (name))
            previous = old;
        if (value != nullptr)
            setenv (name, value, 1);
        else
            unsetenv (name);
    }
    ~ScopedEnvironment()
    {
        if (previous.isNotEmpty())
            setenv (name, previous.toRawUTF8(), 1);
        else
            unsetenv (name);
    }

private:
    // Just the pointer is kept, so the name must outlive this object; string literals do.
    const char* name;
    juce::String previous;
};
} // namespace

TEST (SupportFolder, LiesUnderXdgDataHomeAndIsCreated)
{
    testsupport::TemporaryFolder home;
    ScopedEnvironment env ("XDG_DATA_HOME", home.get().getFullPathName().toRawUTF8());
    const auto folder = platform::applicationSupportFolder ("Murovel Zezor & Vurud");
    EXPECT_EQ (folder, home.get().getChildFile ("Murovel Zezor & Vurud"));
    EXPECT_TRUE (folder.isDirectory());
}

TEST (SupportFolder, FallsBackToLocalShareForUnsetOrRelativeDataHome)
{
    testsupport::TemporaryFolder home;
    ScopedEnvironment homeEnv ("HOME", home.get().getFullPathName().toRawUTF8());
    const auto expected = home.get().getChildFile (".local/share/Product");
    // The cast gives all three entries the same type, without which the list's type could not be
    // deduced.
    for (const char* value : { (const char*) nullptr, "", "relative/path" })
    {
        ScopedEnvironment env ("XDG_DATA_HOME", value);
        EXPECT_EQ (platform::applicationSupportFolder ("Product"), expected) << (value ? value : "unset");
    }
    EXPECT_TRUE (expected.isDirectory());
}
