#pragma once

/** A point or size in image pixels: x and y, followed by four values that every conversion
    passes through unchanged (makers set them to 1, 0, 0, 0).
*/
struct DocumentPoint
{
    float x = 0.0f;
    float y = 0.0f;
    float extra[4] = { 1.0f, 0.0f, 0.0f, 0.0f };

    static DocumentPoint of (float newX, float newY) noexcept
    {
        DocumentPoint p;
        p.x = newX;
        p.y = newY;
        return p;
    }
};
