// The texture pack: reading it whole into memory and turning its images into OpenGL textures.
#pragma once
#include <cstddef>
#include <string>
#include <vector>
#include "scene/Texture.h"

class XTextureFile
{
  public:
    XTextureFile() = default;
    ~XTextureFile();
    XTextureFile(const XTextureFile&) = delete;
    XTextureFile& operator=(const XTextureFile&) = delete;

    // True when the count and every image were read. Needs no OpenGL. Otherwise m_Problem
    // says why: the system's reason when the file could not be opened or read, or, when it
    // was read and is damaged (m_Damaged), the first fault found.
    bool Load(const char* packName);
    // Uploads image i under first + i; false, with no OpenGL call, when the pack holds no image.
    bool TurnIntoTextures(unsigned& first);
    size_t Count() const { return m_Textures.size(); }

    std::vector<XTexture*> m_Textures; // file order; owned; a slot is null only after a failed load
    bool m_Missing = false; // no file of that name
    bool m_Damaged = false;
    std::string m_Problem;
};

// Uploads one image as texture object `name`, level 0 only, repeating, linear filters; the
// texture stays bound.
void MakeGlTexture(unsigned name, unsigned format, const unsigned char* pixels, unsigned width,
                   unsigned height);
