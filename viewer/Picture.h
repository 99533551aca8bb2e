// An 8-bit RGB picture, top row first, as PNG files hold it; written, read and compared.
#pragma once
#include <string>
#include <vector>

struct XPicture
{
    int m_Width = 0;
    int m_Height = 0;
    std::vector<unsigned char> m_Rgb; // m_Width * m_Height * 3 bytes, top row first
};

// Bottom-row-first RGBA, as OpenGL reads it, to a picture; alpha is dropped because a window
// without alpha bits and an offscreen RGBA buffer disagree on it.
XPicture PictureFromGl(const unsigned char* rgba, int width, int height);

bool WritePng(const char* name, const XPicture& picture); // false when any write or the close fails
bool ReadPng(const char* name, XPicture& picture);        // any PNG stb reads, turned into RGB

// Mean of |a - b| over every channel of every pixel; the pictures must be the same size.
double MeanAbsoluteDifference(const XPicture& a, const XPicture& b);
