#include "foundation/PreparedOperation.h"
#include "tests/foundation/PixelFixtures.h"

#include <gtest/gtest.h>

using namespace pixelfixtures;

TEST (PreparedOperation, AreaBothImagesHaveAndAPrivateCopyOnlyForTheSamePicture)
{
    const auto source = randomRgba (7, 5, 1);
    SxImageRgbaBytes smaller (4, 9), empty (0, 3);

    const PreparedOperation<SxImageRgbaBytes> apart (smaller, source);
    EXPECT_EQ (apart.width(), 4);
    EXPECT_EQ (apart.height(), 5);
    EXPECT_EQ (&apart.input(), &source) << "a different picture is read as it is";

    auto same = randomRgba (6, 3, 2);
    const auto before = bytesOf (same);
    const PreparedOperation<SxImageRgbaBytes> inPlace (same, same);
    EXPECT_NE (&inPlace.input(), &same);
    same.getPixels()[0] ^= 0xff; // the operation writing its destination
    EXPECT_EQ (bytesOf (inPlace.input()), before) << "the copy keeps the pixels as they were";

    EXPECT_TRUE ((PreparedOperation<SxImageRgbaBytes> (empty, source).isEmpty()));
    EXPECT_TRUE ((PreparedOperation<SxImageRgbaBytes> (empty, empty).isEmpty()));
    EXPECT_TRUE (sharedArea (source, smaller, empty).isEmpty());
    const SxImageAlphaByte mask (3, 8);
    const auto area = sharedArea (source, smaller, mask);
    EXPECT_EQ (area.width(), 3);
    EXPECT_EQ (area.height(), 5);
}
