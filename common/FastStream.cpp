// Chunked input buffer and number facets that reproduce libstdc++'s default extraction and
// insertion exactly, only faster.
#include "common/FastStream.h"
#include "common/FastScan.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <limits>
#include <type_traits>
#include <unistd.h>

// Reads a file in chunks and turns its characters into numbers in place, and formats numbers for
// output without the general library path. XInputBuffer holds the chunk, XNumberGet scans it
// directly when the stream still reads from that buffer, and XNumberPut and XInserter do the
// output side. Where a fast path does not apply, it steps aside before consuming or writing
// anything, so the standard facet can start from the same place. XFastInput ties the buffer, the
// locale and the in-place reading together in one stream.
XInputBuffer::XInputBuffer(std::size_t chunk)
    : m_Chunk(new char[chunk ? chunk : 1]), m_ChunkSize(chunk ? chunk : 1)
{
    setg(m_Chunk, m_Chunk, m_Chunk);
}

XInputBuffer::~XInputBuffer()
{
    Close();
    delete[] m_Chunk;
}

// May be called again to switch files, as the old one is closed first. After a failure the buffer
// has no file and reads as empty.
bool XInputBuffer::Open(const char* name)
{
    Close();
    m_File = ::open(name, O_RDONLY | O_CLOEXEC);
    m_Offset = 0;
    setg(m_Chunk, m_Chunk, m_Chunk);
    return m_File >= 0;
}

void XInputBuffer::Close()
{
    if (m_File >= 0)
        ::close(m_File);
    m_File = -1;
    // Empties the read area so that characters of the closed file cannot still be read.
    setg(m_Chunk, m_Chunk, m_Chunk);
}

// A read error ends the input like the end of the file does; the stream then sets eofbit.
XInputBuffer::int_type XInputBuffer::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    if (m_File < 0)
        return traits_type::eof();
    ssize_t got;
    // A signal can interrupt read before any data arrives; that is not the end of the file, so the
    // call is repeated.
    do
        got = ::read(m_File, m_Chunk, m_ChunkSize);
    while (got < 0 && errno == EINTR);
    // m_Offset is the file position of the chunk's first character, so it moves on by the old
    // chunk's length, which has to be taken before setg replaces the pointers. At the end of the
    // file this leaves it at the end, and a position query stays right.
    m_Offset += egptr() - eback();
    if (got <= 0)
    {
        setg(m_Chunk, m_Chunk, m_Chunk);
        return traits_type::eof();
    }
    setg(m_Chunk, m_Chunk, m_Chunk + got);
    return traits_type::to_int_type(*gptr());
}

XInputBuffer::pos_type XInputBuffer::seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which)
{
    if (m_File < 0 || !(which & std::ios_base::in))
        return pos_type(off_type(-1));
    off_type base = 0;
    // With the chunk at 4096 and 10 characters consumed, the position is 4106, although the
    // descriptor already stands at the end of the chunk.
    if (dir == std::ios_base::cur)
        base = m_Offset + (gptr() - eback());
    else if (dir == std::ios_base::end)
    {
        struct stat info;
        if (::fstat(m_File, &info) != 0)
            return pos_type(off_type(-1));
        base = info.st_size;
    }
    if (dir == std::ios_base::cur && off == 0)
        return pos_type(base); // a query, the common case: keep the chunk
    return seekpos(pos_type(base + off), which);
}

XInputBuffer::pos_type XInputBuffer::seekpos(pos_type pos, std::ios_base::openmode which)
{
    const off_type to = off_type(pos);
    if (m_File < 0 || !(which & std::ios_base::in) || to < 0)
        return pos_type(off_type(-1));
    // A target inside the chunk just moves the read pointer. The end itself is included because
    // the descriptor already stands there, so the next underflow continues correctly.
    if (to >= m_Offset && to <= m_Offset + (egptr() - eback()))
    {
        setg(eback(), eback() + (to - m_Offset), egptr());
        return pos;
    }
    // On failure the chunk and offset are still untouched, so reading can go on from the old
    // place.
    if (::lseek(m_File, to, SEEK_SET) != to)
        return pos_type(off_type(-1));
    m_Offset = to;
    // An empty chunk makes the next underflow add 0 to the offset just set and read from the new
    // position.
    setg(m_Chunk, m_Chunk, m_Chunk);
    return pos;
}

namespace
{
using FastScan::ScanInteger;
using FastScan::ScanReal;

// The direct path never sets eofbit: it finishes only on a character that ends the token.
template <typename T, typename Scan>
bool GetDirect(XInputBuffer* buffer, std::ios_base::iostate& err, T& v, Scan scan)
{
    if (!buffer)
        return false;
    const char* start = buffer->Next();
    std::ios_base::iostate state = std::ios_base::goodbit;
    // The scan works on locals: if it gives up, v, err and the buffer are unchanged for the
    // standard facet.
    T value{};
    const char* stop = scan(start, buffer->End(), value, state);
    if (!stop)
        return false;
    // Also done when the scan reports failbit, since the characters of a malformed number are
    // consumed all the same.
    buffer->Skip(stop - start);
    err = state;
    v = value;
    return true;
}

bool Decimal(const std::ios_base& io)
{
    // An unset base is excluded, because extraction then detects octal and hexadecimal from the
    // prefix.
    return (io.flags() & std::ios_base::basefield) == std::ios_base::dec;
}
} // namespace

bool FastScan::ParseReal(const char* first, const char* last, float& v)
{
    const fast_float::from_chars_result r = fast_float::from_chars(first, last, v);
    // The whole token has to be used up. Otherwise ScanReal returns null and the standard facet
    // parses it again.
    return r.ec == std::errc() && r.ptr == last;
}

bool FastScan::ParseReal(const char* first, const char* last, double& v)
{
    const fast_float::from_chars_result r = fast_float::from_chars(first, last, v);
    return r.ec == std::errc() && r.ptr == last;
}

// The locale can be imbued into other streams, and a stream can change its buffer, so the buffer
// is compared on each call.
XInputBuffer* XNumberGet::Direct(std::ios_base& io) const
{
    // num_get<char> is reached only through a basic_ios<char>, so the cast is sound.
    if (!m_Direct || static_cast<std::basic_ios<char>&>(io).rdbuf() != m_Direct)
        return nullptr;
    return m_Direct;
}

XNumberGet::iter_type XNumberGet::do_get(iter_type beg, iter_type end, std::ios_base& io,
                                         std::ios_base::iostate& err, long& v) const
{
    if (Decimal(io) && GetDirect(Direct(io), err, v, ScanInteger<long>))
        return iter_type(m_Direct);
    return std::num_get<char>::do_get(beg, end, io, err, v);
}

XNumberGet::iter_type XNumberGet::do_get(iter_type beg, iter_type end, std::ios_base& io,
                                         std::ios_base::iostate& err, unsigned int& v) const
{
    if (Decimal(io) && GetDirect(Direct(io), err, v, ScanInteger<unsigned int>))
        return iter_type(m_Direct);
    return std::num_get<char>::do_get(beg, end, io, err, v);
}

XNumberGet::iter_type XNumberGet::do_get(iter_type beg, iter_type end, std::ios_base& io,
                                         std::ios_base::iostate& err, float& v) const
{
    // No test of the base here: it affects integers, not reals.
    if (GetDirect(Direct(io), err, v, ScanReal<float>))
        return iter_type(m_Direct);
    return std::num_get<char>::do_get(beg, end, io, err, v);
}

XNumberGet::iter_type XNumberGet::do_get(iter_type beg, iter_type end, std::ios_base& io,
                                         std::ios_base::iostate& err, double& v) const
{
    if (GetDirect(Direct(io), err, v, ScanReal<double>))
        return iter_type(m_Direct);
    return std::num_get<char>::do_get(beg, end, io, err, v);
}

// The standard prints reals with "%.*g" at precision() (6 when negative) and integers with
// "%ld"/"%lu"; FormatNumber writes the same text. Anything that pads, shows a sign or a point,
// fixes the notation or changes the base stays with the standard facet.
XNumberPut::iter_type XNumberPut::do_put(iter_type s, std::ios_base& io, char fill, double v) const
{
    const std::ios_base::fmtflags special = std::ios_base::floatfield | std::ios_base::showpos |
                                            std::ios_base::showpoint | std::ios_base::uppercase;
    const std::streamsize precision = io.precision() < 0 ? 6 : io.precision();
    if (io.width() != 0 || (io.flags() & special) || precision > 100)
        return std::num_put<char>::do_put(s, io, fill, v);
    char text[160]; // 100 digits, sign, point and a four-digit exponent fit
    char* const end = FormatNumber::General(text, text + sizeof text, v, int(precision));
    // Nothing has reached s yet, so the standard facet can still print the whole number.
    if (!end)
        return std::num_put<char>::do_put(s, io, fill, v);
    return std::copy(text, end, s);
}

namespace
{
// An unset base counts as decimal here, unlike in Decimal, because output has no prefix to detect.
bool PlainInteger(const std::ios_base& io)
{
    const std::ios_base::fmtflags base = io.flags() & std::ios_base::basefield;
    return io.width() == 0 && !(io.flags() & std::ios_base::showpos) && base != std::ios_base::oct &&
           base != std::ios_base::hex;
}
} // namespace

XNumberPut::iter_type XNumberPut::do_put(iter_type s, std::ios_base& io, char fill, long v) const
{
    if (!PlainInteger(io))
        return std::num_put<char>::do_put(s, io, fill, v);
    // The longest values, such as -9223372036854775808, take 20 characters.
    char text[24];
    return std::copy(text, FormatNumber::Integer(text, v), s);
}

XNumberPut::iter_type XNumberPut::do_put(iter_type s, std::ios_base& io, char fill, unsigned long v) const
{
    if (!PlainInteger(io))
        return std::num_put<char>::do_put(s, io, fill, v);
    char text[24];
    return std::copy(text, FormatNumber::Integer(text, v), s);
}

std::locale FastNumberLocale(XInputBuffer* direct)
{
    return std::locale(std::locale(std::locale::classic(), new XNumberGet(direct)), new XNumberPut);
}

bool ClassicNumbers(const std::locale& loc)
{
    // A locale from FastNumberLocale is not equal to the classic one, so it is recognised by its
    // output facet.
    return loc == std::locale::classic() || std::has_facet<XNumberPut>(loc);
}

XInserter::XInserter(std::ostream& out) : m_Out(out)
{
    // A tie, unitbuf, a width, another base or notation, and other locales are the standard's.
    const std::ios_base::fmtflags special = std::ios_base::floatfield | std::ios_base::showpos |
                                            std::ios_base::showpoint | std::ios_base::uppercase |
                                            std::ios_base::unitbuf | std::ios_base::showbase;
    const std::ios_base::fmtflags base = out.flags() & std::ios_base::basefield;
    const std::streamsize precision = out.precision() < 0 ? 6 : out.precision();
    // Decided once, at construction: a format, tie or locale changed on the stream later is not
    // noticed, so such a change needs a new inserter.
    m_Direct = out.rdbuf() && !out.tie() && out.width() == 0 && !(out.flags() & special) && precision <= 100 &&
               base != std::ios_base::oct && base != std::ios_base::hex && ClassicNumbers(out.getloc());
    m_Precision = int(precision);
    if (m_Direct)
    {
        m_Line.reset(new char[kSize]);
        m_End = m_Line.get();
        m_Limit = m_End + kSize;
    }
}

XInserter& XInserter::Text(std::string_view text)
{
    if (!m_Direct)
        m_Out << text;
    else
    {
        // Sends earlier pieces out first, which keeps the order and leaves the whole line free for
        // the copy below. Text longer than the line goes straight to the stream buffer.
        Flush();
        if (text.size() <= kSize)
        {
            std::char_traits<char>::copy(m_End, text.data(), text.size());
            m_End += text.size();
        }
        else
            Put(text.data(), text.size());
    }
    return *this;
}

// What the sentry and the standard insertion do around the stream's sputn.
void XInserter::Put(const char* text, std::size_t n)
{
    if (!m_Out.good())
    {
        if (m_Out.bad())
            m_Out.setstate(std::ios_base::failbit);
        return;
    }
    // A short write sets badbit, which throws if the stream has exceptions enabled for it.
    if (m_Out.rdbuf()->sputn(text, std::streamsize(n)) != std::streamsize(n))
        m_Out.setstate(std::ios_base::badbit);
}

// The base gets no buffer at first, because m_Buffer is constructed only after it. That leaves
// badbit set until rdbuf installs the buffer and clears the state; after a failed open the stream
// stays without a buffer and unreadable.
XFastInput::XFastInput(const char* name, std::size_t chunk) : std::istream(nullptr), m_Buffer(chunk)
{
    imbue(FastNumberLocale(&m_Buffer));
    if (m_Buffer.Open(name))
        rdbuf(&m_Buffer);
    else
        setstate(std::ios_base::failbit);
    pword(ms_Slot) = &m_Buffer;
    // Registered after the imbue above, which would otherwise already count as a change of locale.
    register_callback(Forget, 0);
}

// Another locale may read numbers differently, and a copy of the format may land on a stream
// over another buffer: either ends reading in place.
void XFastInput::Forget(std::ios_base::event event, std::ios_base& io, int)
{
    // copyfmt copies the slot and this callback together, so the callback runs on the receiving
    // stream and clears the slot there.
    if (event == std::ios_base::imbue_event || event == std::ios_base::copyfmt_event)
        io.pword(ms_Slot) = nullptr;
}

