// Fast standard streams for the scene file: a chunked input buffer, and number facets on
// <charconv>/fast_float that give the same values, stream states and bytes as the defaults.
#pragma once

#include <charconv>
#include <cstddef>
#include <fstream>
#include <istream>
#include <locale>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string_view>
#include <sys/types.h>

#include "common/FastScan.h"
#include "common/FormatNumber.h"

// Reads a file with read(2) in chunks; keeps no more than one chunk in memory.
class XInputBuffer : public std::streambuf
{
public:
    explicit XInputBuffer(std::size_t chunk = 1 << 16);
    ~XInputBuffer() override;
    XInputBuffer(const XInputBuffer&) = delete;
    XInputBuffer& operator=(const XInputBuffer&) = delete;

    bool Open(const char* name);
    bool IsOpen() const { return m_File >= 0; }
    void Close();

    // The get area, which the number facet, Extract and SkipToken read in place.
    const char* Next() const { return gptr(); }
    const char* End() const { return egptr(); }
    void Skip(std::ptrdiff_t n) { gbump(int(n)); }

protected:
    int_type underflow() override;
    // Positions are file offsets; a seek outside the chunk drops it and reads on from there.
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;

private:
    int m_File = -1;
    off_t m_Offset = 0; // file offset of the chunk's first byte
    char* m_Chunk;
    std::size_t m_ChunkSize;
};

// num_get<char> for float, double, long and unsigned int. When the stream reads from the
// XInputBuffer it was made for, it parses that buffer's array in place; a token that touches
// the end of the array, and every other case, goes to the standard facet.
class XNumberGet : public std::num_get<char>
{
public:
    explicit XNumberGet(XInputBuffer* direct = nullptr, std::size_t refs = 0)
        : std::num_get<char>(refs), m_Direct(direct)
    {
    }

protected:
    iter_type do_get(iter_type, iter_type, std::ios_base&, std::ios_base::iostate&, long&) const override;
    iter_type do_get(iter_type, iter_type, std::ios_base&, std::ios_base::iostate&,
                     unsigned int&) const override;
    iter_type do_get(iter_type, iter_type, std::ios_base&, std::ios_base::iostate&, float&) const override;
    iter_type do_get(iter_type, iter_type, std::ios_base&, std::ios_base::iostate&, double&) const override;

private:
    XInputBuffer* Direct(std::ios_base& io) const;

    XInputBuffer* m_Direct; // the buffer this facet may read in place; may be null
};

// num_put<char> for double (floats arrive promoted), long and unsigned long, on FormatNumber:
// the same bytes as the %g / %ld the standard facet prints through.
class XNumberPut : public std::num_put<char>
{
public:
    explicit XNumberPut(std::size_t refs = 0) : std::num_put<char>(refs) {}

protected:
    iter_type do_put(iter_type, std::ios_base&, char, double) const override;
    iter_type do_put(iter_type, std::ios_base&, char, long) const override;
    iter_type do_put(iter_type, std::ios_base&, char, unsigned long) const override;
};

// The classic locale with both facets; `direct` enables XNumberGet's in-place path.
std::locale FastNumberLocale(XInputBuffer* direct = nullptr);
// The classic locale or one of FastNumberLocale's: numbers with '.', whatever the user's locale.
bool ClassicNumbers(const std::locale& loc);

// An istream over its own XInputBuffer, imbued with FastNumberLocale: the scene loader's stream.
class XFastInput : public std::istream
{
public:
    explicit XFastInput(const char* name, std::size_t chunk = 1 << 16);
    bool is_open() const { return m_Buffer.IsOpen(); }

    // The buffer `in` may be read in place through, as `in >> v` would read it: a good
    // XFastInput, skipping white space, untied, throwing nothing, never re-imbued. Else null.
    static XInputBuffer* Direct(std::istream& in)
    {
        if (in.rdstate() != std::ios_base::goodbit || in.exceptions() != std::ios_base::goodbit || in.tie() ||
            !(in.flags() & std::ios_base::skipws))
            return nullptr;
        void* const buffer = in.pword(ms_Slot);
        return buffer && buffer == in.rdbuf() ? static_cast<XInputBuffer*>(buffer) : nullptr;
    }

private:
    static void Forget(std::ios_base::event event, std::ios_base& io, int);

    static inline const int ms_Slot = std::ios_base::xalloc(); // pword: the buffer read in place
    XInputBuffer m_Buffer;
};

// Exactly `in >> v` for float, double, int and unsigned: the same value, state and position.
// On an XFastInput it reads a number that lies whole in the buffer in place, without the
// sentry, the locale and the facet's virtual call.
template <typename T> std::istream& Extract(std::istream& in, T& v);

// Insertions into `out` gathered in a small array and put into its buffer with one sputn:
// the same bytes and stream state as `out << piece` for each piece, when `out` prints numbers
// as the classic locale does in its default format. On any other stream every piece goes
// through `<<` as it comes. Flush before writing to `out` directly; the destructor flushes.
class XInserter
{
public:
    explicit XInserter(std::ostream& out);
    ~XInserter() { Flush(); }
    XInserter(const XInserter&) = delete;
    XInserter& operator=(const XInserter&) = delete;

    // The pieces are small and many (a million faces hold some thirty million): the compiler is
    // told to inline the common path, which it would otherwise weigh against the rare ones.
    [[gnu::always_inline]] XInserter& operator<<(std::string_view text)
    {
        if (m_Direct && Room() >= text.size())
        {
            std::char_traits<char>::copy(m_End, text.data(), text.size());
            m_End += text.size();
            return *this;
        }
        return Text(text);
    }
    [[gnu::always_inline]] XInserter& operator<<(const char* text) { return *this << std::string_view(text); }
    [[gnu::always_inline]] XInserter& operator<<(char c)
    {
        if (m_Direct && Room() >= 1)
        {
            *m_End++ = c;
            return *this;
        }
        return Text(std::string_view(&c, 1));
    }
    // A float is printed as the double it is promoted to, as `<<` does.
    XInserter& operator<<(double v)
    {
        if (!m_Direct)
            return m_Out << v, *this;
        Reserve(kNumberRoom);
        m_End = Number(m_End, v, m_Precision);
        return *this;
    }
    XInserter& operator<<(float v) { return m_Direct ? *this << double(v) : (m_Out << v, *this); }
    [[gnu::always_inline]] XInserter& operator<<(long v) { return Integer(v); }
    [[gnu::always_inline]] XInserter& operator<<(unsigned long v) { return Integer(v); }
    [[gnu::always_inline]] XInserter& operator<<(int v) { return m_Direct ? Integer(long(v)) : (m_Out << v, *this); }
    [[gnu::always_inline]] XInserter& operator<<(unsigned v)
    {
        return m_Direct ? Integer(static_cast<unsigned long>(v)) : (m_Out << v, *this);
    }

    // One line of a record's list: two tabs, the numbers with a space between them, a newline;
    // the same bytes as inserting those pieces one by one, with one room check for the line.
    template <typename... T> XInserter& Row(T... values)
    {
        static_assert(sizeof...(T) >= 1 && sizeof...(T) <= 8);
        if (!m_Direct)
        {
            m_Out << "\t\t";
            bool first = true;
            ((first ? (void)(m_Out << values) : (void)(m_Out << ' ' << values), first = false), ...);
            m_Out << '\n';
            return *this;
        }
        Reserve(3 + sizeof...(T) * (kNumberRoom + 1));
        // In locals: every byte stored through a char* could alias the members, so that the
        // compiler would load them again after each.
        const int precision = m_Precision;
        char* p = m_End;
        *p++ = '\t';
        *p++ = '\t';
        ((p = Number(p, values, precision), *p++ = ' '), ...);
        p[-1] = '\n';
        m_End = p;
        return *this;
    }

    void Flush()
    {
        if (m_End != m_Line.get())
            Put(m_Line.get(), std::size_t(m_End - m_Line.get()));
        m_End = m_Line.get();
    }

private:
    static constexpr std::size_t kNumberRoom = 160; // 100 digits, sign, point and exponent
    // libstdc++'s filebuf hands any piece of 1 KiB or more straight to writev, past its own
    // buffer: the gathered size is the size of the file's writes. Each write into the page
    // cache costs time of its own: on 10^5 faces the writer took 1.36 times the CPU time of the
    // one-buffer floor with 64 KiB, and 1.17 times with 1 MiB.
    static constexpr std::size_t kRoom = 1 << 20;
    static constexpr std::size_t kSize = kRoom + kNumberRoom;

    template <typename T> [[gnu::always_inline]] XInserter& Integer(T v)
    {
        if (!m_Direct)
            return m_Out << v, *this;
        Reserve(kNumberRoom);
        m_End = FormatNumber::Integer(m_End, v);
        return *this;
    }
    // A number at p, which has kNumberRoom bytes; returns its end.
    [[gnu::always_inline]] static char* Number(char* p, double v, int precision)
    {
        char* end = precision == 6 ? FormatNumber::GeneralFast<6>(p, v) : nullptr; // the default
        return end ? end : FormatNumber::General(p, p + kNumberRoom, v, precision);
    }
    [[gnu::always_inline]] static char* Number(char* p, float v, int precision)
    {
        return Number(p, double(v), precision);
    }
    [[gnu::always_inline]] static char* Number(char* p, int v, int) { return FormatNumber::Integer(p, long(v)); }
    [[gnu::always_inline]] static char* Number(char* p, unsigned v, int)
    {
        return FormatNumber::Integer(p, static_cast<unsigned long>(v));
    }
    std::size_t Room() const { return std::size_t(m_Limit - m_End); } // 0 when not direct
    void Reserve(std::size_t n)
    {
        if (Room() < n)
            Flush();
    }
    XInserter& Text(std::string_view text); // through `<<`, or too long for the array
    void Put(const char* text, std::size_t n);

    std::ostream& m_Out;
    bool m_Direct;
    int m_Precision = 6;
    std::unique_ptr<char[]> m_Line; // kSize bytes, when direct
    char* m_End = nullptr;          // of the bytes gathered in m_Line
    char* m_Limit = nullptr;        // m_Line's end
};

namespace FastScan
{
template <typename T> struct XRead
{
    static const char* Scan(const char* p, const char* end, T& v, std::ios_base::iostate& err)
    {
        return ScanReal(p, end, v, err);
    }
};
template <> struct XRead<unsigned>
{
    static const char* Scan(const char* p, const char* end, unsigned& v, std::ios_base::iostate& err)
    {
        return ScanInteger(p, end, v, err);
    }
};
// istream reads an int as a long and then clamps it into range with failbit.
template <> struct XRead<int>
{
    static const char* Scan(const char* p, const char* end, int& v, std::ios_base::iostate& err)
    {
        long l = 0;
        const char* stop = ScanInteger(p, end, l, err);
        if (l < std::numeric_limits<int>::min())
        {
            err |= std::ios_base::failbit;
            v = std::numeric_limits<int>::min();
        }
        else if (l > std::numeric_limits<int>::max())
        {
            err |= std::ios_base::failbit;
            v = std::numeric_limits<int>::max();
        }
        else
            v = int(l);
        return stop;
    }
};
} // namespace FastScan

template <typename T> inline std::istream& Extract(std::istream& in, T& v)
{
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, int> ||
                  std::is_same_v<T, unsigned>);
    XInputBuffer* const buffer = XFastInput::Direct(in);
    if (buffer && (std::is_floating_point_v<T> || (in.flags() & std::ios_base::basefield) == std::ios_base::dec))
    {
        const char* p = buffer->Next();
        const char* const end = buffer->End();
        while (p != end && FastScan::Space(*p))
            ++p;
        buffer->Skip(p - buffer->Next()); // the sentry would skip it too
        std::ios_base::iostate err = std::ios_base::goodbit;
        T value{};
        // A number that may go on past the buffer's end is left to the stream, which refills.
        if (const char* stop = p != end ? FastScan::XRead<T>::Scan(p, end, value, err) : nullptr)
        {
            buffer->Skip(stop - p);
            v = value;
            if (err != std::ios_base::goodbit)
                in.setstate(err);
            return in;
        }
    }
    return in >> v;
}
