#pragma once

#include "app/MurovelBWAppComponent.h"
#include "app/TovaMainWindow.h"
#include "platform/HttpFetcher.h"
#include "support/LocalHttpServer.h"
#include "AppTestSupport.h"

#include <gtest/gtest.h>

namespace apptest
{
/** The product with its web service pointed at a server the test runs. */
struct WebServiceApp : MurovelBWAppComponent
{
    juce::String origin;
    juce::String getWebServiceOrigin() override { return origin; }
    using GenericAppComponent::showAdvertisement;
};

/** The product's window in a support folder of its own, talking plain http to the test's own
    server on 127.0.0.1 (allowed for the test's length only). */
struct WebServiceFixture : ::testing::Test
{
    void SetUp() override
    {
        HttpFetcher::allowPlainHttpToLoopback = true;
        previous = juce::String (std::getenv ("XDG_DATA_HOME"));
        setenv ("XDG_DATA_HOME", folder.get().getFullPathName().toRawUTF8(), 1);
        window = std::make_unique<TovaMainWindow> ([this] {
            auto* app = new WebServiceApp();
            app->origin = server.origin();
            return app;
        });
        component = static_cast<WebServiceApp*> (window->getAppComponent());
    }

    void TearDown() override
    {
        window.reset();
        setenv ("XDG_DATA_HOME", previous.toRawUTF8(), 1);
        HttpFetcher::allowPlainHttpToLoopback = false;
    }

    void saveSnapshot (const juce::String& path)
    {
        juce::File file (path);
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (component->createComponentSnapshot (component->getLocalBounds()), out);
    }

    testsupport::TemporaryFolder folder;
    testsupport::LocalHttpServer server;
    juce::String previous;
    std::unique_ptr<TovaMainWindow> window;
    WebServiceApp* component = nullptr;
};
} // namespace apptest
