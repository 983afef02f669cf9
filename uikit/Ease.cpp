/*
 * Computes easing values from plain formulas, with no state between calls. ease turns the time
 * into p, the part of the whole duration, and h, which runs from 0 to 2 so that in-out curves can
 * switch formula at 1. Time is not clamped and d is a divisor, so callers must pass d above 0 and
 * t from 0 to d.
 */
#include "uikit/Ease.h"

#include <cmath>

namespace
{
constexpr float pi = 3.14159265358979323846f;

// Four parabolas that meet at 1, since k is 2.75 squared: the first rises from 0 and the others
// dip to 0.75, 0.9375 and 0.984375 in turn. x = 0.5 falls in the second, about 0.045 left of its
// lowest point, and gives 0.765625.
float bounce (float x)
{
    constexpr float k = 7.5625f;

    if (x < 1.0f / 2.75f)
        return k * x * x;

    if (x < 2.0f / 2.75f)
    {
        x -= 1.5f / 2.75f;
        return k * x * x + 0.75f;
    }

    if ((double) x < 2.5 / 2.75)
    {
        x -= 2.25f / 2.75f;
        return k * x * x + 0.9375f;
    }

    x -= 2.625f / 2.75f;
    return k * x * x + 0.984375f;
}

float powerOfTwo (float exponent)
{
    return (float) std::pow (2.0, (double) exponent);
}
} // namespace

float ease (int type, float t, float b, float c, float d)
{
    constexpr float s = 1.70158f;
    // With s the back curves swing about a tenth of c beyond the range; the in-out form scales
    // each half by c / 2 and needs this larger value to swing as far.
    constexpr float S = s * 1.525f;
    const float p = t / d;
    const float h = t / (d / 2.0f);

    switch (type)
    {
        case easeInSine:     return b + c - c * std::cos (p * pi / 2.0f);
        case easeOutSine:    return b + c * std::sin (p * pi / 2.0f);
        case easeInOutSine:  return b - (c / 2.0f) * (std::cos (pi * p) - 1.0f);
        case easeInQuad:     return b + c * p * p;
        case easeOutQuad:    return b - c * p * (p - 2.0f);
        case easeInOutQuad:
            if (h < 1.0f)
                return b + (c / 2.0f) * h * h;
            return b - (c / 2.0f) * ((h - 1.0f) * (h - 3.0f) - 1.0f);
        // Beyond p = 1 the root would be of a negative number and give NaN.
        case easeInCirc:     return b - c * (std::sqrt (1.0f - p * p) - 1.0f);
        case easeOutCirc:    return b + c * std::sqrt (1.0f - (p - 1.0f) * (p - 1.0f));
        case easeInOutCirc:
            if (h < 1.0f)
                return b - (c / 2.0f) * (std::sqrt (1.0f - h * h) - 1.0f);
            return b + (c / 2.0f) * (std::sqrt (1.0f - (h - 2.0f) * (h - 2.0f)) + 1.0f);
        case easeInBack:     return b + c * p * p * ((s + 1.0f) * p - s);
        case easeOutBack:
        {
            const float q = p - 1.0f;
            return b + c * (q * q * ((s + 1.0f) * q + s) + 1.0f);
        }
        case easeInOutBack:
        {
            if (h < 1.0f)
                return b + (c / 2.0f) * h * h * ((S + 1.0f) * h - S);
            const float q = h - 2.0f;
            return b + (c / 2.0f) * (q * q * ((S + 1.0f) * q + S) + 2.0f);
        }
        case easeInElastic:
        {
            // The power has not decayed to 0 here, so without this return the curve would start
            // about c / 2048 off b.
            if (t == 0.0f) return b;
            if (p == 1.0f) return b + c;
            // The quarter-period shift a puts the sine at -1 when q is 0, which lands the curve on
            // b + c.
            const float period = 0.3f * d, a = period / 4.0f, q = p - 1.0f;
            return b - c * powerOfTwo (10.0f * q) * std::sin ((q * d - a) * 2.0f * pi / period);
        }
        case easeOutElastic:
        {
            if (t == 0.0f) return b;
            if (p == 1.0f) return b + c;
            const float period = 0.3f * d, a = period / 4.0f;
            return b + c + c * powerOfTwo (-10.0f * p) * std::sin ((p * d - a) * 2.0f * pi / period);
        }
        case easeInOutElastic:
        {
            if (t == 0.0f) return b;
            if (h == 2.0f) return b + c;
            const float period = 0.3f * 1.5f * d, a = period / 4.0f, q = h - 1.0f;
            if (h < 1.0f)
                return b - 0.5f * c * powerOfTwo (10.0f * q) * std::sin ((q * d - a) * 2.0f * pi / period);
            return b + c + 0.5f * c * powerOfTwo (-10.0f * q) * std::sin ((q * d - a) * 2.0f * pi / period);
        }
        case easeInBounce:   return b + c - c * bounce ((d - t) / d);
        case easeOutBounce:  return b + c * bounce (p);
        case easeInOutBounce:
            // Each half plays a bounce at double speed over half the change: at t = d / 4 the
            // argument is 0.5 and the result about b + 0.117c.
            if (t < d / 2.0f)
                return b + 0.5f * (c - c * bounce ((d - 2.0f * t) / d));
            return b + 0.5f * c + 0.5f * c * bounce ((2.0f * t - d) / d);
        default:
            return 0.0f;
    }
}
