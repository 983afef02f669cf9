/*
 * Looks up built-in data by name, zeroing the size before a name is refused.
 */
#include "foundation/EmbeddedResources.h"

#include <BinaryData.h>

const char* getEmbeddedResource (const char* resourceName, int& size)
{
    size = 0;
    if (resourceName == nullptr || *resourceName == 0)
        return nullptr;
    return BinaryData::getNamedResource (resourceName, size);
}
