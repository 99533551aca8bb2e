// Fast standard streams for the scene file: a chunked input buffer, and number facets on
// <charconv>/fast_float that give the same values, stream states and bytes as the defaults.
#pragma once

#include <cstddef>
#include <fstream>
#include <istream>
#include <locale>
#include <ostream>
#include <streambuf>
#include <sys/types.h>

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

    // The get area, for the number facet's direct path.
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

// num_put<char> for double (floats arrive promoted), long and unsigned long, on std::to_chars:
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

// An istream over its own XInputBuffer, imbued with FastNumberLocale: the scene loader's stream.
class XFastInput : public std::istream
{
public:
    explicit XFastInput(const char* name, std::size_t chunk = 1 << 16);
    bool is_open() const { return m_Buffer.IsOpen(); }

private:
    XInputBuffer m_Buffer;
};

// Holds the output buffer; a base ahead of std::ofstream so that it outlives the final flush.
struct XOutputStorage
{
    explicit XOutputStorage(std::size_t size) : m_Storage(new char[size]), m_StorageSize(size) {}
    ~XOutputStorage() { delete[] m_Storage; }
    XOutputStorage(const XOutputStorage&) = delete;
    XOutputStorage& operator=(const XOutputStorage&) = delete;
    char* m_Storage;
    std::size_t m_StorageSize;
};

// A writer's std::ofstream with the classic number facets and a big buffer; still an ofstream,
// so every record goes through std::ostream as before.
class XFastOutput : private XOutputStorage, public std::ofstream
{
public:
    explicit XFastOutput(std::size_t buffer = 1 << 20);
    explicit XFastOutput(const char* name, std::size_t buffer = 1 << 20);
};
