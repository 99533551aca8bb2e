// Decoding of texture files into 8-bit RGBA with the bottom row first: one decoder per family
// of formats, each made for files from anywhere, behind one entry point that MImage uses.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

struct XImagePixels
{
    std::unique_ptr<unsigned char[]> m_Data; // m_Width * m_Height * 4 bytes, bottom row first
    unsigned int m_Width = 0;
    unsigned int m_Height = 0;
};

enum class XImageFault
{
    kNone,
    kEmpty,         // a file of no bytes
    kUnknownFormat, // no decoder takes it
    kDamaged        // a decoder took it and failed; the detail says why
};

// Decodes a whole file held in memory. On failure out stays empty and detail holds one line
// for a damaged file.
XImageFault DecodeImage(const unsigned char* bytes, size_t size, XImagePixels& out, std::string& detail);

// What each decoder shares: the file's bytes, the bound on what it may describe, and where the
// pixels go. A decoder returns false with a detail and leaves out empty.
struct XImageInput
{
    const unsigned char* m_Bytes;
    size_t m_Size;
};

// A header may claim any size, and a decoder allocates what it claims before it finds the data
// missing. No format read here expands more than 16384 to 1 (GIF's LZW reaches about 11000),
// so a side pair is refused when bytesPerPixel * width * height passes that much of the file,
// with 16 MiB to spare for small files. Sets detail when it refuses.
bool FitsFile(const XImageInput& in, double width, double height, double bytesPerPixel, std::string& detail);
// Allocates an image of a size FitsFile accepted; false (and a detail) when memory runs out.
bool AllocatePixels(XImagePixels& out, unsigned int width, unsigned int height, std::string& detail);

bool DecodePng(const XImageInput& in, XImagePixels& out, std::string& detail);
bool DecodeJpeg(const XImageInput& in, XImagePixels& out, std::string& detail);
bool DecodeTiff(const XImageInput& in, XImagePixels& out, std::string& detail);
bool DecodeExr(const XImageInput& in, XImagePixels& out, std::string& detail);
bool DecodePsd(const XImageInput& in, XImagePixels& out, std::string& detail);
// TGA, BMP and GIF through stb_image.
bool DecodeStb(const XImageInput& in, XImagePixels& out, std::string& detail);
bool IsStbImage(const XImageInput& in);
