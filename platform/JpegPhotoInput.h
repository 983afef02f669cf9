#pragma once

#include "platform/ImageIOBackend.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

namespace platform
{
/** Decodes the common kinds of JPEG photo (baseline or progressive, YCbCr or grey, 8 bits)
    with libjpeg-turbo directly, with the decoder settings the OpenImageIO module uses, so the
    pixels and the header come out the same to the byte without loading the module (which costs
    the first photo a few hundred milliseconds) and faster. Any other kind of JPEG, and any file
    whose header or resolution this reader would not settle exactly as the module does, is
    answered otherKind and keeps going through the module.
*/
class JpegPhotoInput
{
public:
    JpegPhotoInput();
    ~JpegPhotoInput();

    enum class Opened
    {
        ready,
        otherKind
    };

    /** Reads the file's header and its resolution (a JFIF density above 1 before the EXIF one,
        with the JFIF unit), as the module reports them. */
    Opened open (const juce::File& file);

    const ImageIOBackend::Header& getHeader() const noexcept { return header; }

    /** Decodes the whole picture into width x height straight A, R, G, B pixels. False with the
        reason in error when the data is damaged or ends early: libjpeg's warnings about such
        data count as failures, since it would go on and invent the missing pixels. */
    bool decodeArgb (uint8_t* destination, std::string& error);

private:
    struct State;
    std::unique_ptr<State> state;
    ImageIOBackend::Header header;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JpegPhotoInput)
};
} // namespace platform
