// The texture pack read whole, then uploaded as a run of consecutive texture names.
#include "scene/TextureFile.h"
#include <GL/gl.h>
#include <cerrno>
#include <cstring>
#include <string>

// Load turns a pack into m_Textures, one heap object per image, and TurnIntoTextures later hands
// their pixels to OpenGL. Inside the image loop an empty m_Problem means that all is well so far;
// the first text stored there stops the reading. Uploading dereferences every slot, so it must
// follow a load that succeeded.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the pack's headers are read straight into ImageHeader, a little-endian word");

XTextureFile::~XTextureFile()
{
    for (XTexture* texture : m_Textures)
        delete texture;
}

bool XTextureFile::Load(const char* packName)
{
    m_Damaged = m_Missing = false;
    m_Problem.clear();
    // Cleared so that an earlier call's error is not reported as this one's.
    errno = 0;
    FILE* file = std::fopen(packName, "rb");
    if (!file)
    {
        m_Missing = errno == ENOENT;
        m_Problem = std::strerror(errno ? errno : ENOENT);
        return false;
    }
    unsigned char count[2];
    const size_t got = std::fread(count, 1, 2, file);
    if (got < 2 && std::ferror(file))
    {
        m_Problem = std::strerror(errno ? errno : EIO); // a folder opens, then fails to read
        std::fclose(file);
        return false;
    }
    // Every failure from here on counts as damage; only the successful end clears the flag.
    m_Damaged = true;
    // Low byte first: bytes 2 and 1 give 2 + 256 = 258 images.
    const size_t images = size_t(count[0]) | size_t(count[1]) << 8;
    // With 10 bytes left, 10 / 3 admits 3 images; a count of 4 would need 12 and is refused before
    // any slot exists.
    const long left = got == 2 ? FileBytesLeft(file) : -1;
    if (got < 2)
        m_Problem = got == 0 ? "it is empty" : "it ends inside its image count";
    else if (left < 0)
        m_Problem = "it cannot be measured";
    // Each image needs its two header bytes and at least one pixel byte.
    else if (images > size_t(left) / 3)
        m_Problem = "its image count " + std::to_string(images) + " needs at least " + std::to_string(3 * images) +
                    " more bytes; the file holds " + std::to_string(left) + " more";
    else
    {
        // Slots start null, so the destructor can pass over those a failed load never reached.
        m_Textures.resize(images);
        for (size_t i = 0; i < images && m_Problem.empty(); ++i)
        {
            XTexture*& slot = m_Textures[i];
            // Measured before Read moves the position, for the failure text below.
            const long before = FileBytesLeft(file);
            slot = new XTexture;
            if (slot->Read(file))
                continue;
            // Read stops at the first of these, in this order.
            const std::string image = "image " + std::to_string(i + 1) + " of " + std::to_string(images);
            // With 20 bytes before the header, 18 remain for pixels, so a header announcing 27 is
            // reported as too long.
            const size_t bytes = slot->m_Header.PixelBytes();
            if (before < 2)
                m_Problem = image + " ends inside its header";
            else if (bytes > size_t(before - 2))
                m_Problem = image + " (" + std::to_string(slot->m_Header.Width()) + " x " +
                            std::to_string(slot->m_Header.Height()) + ", " +
                            std::to_string(slot->m_Header.BytesPerPixel()) + " bytes per pixel) needs " +
                            std::to_string(bytes) + " pixel bytes; the file holds " + std::to_string(before - 2) + " more";
            else
                m_Problem = image + "'s " + std::to_string(bytes) + " pixel bytes could not be read";
            delete slot;
            slot = nullptr;
        }
    }
    std::fclose(file);
    if (!m_Problem.empty())
        return false;
    m_Damaged = false;
    return true;
}

// Two-byte pixels upload as luminance and alpha, the only two-channel format of OpenGL 1.1.
static GLenum FormatOf(const ImageHeader& header)
{
    // Indexed by m_PixelFormat, which must be 0 to 3; entry i has i + 1 channels, so 2 selects
    // GL_RGB.
    static const GLenum formats[4] = {GL_ALPHA, GL_LUMINANCE_ALPHA, GL_RGB, GL_RGBA};
    return formats[header.m_PixelFormat];
}

bool XTextureFile::TurnIntoTextures(unsigned& first)
{
    const size_t n = m_Textures.size();
    if (n == 0)
        return false;
    std::vector<GLuint> names(n);
    glGenTextures(GLsizei(n), names.data());
    first = names[0];
    for (size_t i = 0; i < n; ++i)
    {
        const XTexture& t = *m_Textures[i];
        MakeGlTexture(unsigned(first + i), FormatOf(t.m_Header), t.m_Pixels, unsigned(t.m_Header.Width()),
                      unsigned(t.m_Header.Height()));
    }
    return true;
}

void MakeGlTexture(unsigned name, unsigned format, const unsigned char* pixels, unsigned width,
                   unsigned height)
{
    // At the default alignment of 4, a 9-byte row would be read as 12 bytes and the picture would
    // shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1); // the pack's rows have no padding
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The default minifying filter needs mipmaps; with level 0 alone the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // OpenGL copies the pixels during this call, so the pack may be destroyed afterwards.
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), GLsizei(width), GLsizei(height), 0, format,
                 GL_UNSIGNED_BYTE, pixels);
}
