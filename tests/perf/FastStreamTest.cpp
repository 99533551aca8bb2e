// XFastInput and the fast number facets must read and write exactly what std::istream and std::ostream
// with the classic locale read and write: same values, same stream states, same bytes.
#include "common/FastStream.h"

#include "bench/SceneGen.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace
{
// Owns a fresh directory for one test. Declare it before the streams that use its files, so that
// they are closed before it is removed.
class XTempDir
{
public:
    XTempDir()
    {
        // A writable array rather than a pointer to a literal, because mkdtemp replaces the X's in
        // place.
        char pattern[] = "/tmp/faststream-XXXXXX";
        m_Path = mkdtemp(pattern);
    }
    // Removes whatever lies in the directory, including files a test wrote there itself through
    // m_Path.
    ~XTempDir() { std::system(("rm -rf " + m_Path).c_str()); }
    std::string File(const std::string& text, const std::string& name = "in.txt") const
    {
        const std::string path = m_Path + "/" + name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed out. A second call with the same name replaces the
        // text.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Without a trailing slash; tests append "/name" to it for files they write themselves.
    std::string m_Path;
};

// One extraction's outcome: the value's bits, the state, and the next character.
struct XRead
{
    // Bits instead of the value, so that 0 and -0 differ and a NaN equals itself.
    std::uint64_t bits;
    std::ios_base::iostate state;
    // The character after the read, or EOF. It shows whether both streams consumed equally much,
    // even where value and state agree.
    int next;
    bool operator==(const XRead& o) const { return bits == o.bits && state == o.state && next == o.next; }
};

// Widens the value's bytes to 64 bits with the rest zero, so T may have at most eight bytes.
template <typename T> std::uint64_t Bits(T v)
{
    std::uint64_t b = 0;
    std::memcpy(&b, &v, sizeof v);
    return b;
}

// Reads T after T until the text is used up; a failed read is cleared and one character
// skipped, so that every position of a malformed text is tried the same way on both streams.
struct XShift
{
    // Goes through the number facet of the stream's locale.
    template <typename T> void operator()(std::istream& in, T& v) const { in >> v; }
};
struct XExtract
{
    // The stream arrives as a plain std::istream, so Extract has to find out at run time whether
    // it can read in place.
    template <typename T> void operator()(std::istream& in, T& v) const { Extract(in, v); }
};

template <typename T, typename Read = XShift> std::vector<XRead> ReadAll(std::istream& in, Read read = {})
{
    std::vector<XRead> reads;
    // The bound ends the loop even if a faulty reader neither consumes anything nor reports the
    // end.
    for (int guard = 0; guard < 100000; ++guard)
    {
        // Starts from zero on both streams, so a failed read that left the variable alone could
        // not compare leftover memory.
        T v{};
        read(in, v);
        // Saved before the clear, which is needed because peek on a failed stream returns EOF
        // without looking at the text.
        const std::ios_base::iostate state = in.rdstate();
        in.clear();
        reads.push_back({Bits(v), state, in.peek()});
        // The peek may itself have hit the end and set eofbit, which would make the next read fail
        // without trying.
        in.clear();
        // Tests the saved state, not the cleared stream. "7" ends after one read, which touches
        // the end; "7 " takes two, the second skipping the blank and failing at the end.
        if (state & std::ios_base::eofbit)
            break;
        if (state & std::ios_base::failbit)
            in.get();
    }
    return reads;
}

// The facet under `>>`, and Extract, which reads in place without it.
template <typename T> void ExpectSameReads(const std::string& text, const std::string& path, std::size_t chunk)
{
    std::istringstream reference(text);
    // Set explicitly, as a new stream otherwise takes over the global C++ locale.
    reference.imbue(std::locale::classic());
    const std::vector<XRead> expected = ReadAll<T>(reference);
    XFastInput fast(path.c_str(), chunk);
    ASSERT_TRUE(fast.is_open());
    EXPECT_EQ(ReadAll<T>(fast), expected) << "text \"" << text << "\", chunk " << chunk;
    // Decided at compile time, so Extract is not even instantiated for long.
    if constexpr (!std::is_same_v<T, long>)
    {
        // A second stream on the same file, because the first has already been read to its end.
        XFastInput extract(path.c_str(), chunk);
        EXPECT_EQ(ReadAll<T>(extract, XExtract()), expected) << "Extract, text \"" << text << "\", chunk " << chunk;
    }
}

void ExpectSameReadsAllTypes(const XTempDir& dir, const std::string& text)
{
    // Each call rewrites the same "in.txt"; the streams on the previous text are closed by then.
    const std::string path = dir.File(text);
    // 1 and 3 byte chunks split nearly every token across refills; 64 KiB reads in place.
    for (std::size_t chunk : {std::size_t(1), std::size_t(3), std::size_t(1) << 16})
    {
        ExpectSameReads<float>(text, path, chunk);
        ExpectSameReads<double>(text, path, chunk);
        ExpectSameReads<int>(text, path, chunk);
        ExpectSameReads<unsigned>(text, path, chunk);
        ExpectSameReads<long>(text, path, chunk);
    }
}

// No expected values stand here, as the standard stream supplies them. The same text means
// something else to each type: 16777217 is 2^24 + 1, exact as an int but rounded to 16777216 as a
// float.
const char* const EdgeTexts[] = {
    // plain and scene-like
    "0", "-0", "+0", "1", "-1", "0.5", "-0.5", "1e-05", "1E5", "-399.992", "100000", "1e+06", "1.23457e+06",
    // point and exponent forms the standard accepts or refuses
    ".5", "5.", ".", "-.", "+.", "-.5", "5.e3", ".e3", "1e", "1e+", "1e-", "e5", "1ee5", "1e5e5", "1.2.3",
    "1e.5", "1e+-5", "--1", "+-1", "-", "+", "00012", "000.0001", "0e99999999999", "1e-99999999999",
    // glued letters and other characters
    "12abc", "1.5f", "3x", "0x1p3", "0x1A", "inf", "-inf", "nan", "infinity", "1,5", "1 2 3",
    "\t\n 7\t", "  ", "", "1-2", "4+4",
    // float and double limits: overflow saturates with failbit, underflow does not fail
    "3.40282e+38", "3.40283e+38", "3.4028235e38", "3.4028236e38", "1e39", "-1e39", "1e-40", "1e-45", "1e-46",
    "1e-50", "1.7976931348623157e308", "1.8e308", "1e309", "-1e309", "4.9e-324", "2e-324", "1e-400",
    "16777216", "16777217", "16777218", "9007199254740993", "1.00000005960464477539062", "0.1", "1e10", "1e11",
    "1e22", "1e23", "123456789012345678901234567890", "0.000000000000000000000000000000000001",
    "1234567890123456789012345678901234567890e-40",
    // integer limits
    "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967295", "4294967296", "-4294967295",
    "-4294967296", "9223372036854775807", "9223372036854775808", "-9223372036854775808", "-9223372036854775809",
    "18446744073709551615", "18446744073709551616", "99999999999999999999999", "-1"};

TEST(FastInput, EdgeTextsReadLikeTheStandard)
{
    XTempDir dir;
    for (const char* text : EdgeTexts)
    {
        SCOPED_TRACE(text);
        ExpectSameReadsAllTypes(dir, text);
        // Once more with a blank behind, since a number that touches the end of the file also sets
        // eofbit and one followed by a blank does not.
        ExpectSameReadsAllTypes(dir, std::string(text) + " ");
    }
}

TEST(FastInput, RandomTextsReadLikeTheStandard)
{
    XTempDir dir;
    // A fixed seed, so a failure comes back with the same text in the next run.
    std::mt19937_64 random(7);
    const char alphabet[] = "0123456789.eE+-x \n";
    std::string text;
    // sizeof counts the terminating zero of the alphabet, hence the minus one. At most 20000 reads
    // come of this text, well below the bound in ReadAll.
    for (int n = 0; n < 20000; ++n)
        text += alphabet[random() % (sizeof alphabet - 1)];
    ExpectSameReadsAllTypes(dir, text);

    // Printed numbers of every form, one file.
    std::string numbers;
    char line[64];
    const char* const formats[] = {"%g ", "%.9g ", "%.17g ", "%e ", "%f ", "%.3f ", "%.12e "};
    for (int n = 0; n < 20000; ++n)
    {
        // Random bits read as a double cover all exponents, tiny and huge ones alike.
        std::uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        // Infinities and NaNs are left out here, as this text is meant to hold printed numbers.
        if (!std::isfinite(v))
            continue;
        // Every second number is a plain decimal scaled by a power of two: a remainder of 123456
        // gives 123.456, then times 2^-40 up to 2^39. With seven formats and two kinds taking
        // turns, each format meets both kinds.
        if (n % 2)
            v = std::ldexp(double(bits % 1000000) / 1000.0, int(random() % 80) - 40);
        std::snprintf(line, sizeof line, formats[n % 7], v);
        numbers += line;
    }
    ExpectSameReadsAllTypes(dir, numbers);
}

// Several values sit where the default notation changes: 0.0001 is written out but 1e-05 takes an
// exponent, and 999999.5 at precision 6 rounds up to 1e+06. The rest are signed zeros, limits,
// subnormals, infinities and NaNs of both signs.
const double EdgeValues[] = {0.0, -0.0, 1.0, -1.0, 0.5, 1e-05, 0.0001, 100000, 999999.5, 1e+06, 1234567, 0.1,
                             1.0 / 3, -399.992, 123456.5, 4.9e-324, 2.2250738585072014e-308, 1e-40, FLT_MAX,
                             FLT_MIN, DBL_MAX, DBL_MIN, 1e300, 16777217, HUGE_VAL, -HUGE_VAL, std::nan(""),
                             -std::nan(""), 9.999995e-5, 0.000123456789, 1e21, 5e-7};

template <typename T> std::string Standard(T v, int precision)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(precision);
    out << v;
    return out.str();
}

// Differs from Standard in the locale alone, so a difference in the bytes can come only from the
// facets in it.
template <typename T> std::string Fast(T v, int precision)
{
    std::ostringstream out;
    out.imbue(FastNumberLocale());
    out.precision(precision);
    out << v;
    return out.str();
}

TEST(FastOutput, WritesTheStandardBytes)
{
    for (double v : EdgeValues)
        for (int precision : {0, 1, 6, 9, 17})
        {
            // Gives the value and precision for both checks below, which go on after a failure.
            SCOPED_TRACE(testing::Message() << v << " at " << precision);
            EXPECT_EQ(Fast(v, precision), Standard(v, precision));
            EXPECT_EQ(Fast(float(v), precision), Standard(float(v), precision));
        }
    std::mt19937_64 random(11);
    for (int n = 0; n < 200000; ++n)
    {
        const std::uint64_t bits = random();
        double d;
        float f;
        // The double and the float are cut from the same random bits, NaNs and infinities
        // included, so the float is not the rounded double.
        std::memcpy(&d, &bits, sizeof d);
        std::memcpy(&f, &bits, sizeof f);
        // ASSERT, so that a broken writer stops at its first difference, with the bits to
        // reproduce it, instead of failing up to 200000 times.
        ASSERT_EQ(Fast(d, 6), Standard(d, 6)) << bits;
        ASSERT_EQ(Fast(f, 6), Standard(f, 6)) << bits;
        const long l = long(bits);
        ASSERT_EQ(Fast(l, 6), Standard(l, 6));
        ASSERT_EQ(Fast(int(l), 6), Standard(int(l), 6));
        ASSERT_EQ(Fast(unsigned(bits), 6), Standard(unsigned(bits), 6));
    }
    // Short decimals, the scene's kind of number, at precisions around the default.
    const char* const formats[] = {"%.1g", "%.3g", "%.5g", "%.6g", "%.7g", "%.9g", "%.15g", "%.16g"};
    for (int n = 0; n < 60000; ++n)
    {
        char text[64];
        // An integer between -1000000 and 1000000 times a power of two is printed with few digits
        // and read back. This gives the doubles closest to short decimals, which often lie near a
        // rounding tie: 1.23455 written at precision 5 depends on which side of the tie the double
        // falls.
        std::snprintf(text, sizeof text, formats[n % 8],
                      std::ldexp(double(random() % 2000001) - 1e6, int(random() % 120) - 60));
        const double d = std::strtod(text, nullptr);
        const float f = std::strtof(text, nullptr);
        for (int precision : {1, 5, 6, 7, 15, 16})
        {
            ASSERT_EQ(Fast(d, precision), Standard(d, precision)) << text << " at " << precision;
            ASSERT_EQ(Fast(f, precision), Standard(f, precision)) << text << " at " << precision;
        }
    }
    // The limits need their own check because the magnitude of LONG_MIN does not fit in a long.
    for (long v : {0L, -1L, LONG_MIN, LONG_MAX, long(INT_MIN)})
        EXPECT_EQ(Fast(v, 6), Standard(v, 6));
}

TEST(FastOutput, LeavesOtherFormatsToTheStandard)
{
    // Applies the same setup to a classic and a fast stream and compares what they write.
    const auto both = [](auto setup, auto v) {
        std::ostringstream a, b;
        a.imbue(std::locale::classic());
        b.imbue(FastNumberLocale());
        setup(a);
        setup(b);
        // Written twice because a width holds for one output only: with width(9) the first 1.5 is
        // padded to nine characters and the second is not. A writer that forgot to reset the width
        // would pad both.
        a << v << " " << v;
        b << v << " " << v;
        EXPECT_EQ(b.str(), a.str());
    };
    // Each line departs from the default format in one respect or a related pair, and the fast
    // locale must still give the standard's bytes.
    both([](std::ostream& o) { o << std::fixed; }, 1.5);
    both([](std::ostream& o) { o << std::scientific; }, 1.5);
    both([](std::ostream& o) { o << std::hexfloat; }, 1.5);
    both([](std::ostream& o) { o << std::showpos; }, 1.5);
    both([](std::ostream& o) { o << std::showpoint; }, 2.0);
    both([](std::ostream& o) { o << std::uppercase; }, 1e-9);
    both([](std::ostream& o) { o.width(9); }, 1.5);
    both([](std::ostream& o) { o.precision(-1); }, 1.0 / 3);
    // From here on the integer side: base, base prefix, sign and width.
    both([](std::ostream& o) { o << std::hex << std::showbase; }, 255L);
    both([](std::ostream& o) { o << std::oct; }, 255u);
    both([](std::ostream& o) { o << std::showpos; }, 5);
    both([](std::ostream& o) { o.width(6); }, 5);
}

// Reading in another base goes to the standard facet as well.
TEST(FastInput, OtherBasesReadLikeTheStandard)
{
    const std::string text = "ff 0x1A 017 12 z";
    for (auto base : {std::ios_base::hex, std::ios_base::oct, std::ios_base::fmtflags(0)})
    {
        XTempDir dir;
        XFastInput fast(dir.File(text).c_str());
        std::istringstream reference(text);
        // The zero entry clears the base, so the prefix decides: 0x1A reads as 26, 017 as 15 and
        // 12 as 12. With hex set, "ff" is a number as well, otherwise it is skipped letter by
        // letter.
        fast.setf(base, std::ios_base::basefield);
        reference.setf(base, std::ios_base::basefield);
        EXPECT_EQ(ReadAll<long>(fast), ReadAll<long>(reference));
    }
}

// The scene as the exporter writes it: the fast writer gives the same bytes, and the fast
// reader the same values, token by token, as the standard streams.
std::string GeneratedScene()
{
    std::ostringstream out;
    // The reference bytes, written with the standard facets.
    out.imbue(std::locale::classic());
    WriteScene(out, XGridScene(20000));
    return out.str();
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators take over every byte, blanks and line ends included, which formatted
    // reading would skip.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void ExpectSameTokens(const std::string& text, const std::string& path)
{
    // words runs ahead and only shows what kind of token comes next; reference and fast then read
    // that token with the type chosen. All three must advance by exactly one token per pass.
    std::istringstream reference(text), words(text);
    reference.imbue(std::locale::classic());
    XFastInput fast(path.c_str());
    std::string word;
    long count = 0;
    // Labels as strings; reals where the scene has them, indices and counts as unsigned.
    while (words >> word)
    {
        ++count;
        // The cast is required, as isalpha is undefined for a negative char.
        if (std::isalpha(static_cast<unsigned char>(word[0])))
        {
            std::string a, b;
            reference >> a;
            fast >> b;
            ASSERT_EQ(b, a);
        }
        else if (word.find_first_of(".e-") != std::string::npos)
        {
            // A minus sign also leads here, so -3 is not read as unsigned. A real printed without
            // a point, such as 2, goes to the unsigned branch, on both streams alike.
            float a = 0, b = 0;
            reference >> a;
            fast >> b;
            ASSERT_EQ(Bits(b), Bits(a)) << word;
        }
        else
        {
            unsigned a = 0, b = 0;
            reference >> a;
            fast >> b;
            ASSERT_EQ(b, a) << word;
        }
        // Compared after each token, so a stream that fails is reported where it happened and not
        // at some later value.
        ASSERT_EQ(fast.rdstate(), reference.rdstate()) << "token " << count;
    }
    EXPECT_GT(count, 100000); // the loop saw the scene
}

TEST(FastStreams, GeneratedSceneWritesAndReadsLikeTheStandard)
{
    XTempDir dir;
    const std::string text = GeneratedScene();
    const std::string path = dir.m_Path + "/fast.txt";
    {
        std::ofstream out(path);
        out.imbue(FastNumberLocale());
        WriteScene(out, XGridScene(20000));
        // Closed before the check, because a failed write may show only when the buffer is
        // flushed.
        out.close();
        ASSERT_TRUE(out);
    }
    // A bare comparison instead of EXPECT_EQ, which would print both scenes on failure.
    EXPECT_TRUE(ReadFile(path) == text);
    ExpectSameTokens(text, path);
}

// GTK+ sets the C locale from the environment; a user may also set the C++ global locale.
// Neither may turn the point into a comma, on either side.
TEST(FastStreams, CommaDecimalLocaleChangesNothing)
{
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/install-deps.sh makes it)";
    // Switches the C++ global locale as well, which new streams take over; the old one is kept to
    // be put back.
    const std::locale previous = std::locale::global(std::locale("de_DE.UTF-8"));
    XTempDir dir;
    const std::string path = dir.m_Path + "/de.txt";
    {
        std::ofstream out(path);
        // Needed here, since the stream was created under the German locale and would otherwise
        // write 0,5.
        out.imbue(FastNumberLocale());
        out << 0.5 << " " << 1.25f << " " << 1e-05 << " " << 1234567 << "\n";
        out.close();
    }
    EXPECT_EQ(ReadFile(path), "0.5 1.25 1e-05 1234567\n");
    // No locale is set on the reader: though created under the German global locale, it must read
    // the point by itself.
    XFastInput in(path.c_str());
    float a = 0, b = 0, c = 0;
    int d = 0;
    in >> a >> b >> c >> d;
    EXPECT_TRUE(in);
    EXPECT_EQ(a, 0.5f);
    EXPECT_EQ(b, 1.25f);
    EXPECT_EQ(c, 1e-05f);
    EXPECT_EQ(d, 1234567);

    // The whole scene too, against the classic reference made before the switch.
    const std::string scene = dir.m_Path + "/scene.txt";
    {
        std::ofstream out(scene);
        out.imbue(FastNumberLocale());
        WriteScene(out, XGridScene(1000));
    }
    // Both locales are put back before the reference is made, because it has no locale of its own
    // and takes the global one when created.
    std::locale::global(previous);
    std::setlocale(LC_ALL, "C");
    std::ostringstream reference;
    WriteScene(reference, XGridScene(1000));
    EXPECT_TRUE(ReadFile(scene) == reference.str());
}

// Extract must stop reading in place once the stream reads numbers another way.
TEST(FastInput, ExtractFollowsTheStreamsSettings)
{
    XTempDir dir;
    const std::string text = "7 1,5 12 ff 7"; // the first read fills the buffer
    const std::string path = dir.File(text);
    // Only asks whether the locale exists, since the std::locale constructor throws for an unknown
    // name. The C locale goes straight back to "C", so the comma can come only from the stream.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8"))
    {
        std::setlocale(LC_ALL, "C");
        const std::locale german("de_DE.UTF-8");
        XFastInput fast(path.c_str());
        // With this locale "1,5" is the single number 1.5, while in-place reading by the classic
        // rules would stop at the comma.
        fast.imbue(german);
        std::istringstream reference(text);
        reference.imbue(german);
        EXPECT_EQ(ReadAll<float>(fast, XExtract()), ReadAll<float>(reference));
    }
    XFastInput hex(path.c_str());
    std::istringstream reference(text);
    // Now 12 means 18 and ff means 255.
    hex >> std::hex;
    reference >> std::hex;
    EXPECT_EQ(ReadAll<unsigned>(hex, XExtract()), ReadAll<unsigned>(reference));
    XFastInput noskip(path.c_str());
    std::istringstream reference2(text);
    // Without skipping, the blank after the 7 makes the next read fail and ReadAll steps over it.
    // An Extract that skipped blanks regardless would show fewer reads.
    noskip >> std::noskipws;
    reference2 >> std::noskipws;
    EXPECT_EQ(ReadAll<int>(noskip, XExtract()), ReadAll<int>(reference2));
}

TEST(FastInput, MissingFileFails)
{
    XFastInput in("/nonexistent/scene.txt");
    EXPECT_FALSE(in.is_open());
    // A file that cannot be opened must also put the stream in a failed state, so callers can test
    // the stream itself.
    EXPECT_FALSE(in);
}
} // namespace
