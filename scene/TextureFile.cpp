// The texture pack read whole, then uploaded as a run of consecutive texture names.
#include "scene/TextureFile.h"
#include <GL/gl.h>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the pack's headers are read straight into ImageHeader, a little-endian word");

XTextureFile::~XTextureFile()
{
    for (XTexture* texture : m_Textures)
        delete texture;
}

bool XTextureFile::Load(const char* packName)
{
    FILE* file = std::fopen(packName, "rb");
    if (!file)
        return false;
    unsigned char count[2];
    bool ok = std::fread(count, 1, 2, file) == 2;
    const size_t images = size_t(count[0]) | size_t(count[1]) << 8;
    // Each image needs its two header bytes and at least one pixel byte.
    const long left = ok ? FileBytesLeft(file) : -1;
    ok = ok && left >= 0 && images <= size_t(left) / 3;
    if (ok)
    {
        m_Textures.resize(images);
        for (XTexture*& slot : m_Textures)
        {
            slot = new XTexture;
            if (!slot->Read(file))
            {
                delete slot;
                slot = nullptr;
                ok = false;
                break;
            }
        }
    }
    std::fclose(file);
    return ok;
}

// Two-byte pixels upload as luminance and alpha, the only two-channel format of OpenGL 1.1.
static GLenum FormatOf(const ImageHeader& header)
{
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
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1); // the pack's rows have no padding
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), GLsizei(width), GLsizei(height), 0, format,
                 GL_UNSIGNED_BYTE, pixels);
}
