#pragma once

#include "support/FileResultAssertions.h"
#include "app/MurovelBWAppComponent.h"
#include "app/TovaMainWindow.h"
#include "files/PhotoLoader.h"
#include "../files/PhotoFixtures.h"
#include "foundation/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "layers/SpotlightEllipse.h"
#include "layers/StaticImageLayer.h"
#include "support/ComponentSearch.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <cstdlib>

namespace apptest
{
/** A photo with smooth gradients, edges and colour, the same for the same size. */
inline OwnedImage makePhoto (int width, int height)
{
    OwnedImage photo (new SxImageRgbaBytes (width, height));
    for (int y = 0; y < height; ++y)
    {
        uint8_t* p = photo->getRowPointer (y);
        for (int x = 0; x < width; ++x, p += 4)
        {
            const int checker = ((x / 37) + (y / 29)) & 1;
            p[0] = 255;
            p[1] = (uint8_t) ((x * 255) / std::max (1, width - 1));
            p[2] = (uint8_t) ((y * 255) / std::max (1, height - 1));
            p[3] = (uint8_t) (checker ? 200 : (x * 7 + y * 13) & 0xFF);
        }
    }
    return photo;
}

/** The product's main component with a settings file of its own, its effects registered and
    its render log kept. */
struct TestApp : MurovelBWAppComponent
{
    TestApp()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = "settings";
        options.filenameSuffix = "plist";
        settings = std::make_unique<juce::PropertiesFile> (folder.get().getChildFile ("settings.plist"), options);
        setRenderLogSink ([this] (const juce::String& line) { log.add (line); });
        registerEffectLayers();
        getLayerManager().appendLayer (std::make_unique<StaticImageLayer>());
        selectEffect (0, false);
        gSpotlightEllipses.clear();
    }

    ~TestApp() override { gSpotlightEllipses.clear(); }

    juce::PropertiesFile* getUserSettings() override { return settings.get(); }

    /** What loading a photo does to the main component: the full-size photo, a working copy
        with the longer side 1301, the base layer pointing at it, a fresh undo store with the
        loaded state recorded. */
    void loadPhoto (int width, int height)
    {
        auto source = makePhoto (width, height);
        OwnedImage working (source->clone());
        const double s = 1301.0 / std::max (width, height);
        working->resize ((int) (width * s + 0.5), (int) (height * s + 0.5), 4);
        auto* base = baseLayer();
        base->setSourceImage (working.get());
        setImages (std::move (source), std::move (working));
        getLayerManager().markAllDirty();
        settings->setValue ("freshProjectUndoCount", 0);
        settings->setValue ("freshProject", true);
        getUndo().reset();
        pushUndoSnapshot();
    }

    StaticImageLayer* baseLayer() { return dynamic_cast<StaticImageLayer*> (getLayerManager().getLayer (0)); }
    Layer* effect() { return getLayerManager().getFirstEffectLayer(); }
    Layer* keepPrototype (std::unique_ptr<Layer> layer) { return keepEffectPrototype (std::move (layer)); }

    /** Adds a prototype of the effect class to the category, shows the effect and answers the
        layer the stack shows for it (made by the prototype's createInstance). */
    template <typename EffectType>
    EffectType* showExtraEffect()
    {
        addEffectToCategory (keepPrototype (std::make_unique<EffectType>()));
        selectEffect ((int) getCurrentCategory().effects.size() - 1, false);
        return dynamic_cast<EffectType*> (effect());
    }

    testsupport::TemporaryFolder folder;
    std::unique_ptr<juce::PropertiesFile> settings;
    juce::StringArray log;
};

/** Runs the message loop until the condition holds or the time is up; true when it held. */
template <typename Condition>
bool pumpUntil (Condition condition, int timeoutMs = 60000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    }
    return true;
}

/** Sends one pointer event at a point of a component through its window's peer: a move (or a
    drag while down) when down is unchanged, else a press or a release. The event is handled at
    once; what it started runs when the caller waits for it. */
inline void sendMouse (juce::Component& on, juce::Point<int> local, bool down)
{
    auto* peer = on.getPeer();
    ASSERT_NE (peer, nullptr);
    const auto where = peer->getComponent().getLocalPoint (&on, local).toFloat();
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, where,
                            juce::ModifierKeys (down ? juce::ModifierKeys::leftButtonModifier : 0),
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::Time::currentTimeMillis());
}

/** Moves to, presses and releases the left button at the centre of a component, through its
    window's peer, with no message between them. */
inline void clickCentreOf (juce::Component& component)
{
    for (bool down : { false, true, false })
        sendMouse (component, component.getLocalBounds().getCentre(), down);
}

/** Runs the message loop until every message posted before the call has been handled: what a
    finished thread or an earlier step left queued has then had its effect. */
inline bool handleQueuedMessages()
{
    bool reached = false;
    juce::MessageManager::callAsync ([&reached] { reached = true; });
    return pumpUntil ([&reached] { return reached; });
}

/** Waits until what was already queued has run (a control's change notice, a deferred click)
    and the program then says it has nothing in hand (GenericAppComponent::isIdle); false after
    the time-out, which only ends a failed test. */
inline bool waitUntilIdle (const GenericAppComponent& app, int timeoutMs = 60000)
{
    return handleQueuedMessages() && pumpUntil ([&app] { return app.isIdle(); }, timeoutMs);
}

/** A click at the centre of a component the moment the window is idle, the move, press and
    release with no message between them: a window timer (the fit after loading, the preset
    previews) could otherwise start a render in between, and input is held while it runs. */
inline bool clickWhenIdle (const GenericAppComponent& app, juce::Component& component)
{
    if (! waitUntilIdle (app))
        return false;
    clickCentreOf (component);
    return true;
}

/** The first showing component of that type on the desktop, once one shows. */
template <typename Type>
Type* shownOnDesktop (int timeoutMs = 60000)
{
    Type* found = nullptr;
    pumpUntil ([&found]
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents() && found == nullptr; ++i)
            if (auto* top = desktop.getComponent (i); top != nullptr && top->isShowing())
                found = dynamic_cast<Type*> (testsupport::findDescendant (*top, [] (juce::Component& c)
                                                                          { return dynamic_cast<Type*> (&c) != nullptr && c.isShowing(); }));
        return found != nullptr;
    }, timeoutMs);
    return found;
}

inline juce::TextButton* textButtonNamed (juce::Component& root, const juce::String& text)
{
    return dynamic_cast<juce::TextButton*> (testsupport::findDescendant (root, [&text] (juce::Component& c)
    {
        auto* button = dynamic_cast<juce::TextButton*> (&c);
        return button != nullptr && button->getButtonText() == text;
    }));
}

/** The 120 x 80 transparent photo of photofixtures::writeTransparentPhoto written back over
    itself: JPEG flattened on white or TIFF keeping its transparency, its resolution and EXIF kept. */
inline void expectAppliedOverTransparentPhoto (const juce::File& photo, bool jpeg)
{
    // Written back in the format its name gives: JPEG, PNG or TIFF.
    const auto bytes = photofixtures::readBytes (photo);
    ASSERT_GT (bytes.size(), 2u);
    const auto extension = photo.getFileExtension().toLowerCase();
    const std::vector<uint8_t> signature = extension.startsWith (".jp") ? std::vector<uint8_t> { 0xFF, 0xD8 }
                                           : extension == ".png"        ? std::vector<uint8_t> { 0x89, 'P' }
                                                                        : std::vector<uint8_t> { 'I', 'I' };
    EXPECT_EQ (std::vector<uint8_t> (bytes.begin(), bytes.begin() + 2), signature);

    LoadedPhoto written;
    ASSERT_TRUE (testsupport::succeeded (photoLoader::load (photo, written)));
    EXPECT_EQ (written.image->getWidth(), 120);
    EXPECT_NEAR (written.dpiWidth, 240.0f, 0.05f);
    EXPECT_NEAR (written.dpiHeight, 180.0f, 0.05f);
    EXPECT_NE (written.exif.find ("Exif.Photo.ExposureTime"), nullptr);
    // The first pixel is fully transparent: white on JPEG, kept transparent in the TIFF.
    const auto* first = written.image->getPixels();
    if (jpeg)
        EXPECT_GE (std::min ({ first[0], first[1], first[2], first[3] }), 245);
    else
        EXPECT_EQ (first[0], 0);
}

/** "photo.png" in the folder: an orange-to-teal gradient of that size. */
inline juce::File writeGradientPhoto (const juce::File& folder, int width = 320, int height = 200)
{
    const auto file = folder.getChildFile ("photo.png");
    juce::Image picture (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g (picture);
        g.setGradientFill (juce::ColourGradient (juce::Colours::orange, 0, 0, juce::Colours::teal, (float) width, (float) height, false));
        g.fillAll();
    }
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (picture, out);
    return file;
}

inline bool sameBytes (const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
{
    return a.getWidth() == b.getWidth() && a.getHeight() == b.getHeight()
           && std::memcmp (a.getPixels(), b.getPixels(), a.getByteCount()) == 0;
}

/** The product's window in a support folder of its own, its render log kept. */
struct WindowFixture : ::testing::Test
{
    void SetUp() override
    {
        previous = juce::String (std::getenv ("XDG_DATA_HOME"));
        setenv ("XDG_DATA_HOME", folder.get().getFullPathName().toRawUTF8(), 1);
        window = std::make_unique<TovaMainWindow> ([this] { return makeComponent(); });
        component = window->getAppComponent();
        component->setRenderLogSink ([this] (const juce::String& line) { renders.add (line); });
    }

    /** The main component the window shows; fixtures may give a recording one. */
    virtual GenericAppComponent* makeComponent() { return new MurovelBWAppComponent(); }

    void TearDown() override
    {
        window.reset();
        setenv ("XDG_DATA_HOME", previous.toRawUTF8(), 1);
    }

    /** Loads a gradient photo written as PNG and waits for its first render and for what the
        load left waiting (the fit, the swap file, the preset previews). */
    void loadPhoto (int width = 320, int height = 200)
    {
        const auto file = writeGradientPhoto (folder.get(), width, height);
        ASSERT_TRUE (component->loadImageFile (file, true));
        ASSERT_TRUE (pumpUntil ([this] { return ! renders.isEmpty() && component->isIdle(); }, 60000));
    }

    testsupport::TemporaryFolder folder;
    juce::String previous;
    std::unique_ptr<TovaMainWindow> window;
    GenericAppComponent* component = nullptr;
    juce::StringArray renders;
};
} // namespace apptest
