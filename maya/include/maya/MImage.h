// An image in memory: 8-bit RGBA, rows without gaps, the bottom row first (Maya's UV origin
// is the image's lower left).
#pragma once
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>

struct XImagePixels;

class MImage
{
public:
    enum MPixelType
    {
        kUnknown = 0,
        kByte = 1, // the only type held
        kFloat = 2
    };

    MImage() = default;
    ~MImage();
    MImage(const MImage&) = delete;
    MImage& operator=(const MImage&) = delete;

    // Finds the file of a file texture node's fileTextureName (as written, beside the scene,
    // then by its base name in the scene's folder and the usual image folders) and decodes
    // it. Fails with one warning naming the node, the path and why: not found, empty file,
    // unknown format, damaged (and how).
    MStatus readFromTextureNode(const MObject& fileTexture, MPixelType type = kByte);
    MStatus readFromFile(const MString& pathName); // PNG, JPEG, TIFF and TX, EXR, TGA, BMP, PSD, GIF
    MStatus create(unsigned int width, unsigned int height, unsigned int channels = 4,
                   MPixelType type = kByte); // black, alpha 255
    MStatus getSize(unsigned int& width, unsigned int& height) const;
    // Resamples to the new size with a filter; preserveAspectRatio is not supported and fails.
    MStatus resize(int width, int height, bool preserveAspectRatio = true);
    unsigned char* pixels() const; // width * height * 4 bytes; null when empty
    void setPixels(unsigned char* pixels, unsigned int width, unsigned int height); // copies
    unsigned int depth() const { return 4; } // bytes per pixel
    MPixelType pixelType() const { return m_Pixels ? kByte : kUnknown; }
    void release();

private:
    void take(XImagePixels& pixels);

    unsigned char* m_Pixels = nullptr;
    unsigned int m_Width = 0;
    unsigned int m_Height = 0;
};
