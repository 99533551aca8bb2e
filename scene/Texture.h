// One image of the texture pack in memory, between reading it and uploading it.
#pragma once
#include <cstdio>
#include "common/ImageHeader.h"

class XTexture
{
  public:
    XTexture() = default;
    ~XTexture();
    XTexture(const XTexture&) = delete;
    XTexture& operator=(const XTexture&) = delete;

    // Reads a header and its pixel bytes; false when the file ends first. A header announcing
    // more bytes than the file still holds fails before anything is allocated.
    bool Read(FILE* file);

    ImageHeader m_Header;
    unsigned char* m_Pixels = nullptr; // exactly as stored; owned
};

// Bytes from the read position to the end of the file; -1 when the file cannot seek.
long FileBytesLeft(FILE* file);
