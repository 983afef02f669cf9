#pragma once

/** The kit's easing curves; callers store and pass them as numbers. */
enum EaseType
{
    easeInSine = 0,
    easeOutSine,
    easeInOutSine,
    easeInQuad,
    easeOutQuad,
    easeInOutQuad,
    easeInCirc,
    easeOutCirc,
    easeInOutCirc,
    easeInBack,
    easeOutBack,
    easeInOutBack,
    easeInElastic,
    easeOutElastic,
    easeInOutElastic,
    easeInBounce,
    easeOutBounce,
    easeInOutBounce
};

/** The value at time t of a curve from b changing by c over the duration d (t and d in the
    same unit), in single precision; an unknown type gives 0. */
float ease (int type, float t, float b, float c, float d);
