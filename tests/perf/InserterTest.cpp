// XInserter must leave in a stream exactly the bytes that `<<` of each piece would, in every
// format and locale the stream may have, and fail a stream whose buffer refuses bytes.
#include "common/FastStream.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>

namespace
{
// Both zeros, both infinities and NaNs of both signs are here, with values on each side of the
// places where the default six digits change notation: 0.0001 stays fixed while 1e-05 goes
// scientific, and 999999.5 rounds up to 1e+06.
const double g_Reals[] = {0.0, -0.0, 1.0, -1.0, 0.5, 1e-05, 0.0001, 100000, 999999.5, 1e+06, 1234567, 0.1,
                          1.0 / 3, -399.992, 4.9e-324, 1e-40, FLT_MAX, DBL_MAX, HUGE_VAL, -HUGE_VAL,
                          std::nan(""), -std::nan(""), 9.999995e-5, 1e21, 5e-7};

// A list row as the writers write it: a stream gets it piece by piece, an XInserter in one call.
template <typename... T> void RowOf(std::ostream& out, T... values)
{
    out << "\t\t";
    // Empty before the first value and a space after it, so the row of -1 and 2 comes out as two
    // tabs, "-1 2" and a newline, with no trailing space.
    const char* separator = "";
    ((out << separator << values, separator = " "), ...);
    out << '\n';
}
// Overload resolution picks this one for an XInserter, so Pieces can call RowOf on either kind of
// stream and have the two ways of writing a row compared.
template <typename... T> void RowOf(XInserter& put, T... values) { put.Row(values...); }

// Every kind of piece the writers insert, in the order a record would.
template <typename Stream> void Pieces(Stream& out)
{
    // "MESH ", the name and the newline make 5006 bytes, so the limits of 4095 and 4096 in
    // RefusedBytesFailTheStream cut inside the name and 5300 cuts among the numbers after it.
    out << "MESH " << std::string(5000, 'n').c_str() << '\n';
    for (double v : g_Reals)
        out << "\t\t" << v << ' ' << float(v) << "\n";
    // The int is chosen by sign instead of converted from v, since converting an infinity, a NaN
    // or DBL_MAX to int is undefined. -0.0 and the NaNs are not below zero, so they give 7.
    for (double v : g_Reals)
        RowOf(out, v, float(v), int(v < 0 ? -3 : 7), unsigned(42));
    RowOf(out, -1, 2);
    for (long v : {0L, -1L, LONG_MIN, LONG_MAX})
        out << v << ' ';
    out << int(INT_MIN) << ' ' << unsigned(UINT_MAX) << ' ' << 7u << ' ' << (unsigned long)ULONG_MAX << '\n';
}

std::string Reference(const std::function<void(std::ostream&)>& setup)
{
    std::ostringstream out;
    setup(out);
    Pieces(out);
    return out.str();
}

std::string Inserted(const std::function<void(std::ostream&)>& setup)
{
    std::ostringstream out;
    setup(out);
    {
        // The inserter's scope ends before str() is read, so whatever it still holds has to be in
        // the stream by then. It is built after setup, on a stream that already has its final
        // format.
        XInserter put(out);
        Pieces(put);
    }
    return out.str();
}

// Takes `room` bytes, then refuses.
class XShortBuffer : public std::streambuf
{
public:
    explicit XShortBuffer(size_t room) : m_Room(room) {}
    std::string m_Text;

protected:
    // No put area is ever set, so each character arrives here by itself and m_Text stops at
    // exactly m_Room bytes. Returning eof is how a buffer refuses, which makes the writing stream
    // set badbit.
    int_type overflow(int_type c) override
    {
        if (c == traits_type::eof() || m_Text.size() >= m_Room)
            return traits_type::eof();
        m_Text += traits_type::to_char_type(c);
        return c;
    }

private:
    size_t m_Room;
};
} // namespace

TEST(Inserter, SameBytesAsInsertionsInEveryFormat)
{
    // Declared before the cases because the "tied" lambda keeps a reference to it.
    std::ostringstream tie;
    const struct
    {
        const char* m_Name;
        std::function<void(std::ostream&)> m_Setup;
    } cases[] = {
        {"classic", [](std::ostream& o) { o.imbue(std::locale::classic()); }},
        {"fast number facets", [](std::ostream& o) { o.imbue(FastNumberLocale()); }},
        {"precision 0", [](std::ostream& o) { o.precision(0); }},
        {"precision 1", [](std::ostream& o) { o.precision(1); }},
        {"precision 17", [](std::ostream& o) { o.precision(17); }},
        {"precision 120", [](std::ostream& o) { o.precision(120); }},
        {"fixed", [](std::ostream& o) { o << std::fixed; }},
        {"scientific", [](std::ostream& o) { o << std::scientific; }},
        {"showpos", [](std::ostream& o) { o << std::showpos; }},
        {"showpoint", [](std::ostream& o) { o << std::showpoint; }},
        {"uppercase", [](std::ostream& o) { o << std::uppercase; }},
        {"hex", [](std::ostream& o) { o << std::hex << std::showbase; }},
        {"oct", [](std::ostream& o) { o << std::oct; }},
        {"width", [](std::ostream& o) { o.width(12); }},
        {"unitbuf", [](std::ostream& o) { o << std::unitbuf; }},
        {"tied", [&tie](std::ostream& o) { o.tie(&tie); }},
        {"grouping locale", [](std::ostream& o) {
             // Groups of three digits with a comma and '#' for the decimal point: 1234567 as a
             // long would print 1,234,567 and 0.5 prints 0#5. The locale owns the facet made with
             // new and deletes it.
             struct XGrouping : std::numpunct<char>
             {
                 char do_thousands_sep() const override { return ','; }
                 char do_decimal_point() const override { return '#'; }
                 std::string do_grouping() const override { return "\3"; }
             };
             o.imbue(std::locale(std::locale::classic(), new XGrouping));
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        EXPECT_EQ(Inserted(c.m_Setup), Reference(c.m_Setup));
    }
}

TEST(Inserter, RandomRealsWriteTheStandardBytes)
{
    std::mt19937_64 random(5);
    std::ostringstream a, b;
    {
        // Closed by the inner scope before the strings are compared. Both streams get the same
        // bits as a double, a float and an int, first piece by piece and then as a row.
        XInserter put(b);
        for (int n = 0; n < 100000; ++n)
        {
            const std::uint64_t bits = random();
            double d;
            float f;
            std::memcpy(&d, &bits, sizeof d);
            std::memcpy(&f, &bits, sizeof f);
            a << d << ' ' << f << ' ' << int(bits) << '\n';
            put << d << ' ' << f << ' ' << int(bits) << '\n';
            RowOf(a, d, f);
            put.Row(d, f);
        }
    }
    // A plain comparison, so that a mismatch does not print two strings of several megabytes.
    EXPECT_TRUE(a.str() == b.str());
}

TEST(Inserter, RefusedBytesFailTheStream)
{
    for (size_t room : {0u, 1u, 100u, 4095u, 4096u, 5300u})
    {
        SCOPED_TRACE(room);
        XShortBuffer reference(room), inserted(room);
        std::ostream a(&reference), b(&inserted);
        Pieces(a);
        {
            XInserter put(b);
            Pieces(put);
        }
        // Shows that Pieces really wrote more than the buffer would take; otherwise the checks for
        // a failed stream below would have nothing to detect.
        ASSERT_EQ(reference.m_Text.size(), room);
        EXPECT_EQ(inserted.m_Text, reference.m_Text);
        EXPECT_TRUE(b.bad());
        EXPECT_TRUE(a.bad());
    }
    // A stream that has failed already takes nothing more.
    std::ostringstream failed;
    failed.setstate(std::ios_base::badbit);
    {
        XInserter put(failed);
        put << "text" << 1.5 << 3;
    }
    EXPECT_EQ(failed.str(), "");
    EXPECT_TRUE(failed.bad() && failed.fail());
}
