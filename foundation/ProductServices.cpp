/*
 * Answers who the running product is through one atomic pointer, with built-in names standing in
 * while that pointer is null.
 */
#include "foundation/ProductServices.h"

#include "platform/SupportFolder.h"

#include <atomic>

namespace
{
class BuiltInProductServices final : public ProductServices
{
public:
    juce::String getProductName() const override { return product::name; }
    juce::String getShortProductName() const override { return product::shortName; }
};

std::atomic<const ProductServices*> installed { nullptr };
} // namespace

juce::File ProductServices::getApplicationSupportFolder() const
{
    return platform::applicationSupportFolder (getProductName());
}

const ProductServices& ProductServices::get()
{
    // Local to the function, so it is built on first use and outlives the returned reference's
    // callers during normal running.
    static const BuiltInProductServices builtIn;
    const auto* services = installed.load();
    return services != nullptr ? *services : builtIn;
}

void ProductServices::install (const ProductServices* services)
{
    installed.store (services);
}
