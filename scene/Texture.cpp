// Reading one pack image: its header, then exactly the pixel bytes the header announces.
#include "scene/Texture.h"
#include <new>

// Takes one image from the file's current position into an owned buffer, testing the announced
// size against what remains before allocating. Reads advance the file, so successive objects take
// successive images.
XTexture::~XTexture()
{
    delete[] m_Pixels;
}

long FileBytesLeft(FILE* file)
{
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    const long end = std::ftell(file);
    // The position must be restored, because Read fetches the pixels from it next.
    if (std::fseek(file, here, SEEK_SET) != 0 || end < here)
        return -1;
    return end - here;
}

bool XTexture::Read(FILE* file)
{
    if (std::fread(&m_Header, sizeof m_Header, 1, file) != 1)
        return false;
    const size_t bytes = m_Header.PixelBytes();
    const long left = FileBytesLeft(file);
    if (left < 0 || bytes > size_t(left))
        return false;
    m_Pixels = new (std::nothrow) unsigned char[bytes];
    if (!m_Pixels)
        return false;
    // After a short read the buffer stays with the object until its destructor.
    return std::fread(m_Pixels, 1, bytes, file) == bytes;
}
