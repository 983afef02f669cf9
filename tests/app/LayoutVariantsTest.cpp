#include "app/MurovelBWAppComponent.h"
#include "app/TovaMainWindow.h"
#include "AppTestSupport.h"

#include <gtest/gtest.h>

using namespace apptest;

namespace
{
/** A product whose answers build the other preset strip layouts. */
struct VariantApp : MurovelBWAppComponent
{
    int categories = 1;
    bool selector = false;
    int hostKind = 0;

    void registerEffectLayers() override
    {
        MurovelBWAppComponent::registerEffectLayers();
        for (int i = 1; i < categories; ++i)
            addCategory ("Second " + juce::String (i), {});
    }
    bool showsCategorySelector() const override { return selector; }
    bool isHost (int kind) const override { return hostKind != 0 && kind == hostKind; }
};
} // namespace

TEST (LayoutVariants, PresetStripHeightAndWidthFollowTheProductsAnswers)
{
    struct Case
    {
        int categories;
        bool selector;
        int hostKind;
        int height, widthShortBy;
    };
    const Case cases[] = {
        { 1, false, 0, 155, 0 },   // this product
        { 2, false, 0, 185, 0 },   // a category row needs room
        { 2, false, 9, 155, 0 },   // not in the plug-in host kinds
        { 2, false, 4, 185, 0 },
        { 1, true, 0, 155, 256 },  // the category selector keeps the control panel's column free
    };
    testsupport::TemporaryFolder folder;
    const juce::String previous (std::getenv ("XDG_DATA_HOME"));
    setenv ("XDG_DATA_HOME", folder.get().getFullPathName().toRawUTF8(), 1);
    for (const auto& c : cases)
    {
        TovaMainWindow window ([&c] {
            auto* app = new VariantApp();
            app->categories = c.categories;
            app->selector = c.selector;
            app->hostKind = c.hostKind;
            return app;
        });
        auto* main = window.getAppComponent();
        auto* strip = main->findChildWithID ("presetControlComponent");
        ASSERT_NE (strip, nullptr);
        EXPECT_EQ (main->getCategories().size(), (size_t) c.categories);
        EXPECT_EQ (strip->getHeight(), c.height) << c.categories << " " << c.hostKind;
        EXPECT_EQ (strip->getWidth(), main->getWidth() - c.widthShortBy) << c.selector;
    }
    setenv ("XDG_DATA_HOME", previous.toRawUTF8(), 1);
}
