// Numbers as text, byte for byte as printf's "%.*g" and "%ld" print them in the classic
// locale, but several times faster than std::to_chars with a precision: the scene writers'
// floats go through here.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace FormatNumber
{
// Powers of ten that a double holds exactly.
inline constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr int kMaxPow = 22;

// "00" .. "99": two digits per step.
inline constexpr char kDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                      "8081828384858687888990919293949596979899";

// How many decimal digits v has.
inline int DigitCount(std::uint64_t v)
{
    int n = 1;
    for (; v >= 10000; v /= 10000)
        n += 4;
    return n + (v >= 10) + (v >= 100) + (v >= 1000);
}

// The decimal digits of v, most significant first, written in place; returns the end.
inline char* Digits(char* out, std::uint64_t v)
{
    char* const end = out + DigitCount(v);
    char* p = end;
    while (v >= 100)
    {
        const unsigned pair = unsigned(v % 100) * 2;
        v /= 100;
        *--p = kDigitPairs[pair + 1];
        *--p = kDigitPairs[pair];
    }
    if (v >= 10)
    {
        *--p = kDigitPairs[v * 2 + 1];
        *--p = kDigitPairs[v * 2];
    }
    else
        *--p = char('0' + v);
    return end;
}

// The significant digits of |v| rounded to `precision` of them, and the decimal exponent of
// the first: |v| ~ digits * 10^(exponent - precision + 1). False where this cannot be sure of
// the rounding printf would do (a near tie, a value out of the exactly scaled range), which
// leaves the number to std::to_chars.
inline bool Significand(double a, int precision, std::uint64_t& digits, int& exponent)
{
    std::uint64_t bits;
    std::memcpy(&bits, &a, sizeof bits);
    const int binary = int((bits >> 52) & 0x7ff) - 1023; // a normal a: 2^binary <= a < 2^(binary + 1)
    // 78913 / 2^18 ~ log10(2): an estimate that is off by one at most, mended below
    int e = (binary * 78913) >> 18;
    const double low = kPow10[precision - 1], high = kPow10[precision];
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        const int k = precision - 1 - e;
        if (k > kMaxPow || k < -kMaxPow)
            return false;
        // One rounding: |m| < 1e9 keeps its error below 1e-7, far inside the tie margin.
        const double m = k >= 0 ? a * kPow10[k] : a / kPow10[-k];
        if (m < low)
        {
            --e;
            continue;
        }
        if (m >= high)
        {
            ++e;
            continue;
        }
        std::uint64_t r = std::uint64_t(m);
        const double fraction = m - double(r);
        if (std::fabs(fraction - 0.5) < 1e-6)
            return false;
        r += fraction > 0.5;
        if (double(r) >= high) // 9.999995 rounds up into the next decade
        {
            r /= 10;
            ++e;
        }
        digits = r;
        exponent = e;
        return true;
    }
    return false;
}

// The fast path of General at a precision of 1 to 9, or null where only the standard's
// code can be sure of the rounding. Needs 40 bytes of room at out.
template <int Precision> inline char* GeneralFast(char* out, double v)
{
    static_assert(Precision >= 1 && Precision <= 9);
    const double a = std::fabs(v);
    std::uint64_t digits = 0;
    int e = 0;
    // Zero, infinities, NaN and subnormals are rare: the standard's code handles them.
    if (!(a >= 1e-300 && a < 1e300) || !Significand(a, Precision, digits, e))
        return nullptr;
    // Whole 16-byte copies below: the room is there, and fixed sizes need no call.
    char d[16 + 16] = {};
    // exactly Precision digits, below 10^9, two at a time from the end
    unsigned rest = unsigned(digits);
    char* q = d + Precision;
    for (int i = 0; i < Precision / 2; ++i, rest /= 100)
    {
        q -= 2;
        std::memcpy(q, kDigitPairs + rest % 100 * 2, 2);
    }
    if (Precision % 2)
        *--q = char('0' + rest);
    int n = Precision;
    while (n > 1 && d[n - 1] == '0')
        --n; // printf's %g drops trailing zeros
    char* p = out;
    *p = '-';
    p += std::signbit(v);
    if (e < -4 || e >= Precision)
    {
        p[0] = d[0];
        p[1] = '.';
        std::memcpy(p + 2, d + 1, 16);
        p += n > 1 ? n + 1 : 1;
        *p++ = 'e';
        *p++ = e < 0 ? '-' : '+';
        const int x = e < 0 ? -e : e;
        if (x < 10)
            *p++ = '0';
        return Digits(p, unsigned(x));
    }
    if (e >= 0)
    {
        // the integer digits, then the point and the fraction's digits moved up by one
        std::memcpy(p, d, 16);
        p[e + 1] = '.';
        std::memcpy(p + e + 2, d + e + 1, 16);
        return p + (n > e + 1 ? n + 1 : e + 1);
    }
    // 0.000ddd: at most four zeros after the point
    std::memcpy(p, "0.000000", 8);
    p += 1 - e;
    std::memcpy(p, d, 16);
    return p + n;
}

// Writes v as "%.*g" with `precision` would, into [out, end); returns the end of the text,
// or null when it does not fit (as std::to_chars reports). 160 bytes always suffice for a
// precision up to 100.
inline char* General(char* out, char* end, double v, int precision = 6)
{
    if (end - out >= 40)
    {
        char* p = nullptr;
        switch (precision)
        {
        case 0: // as printf
        case 1: p = GeneralFast<1>(out, v); break;
        case 2: p = GeneralFast<2>(out, v); break;
        case 3: p = GeneralFast<3>(out, v); break;
        case 4: p = GeneralFast<4>(out, v); break;
        case 5: p = GeneralFast<5>(out, v); break;
        case 6: p = GeneralFast<6>(out, v); break;
        case 7: p = GeneralFast<7>(out, v); break;
        case 8: p = GeneralFast<8>(out, v); break;
        case 9: p = GeneralFast<9>(out, v); break;
        default: break;
        }
        if (p)
            return p;
    }
    const std::to_chars_result r = std::to_chars(out, end, v, std::chars_format::general, precision);
    return r.ec == std::errc() ? r.ptr : nullptr;
}

// "%ld" / "%lu".
template <typename T> inline char* Integer(char* out, T v)
{
    if constexpr (std::is_signed_v<T>)
        if (v < 0)
        {
            *out++ = '-';
            return Digits(out, std::uint64_t(0) - std::uint64_t(v));
        }
    return Digits(out, std::uint64_t(v));
}
} // namespace FormatNumber
