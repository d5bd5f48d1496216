#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Numeric rules shared by every subsystem. Rounding is always to the
// nearest integer with halves to even (the default floating-point mode).
namespace numeric {

// "Formed at higher precision, then rounded to single."
inline float toSingle(double v) { return static_cast<float>(v); }

// Nearest integer, halves to even, as a double.
inline double roundHalfEven(double v) { return std::nearbyint(v); }

// Nearest integer, halves to even, saturated into [lo, hi]; NaN gives 0.
template <typename Int>
Int roundTo(double v)
{
    if (std::isnan(v))
        return 0;
    const double r = std::nearbyint(v);
    if (r <= static_cast<double>(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    if (r >= static_cast<double>(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(r);
}

inline int16_t roundToInt16(double v) { return roundTo<int16_t>(v); }
inline int32_t roundToInt32(double v) { return roundTo<int32_t>(v); }

// 16-bit counters stop at their limits instead of wrapping.
inline int16_t addClamped16(int16_t value, int delta)
{
    const int sum = static_cast<int>(value) + delta;
    if (sum > std::numeric_limits<int16_t>::max())
        return std::numeric_limits<int16_t>::max();
    if (sum < std::numeric_limits<int16_t>::min())
        return std::numeric_limits<int16_t>::min();
    return static_cast<int16_t>(sum);
}

} // namespace numeric
