#pragma once

#include "files/FileResult.h"

#include <gtest/gtest.h>

namespace testsupport
{
/** A file operation's result as an assertion: a failure prints the sentence the user would see. */
inline ::testing::AssertionResult succeeded (const FileResult& result)
{
    if (result.wasOk())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << result.getMessage();
}
} // namespace testsupport
