// Token helpers shared by the scene file's readers: skipping a label or name as a whole token
// without storing it, and measuring how much input a record could still hold.
#pragma once
#include <istream>
#include "common/FastStream.h"

// Skips one white-space separated token of any length; fails like a failed extraction when
// the input holds no further token.
inline std::istream& SkipToken(std::istream& in)
{
    // On the fast stream, a token that lies whole in the buffer is passed over in place.
    if (XInputBuffer* buffer = XFastInput::Direct(in))
    {
        const char* p = buffer->Next();
        const char* const end = buffer->End();
        while (p != end && FastScan::Space(*p))
            ++p;
        const char* q = p;
        while (q != end && !FastScan::Space(*q))
            ++q;
        if (q != end && q != p)
        {
            buffer->Skip(q - buffer->Next());
            return in;
        }
    }
    const std::istream::sentry ok(in); // skips leading white space
    if (!ok)
        return in;
    std::streambuf* buf = in.rdbuf();
    for (int c = buf->sgetc();; c = buf->snextc())
    {
        if (c == std::char_traits<char>::eof())
        {
            in.setstate(std::ios::eofbit);
            break;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')
            break;
    }
    return in;
}

// Bytes between the read position and the end of the input; 0 when the stream cannot seek,
// so that an unmeasurable input never justifies a large allocation.
inline std::streamoff BytesLeft(std::istream& in)
{
    std::streambuf* buf = in.rdbuf();
    const std::streamoff here = buf->pubseekoff(0, std::ios::cur, std::ios::in);
    if (here < 0)
        return 0;
    const std::streamoff end = buf->pubseekoff(0, std::ios::end, std::ios::in);
    buf->pubseekpos(here, std::ios::in);
    return end > here ? end - here : 0;
}

// Marks the record being read as malformed.
inline std::istream& Refuse(std::istream& in)
{
    in.setstate(std::ios::failbit);
    return in;
}
