/*
 * Loads the image decoders' module on the first call and returns the same backend, or the same
 * error, to each later caller.
 */
#include "platform/ImageIOBackend.h"

#include <juce_core/juce_core.h>

#include <dlfcn.h>
#include <mutex>

namespace platform
{
ImageIOBackend* getImageIOBackend (std::string& error)
{
    // call_once makes other threads wait for the first load and see its results, so the two
    // variables below need no lock. A failed load also counts as done and is not tried again.
    static std::once_flag loaded;
    static ImageIOBackend* backend = nullptr;
    static std::string loadError;

    // Loaded once and kept for the life of the process: decoders may still be open anywhere.
    std::call_once (loaded, [] {
        const auto module = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                                .getSiblingFile ("libmurovel_imageio.so");
        // RTLD_NOW resolves the functions here, so an unresolved one fails the load instead of a
        // later decode.
        void* handle = dlopen (module.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
        {
            const char* message = dlerror();
            loadError = message != nullptr ? message : "The image decoders could not be loaded.";
            return;
        }
        using Entry = ImageIOBackend* (*) ();
        auto entry = reinterpret_cast<Entry> (dlsym (handle, "murovelImageIOBackend"));
        if (entry == nullptr)
        {
            loadError = "The image decoders' module has no entry point.";
            return;
        }
        backend = entry();
    });

    if (backend == nullptr)
        error = loadError;
    return backend;
}
} // namespace platform
