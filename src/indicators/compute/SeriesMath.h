#pragma once
// Arithmetic shared by the series computations.
//
// Series elements are 32-bit signed integers and divisions truncate toward zero. Each
// expression is evaluated in 64 bits and its result is stored as its low 32 bits: this is
// exactly what 32-bit arithmetic gives wherever it does not wrap, it is right wherever only
// an intermediate sum would have wrapped, and it never relies on signed overflow.
#include <cstdint>

namespace nuvela {

// The series element of a 64-bit value: its low 32 bits, as a signed number.
constexpr int32_t store32(int64_t value)
{
    return static_cast<int32_t>(value);
}

// Truncation toward zero of a floating-point value into a series element. A value without a
// 32-bit representation (or NaN) gives INT32_MIN, as the processor's truncating conversion
// does, instead of undefined behaviour.
inline int32_t truncToInt32(double value)
{
    if (value > -2147483649.0 && value < 2147483648.0)
        return static_cast<int32_t>(value);
    return INT32_MIN;
}

}  // namespace nuvela
