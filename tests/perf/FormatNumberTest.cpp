// FormatNumber must print what printf's "%.*g", "%ld" and "%lu" print, byte for byte: its fast
// path guesses the rounding and must hand every doubtful case to the standard's code.
#include "common/FormatNumber.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace
{
std::string Printf(double v, int precision)
{
    char text[400];
    std::snprintf(text, sizeof text, "%.*g", precision, v);
    return text;
}

std::string Formatted(double v, int precision)
{
    char text[400];
    char* end = FormatNumber::General(text, text + sizeof text, v, precision);
    return end ? std::string(text, end) : "(null)";
}
} // namespace

TEST(FormatNumber, RealsAsPrintfWritesThem)
{
    // Ties and near-ties at six digits, the edges of fixed and scientific notation, values that
    // round into the next decade, and what the fast path leaves to the standard.
    const double table[] = {0.0, -0.0, 1, -1, 0.5, 1.5, 2.5, 123456.5, 1234565, 999999.5, 999999.4, 9999995,
                            99999.95, 1e-05, 0.0001, 0.00010000005, 9.999995e-5, 100000, 1e+06, 1e21, 1e22,
                            1e23, 1e-22, 1e-23, 0.1, 1.0 / 3, -399.992, 4.9e-324, 2.2250738585072014e-308,
                            FLT_MAX, FLT_MIN, DBL_MAX, HUGE_VAL, -HUGE_VAL, std::nan(""), -std::nan("")};
    for (double v : table)
        for (int precision = 0; precision <= 17; ++precision)
        {
            SCOPED_TRACE(Printf(v, 17) + " at precision " + std::to_string(precision));
            EXPECT_EQ(Formatted(v, precision), Printf(v, precision));
        }
}

TEST(FormatNumber, RandomRealsAsPrintfWritesThem)
{
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> unit(-1, 1);
    int differences = 0;
    for (int n = 0; n < 300000 && differences < 5; ++n)
    {
        double v;
        switch (n % 4)
        {
        case 0: // any bit pattern
        {
            const std::uint64_t bits = random();
            std::memcpy(&v, &bits, sizeof v);
            break;
        }
        case 1: v = unit(random) * std::pow(10.0, int(random() % 40) - 20); break;
        case 2: v = float(unit(random) * 1000); break; // a float, promoted, as the writers print them
        default: v = double(std::int64_t(random() % 2000001) - 1000000) / double(1u << (random() % 12)); break;
        }
        for (int precision : {1, 2, 5, 6, 9, 10})
            if (Formatted(v, precision) != Printf(v, precision))
            {
                ADD_FAILURE() << Printf(v, 17) << " at precision " << precision << ": " << Formatted(v, precision)
                              << " against " << Printf(v, precision);
                ++differences;
            }
    }
}

TEST(FormatNumber, IntegersAsPrintfWritesThem)
{
    std::mt19937_64 random(3);
    std::vector<long> values = {0, 1, -1, 9, 10, 99, 100, 9999, 10000, LONG_MAX, LONG_MIN};
    for (int n = 0; n < 100000; ++n)
        values.push_back(long(random() >> (random() % 64)) * (n % 2 ? 1 : -1));
    for (long v : values)
    {
        char expected[32], text[32];
        std::snprintf(expected, sizeof expected, "%ld", v);
        ASSERT_EQ(std::string(text, FormatNumber::Integer(text, v)), expected);
        const unsigned long u = static_cast<unsigned long>(v);
        std::snprintf(expected, sizeof expected, "%lu", u);
        ASSERT_EQ(std::string(text, FormatNumber::Integer(text, u)), expected);
    }
}

TEST(FormatNumber, TooLittleRoomIsReported)
{
    char text[7];
    EXPECT_EQ(FormatNumber::General(text, text + sizeof text, 1.0 / 3, 6), nullptr); // "0.333333" needs 8
    EXPECT_EQ(std::string(text, FormatNumber::General(text, text + sizeof text, 0.5, 6)), "0.5");
}
