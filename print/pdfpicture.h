#pragma once
// Pictures as the PDF writer embeds them: JPEG files are taken as they are
// (recognised by their first bytes, size and colour space read from the
// frame header), other files are decoded to one palette index or one RGB
// triple per pixel, rows from the top.

#include <cstdint>
#include <string>
#include <vector>

#include "fw/cstring.h"

struct CPdfPicture {
    int width = 0;
    int height = 0;
    // JPEG: the file's bytes; "/DeviceGray", "/DeviceRGB" or "/DeviceCMYK".
    bool jpeg = false;
    std::string colorSpace;
    // Palette pictures: one index per pixel and paletteCount RGB triples.
    int paletteCount = 0;
    std::vector<uint8_t> palette;
    // The stream data: JPEG bytes, indices or RGB triples.
    std::vector<uint8_t> data;

    bool HasPalette() const { return paletteCount > 0; }
};

// Reads the size and colour space of JPEG bytes from their frame header;
// false when the bytes are not a JPEG or its header is broken.
bool ParseJpegHeader(const uint8_t* bytes, size_t size, CPdfPicture& picture);
bool IsJpeg(const uint8_t* bytes, size_t size);

// Loads a picture file; false when it cannot be read or decoded.
bool LoadPdfPicture(const char* fileName, CPdfPicture& picture);
// The decoder for pictures that are not JPEG (GDI+ in the win build, BMP
// natively).
bool DecodeRasterPicture(const char* fileName, const std::vector<uint8_t>& bytes, CPdfPicture& picture);
// Reads a whole file; false when it cannot be read.
bool ReadWholeFile(const char* fileName, std::vector<uint8_t>& bytes);
// Decodes an uncompressed BMP of 1, 4, 8 (palette), 24 or 32 bits per pixel.
bool DecodeBmp(const std::vector<uint8_t>& bytes, CPdfPicture& picture);
