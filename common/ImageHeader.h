// The 16-bit header of one texture pack image, written by the exporter and read by the viewer
// as the same two bytes.
#pragma once
#include <cstddef>

// Stored as one little-endian 16-bit word; bit 0 is the least significant bit, so the first
// byte is m_WidthLog + 16 * m_HeightLog and the second m_PixelFormat.
struct ImageHeader
{
    unsigned short m_WidthLog : 4;    // width = 2^m_WidthLog
    unsigned short m_HeightLog : 4;   // height = 2^m_HeightLog
    unsigned short m_PixelFormat : 2; // bytes per pixel - 1: alpha, two bytes, RGB, RGBA
    unsigned short m_Reserved : 6;    // always 0

    ImageHeader() : m_WidthLog(0), m_HeightLog(0), m_PixelFormat(0), m_Reserved(0) {}

    size_t Width() const { return size_t(1) << m_WidthLog; }
    size_t Height() const { return size_t(1) << m_HeightLog; }
    size_t BytesPerPixel() const { return size_t(m_PixelFormat) + 1; }
    // At most 2^15 * 2^15 * 4 = 2^32: computed in size_t, it cannot wrap.
    size_t PixelBytes() const { return Width() * Height() * BytesPerPixel(); }
};

static_assert(sizeof(ImageHeader) == 2, "ImageHeader must occupy exactly the two bytes of the file");
