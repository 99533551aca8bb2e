// In-place scans of numbers in a character array, accepting exactly what libstdc++'s default
// num_get accepts; shared by the number facet and the in-place extraction of FastStream.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ios>
#include <limits>
#include <type_traits>

namespace FastScan
{
// fast_float over [first, last), which the scan accepted; false if it does not take it all.
bool ParseReal(const char* first, const char* last, float& v);
bool ParseReal(const char* first, const char* last, double& v);

// The classic ctype's white space.
inline bool Space(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Each scan below accepts exactly the characters libstdc++'s stage 2 accepts (classic
// numpunct: no grouping, '.' as the point) and returns where it stopped, or null when it ran
// into the end of the array: then the token may go on in the next chunk, and the standard
// facet, which refills, takes over from the same place.

inline bool Digit(char c)
{
    return unsigned(static_cast<unsigned char>(c)) - '0' <= 9;
}

template <typename T>
inline const char* ScanInteger(const char* p, const char* end, T& v, std::ios_base::iostate& err)
{
    using U = std::make_unsigned_t<T>;
    if (p == end)
        return nullptr;
    const bool negative = *p == '-';
    if (negative || *p == '+')
        ++p;
    const char* const first = p;
    while (p != end && Digit(*p))
        ++p;
    if (p == end)
        return nullptr;
    if (p == first)
    {
        v = 0;
        err = std::ios_base::failbit;
        return p;
    }
    U result = 0;
    if (p - first <= std::numeric_limits<T>::digits10) // cannot overflow
        for (const char* q = first; q != p; ++q)
            result = result * 10 + U(*q - '0');
    else
    {
        // The same bound and overflow arithmetic as the standard: "-1" into unsigned wraps.
        const U max = (negative && std::is_signed_v<T>) ? U(0) - U(std::numeric_limits<T>::min())
                                                        : U(std::numeric_limits<T>::max());
        const U smax = max / 10;
        bool overflow = false;
        for (const char* q = first; q != p; ++q)
        {
            const unsigned digit = unsigned(*q - '0');
            if (result > smax)
                overflow = true;
            else
            {
                result *= 10;
                overflow |= result > max - digit;
                result += digit;
            }
        }
        if (overflow)
        {
            v = (negative && std::is_signed_v<T>) ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
            err = std::ios_base::failbit;
            return p;
        }
    }
    v = T(negative ? U(0) - result : result);
    return p;
}

template <typename T> struct XExact;
// Clinger's fast path: a mantissa and a power of ten both exact in T give one correctly
// rounded operation.
template <> struct XExact<float>
{
    static constexpr std::uint64_t mantissa = std::uint64_t(1) << 24;
    static constexpr int power = 10;
    static constexpr float tens[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
};
template <> struct XExact<double>
{
    static constexpr std::uint64_t mantissa = std::uint64_t(1) << 53;
    static constexpr int power = 22;
    static constexpr double tens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
};

// Accepted: [sign] digits [. digits] [e|E [sign] digits], with 'e' only after a mantissa
// digit. The standard then hands that text to strtod: it fails (0, failbit) unless there was
// a mantissa digit and, after an 'e', an exponent digit; on overflow it gives ±max, failbit.
template <typename T>
inline const char* ScanReal(const char* p, const char* end, T& v, std::ios_base::iostate& err)
{
    if (p == end)
        return nullptr;
    const bool negative = *p == '-';
    if (negative || *p == '+')
        ++p;
    const char* const text = p;
    while (p != end && Digit(*p))
        ++p;
    const char* const whole = p;
    const char *fraction = p, *fractionEnd = p;
    if (p != end && *p == '.')
    {
        fraction = ++p;
        while (p != end && Digit(*p))
            ++p;
        fractionEnd = p;
    }
    if (p == end)
        return nullptr;
    const std::ptrdiff_t digits = (whole - text) + (fractionEnd - fraction);
    bool valid = digits > 0;
    int exponent = 0;
    if (valid && (*p == 'e' || *p == 'E'))
    {
        if (++p == end)
            return nullptr;
        const bool minus = *p == '-';
        if ((minus || *p == '+') && ++p == end)
            return nullptr;
        const char* const power = p;
        while (p != end && Digit(*p))
        {
            if (exponent < 100000)
                exponent = exponent * 10 + (*p - '0');
            ++p;
        }
        if (p == end)
            return nullptr;
        valid = p != power;
        exponent = minus ? -exponent : exponent;
    }
    if (!valid)
    {
        v = 0;
        err = std::ios_base::failbit;
        return p;
    }
    T value;
    std::uint64_t mantissa = 0;
    if (digits <= 19) // fits in 64 bits
    {
        for (const char* q = text; q != whole; ++q)
            mantissa = mantissa * 10 + unsigned(*q - '0');
        for (const char* q = fraction; q != fractionEnd; ++q)
            mantissa = mantissa * 10 + unsigned(*q - '0');
        exponent -= int(fractionEnd - fraction);
    }
    if (digits <= 19 && mantissa == 0)
        value = 0;
    else if (digits <= 19 && mantissa <= XExact<T>::mantissa && exponent >= -XExact<T>::power &&
             exponent <= XExact<T>::power)
        value = exponent < 0 ? T(mantissa) / XExact<T>::tens[-exponent] : T(mantissa) * XExact<T>::tens[exponent];
    else
    {
        if (!ParseReal(text, p, value))
            return nullptr; // not expected for accepted text; the standard facet decides
    }
    if (negative)
        value = -value;
    if (value == std::numeric_limits<T>::infinity())
    {
        value = std::numeric_limits<T>::max();
        err = std::ios_base::failbit;
    }
    else if (value == -std::numeric_limits<T>::infinity())
    {
        value = -std::numeric_limits<T>::max();
        err = std::ios_base::failbit;
    }
    v = value;
    return p;
}
} // namespace FastScan
