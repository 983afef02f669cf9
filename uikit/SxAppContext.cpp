/*
 * Keeps the registered context in one file-local pointer, which it does not own.
 */
#include "uikit/SxAppContext.h"

namespace
{
SxAppContext* currentContext = nullptr;
}

SxAppContext* SxAppContext::getInstance() noexcept
{
    return currentContext;
}

void SxAppContext::setInstance (SxAppContext* context) noexcept
{
    currentContext = context;
}
