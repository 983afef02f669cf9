#pragma once

#include <juce_core/juce_core.h>

/** What the foundation needs to know of the running product. The main component implements
    it and installs itself; until then (and in tests) the product's own names answer.
*/
class ProductServices
{
public:
    virtual ~ProductServices() = default;

    /** The product name; it also names the product's folder under Application Support. */
    virtual juce::String getProductName() const = 0;

    /** The short name that names the bundle resource archive; the product name by default. */
    virtual juce::String getShortProductName() const { return getProductName(); }

    /** The product's Application Support folder, created when missing. */
    juce::File getApplicationSupportFolder() const;

    /** The installed services, or the built-in ones of this product when none is installed. */
    static const ProductServices& get();

    /** Installs the services the program runs with; nullptr goes back to the built-in ones.
        The caller keeps ownership and uninstalls before it is destroyed.
    */
    static void install (const ProductServices* services);
};

namespace product
{
inline constexpr const char* name = "Murovel Zezor & Vurud";
inline constexpr const char* shortName = "MurovelBW";
} // namespace product
