/*
 * Decodes pictures other than JPEG for the Windows build. DecodeBmp gets the first try on the
 * bytes in memory; what it refuses is loaded again by name through CImage and copied out as
 * palette indices or RGB triples, rows from the top.
 */
#include "print/pdfpicture.h"

#include "fw/image.h"

// Every format GDI+ reads; palette pictures keep their indices. BMP files
// are read directly: their palette keeps its real number of colours.
bool DecodeRasterPicture(const char* fileName, const std::vector<uint8_t>& bytes, CPdfPicture& picture)
{
    if (DecodeBmp(bytes, picture))
        return true;
    CImage image;
    if (FAILED(image.Load(fileName)) || image.IsNull())
        return false;
    // DecodeBmp may have filled in part of the picture before it gave up, so it starts afresh.
    picture = CPdfPicture();
    picture.width = image.GetWidth();
    picture.height = image.GetHeight();
    if (picture.width < 1 || picture.height < 1)
        return false;
    const int bits = image.GetBPP();
    if (image.IsIndexed()) {
        // The size of the whole table, not the number of colours in use.
        const int count = image.GetMaxColorTableEntries();
        std::vector<RGBQUAD> table(static_cast<size_t>(count));
        image.GetColorTable(0, static_cast<UINT>(count), table.data());
        picture.paletteCount = count;
        for (const RGBQUAD& q : table) {
            picture.palette.push_back(q.rgbRed);
            picture.palette.push_back(q.rgbGreen);
            picture.palette.push_back(q.rgbBlue);
        }
        picture.data.reserve(size_t(picture.width) * size_t(picture.height));
        for (int y = 0; y < picture.height; ++y) {
            // The address is asked for row by row, so it does not matter whether CImage holds the
            // rows top-down or bottom-up.
            const uint8_t* row = static_cast<const uint8_t*>(image.GetPixelAddress(0, y));
            for (int x = 0; x < picture.width; ++x) {
                const unsigned bitPos = unsigned(x) * unsigned(bits);
                // The first pixel is in the highest bits: at 1 bit, x = 10 is byte 1 with a shift
                // of 5.
                const unsigned shift = 8 - unsigned(bits) - bitPos % 8;
                picture.data.push_back(static_cast<uint8_t>((row[bitPos / 8] >> shift) & ((1u << bits) - 1)));
            }
        }
        return true;
    }
    picture.data.reserve(size_t(picture.width) * size_t(picture.height) * 3);
    for (int y = 0; y < picture.height; ++y) {
        if (bits == 24 || bits == 32) {
            const uint8_t* row = static_cast<const uint8_t*>(image.GetPixelAddress(0, y));
            for (int x = 0; x < picture.width; ++x) {
                const uint8_t* px = row + size_t(x) * size_t(bits / 8);
                // Memory order is blue, green, red; a fourth byte at 32 bits is passed over.
                picture.data.push_back(px[2]);
                picture.data.push_back(px[1]);
                picture.data.push_back(px[0]);
            }
            continue;
        }
        for (int x = 0; x < picture.width; ++x) {
            // Other depths, such as 16 bits, have no whole byte per channel, so GetPixel converts
            // them one pixel at a time.
            const COLORREF c = image.GetPixel(x, y);
            picture.data.push_back(GetRValue(c));
            picture.data.push_back(GetGValue(c));
            picture.data.push_back(GetBValue(c));
        }
    }
    return true;
}
