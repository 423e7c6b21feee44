#pragma once
// Pictures and helpers shared by the PDF tests.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/common/scratch_dir.h"

namespace pdftest {

inline void PutLe(std::string& s, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// An uncompressed BMP, bottom-up: 8 bits with the palette given (RGB
// triples) or 24 bits; pixels row by row from the top (indices or RGB).
inline std::string MakeBmp(int width, int height, int bits, const std::vector<uint8_t>& palette,
                           const std::vector<uint8_t>& pixels)
{
    const int colors = static_cast<int>(palette.size() / 3);
    const int stride = ((width * bits + 31) / 32) * 4;
    const uint32_t offset = 54 + 4 * colors;
    std::string s = "BM";
    PutLe(s, offset + stride * height, 4);
    PutLe(s, 0, 4);
    PutLe(s, offset, 4);
    PutLe(s, 40, 4);
    PutLe(s, static_cast<uint32_t>(width), 4);
    PutLe(s, static_cast<uint32_t>(height), 4);
    PutLe(s, 1, 2);
    PutLe(s, static_cast<uint32_t>(bits), 2);
    PutLe(s, 0, 4);
    PutLe(s, static_cast<uint32_t>(stride * height), 4);
    PutLe(s, 2835, 4);
    PutLe(s, 2835, 4);
    PutLe(s, static_cast<uint32_t>(colors), 4);
    PutLe(s, 0, 4);
    for (int c = 0; c < colors; ++c) {
        s += static_cast<char>(palette[c * 3 + 2]);
        s += static_cast<char>(palette[c * 3 + 1]);
        s += static_cast<char>(palette[c * 3]);
        s += '\0';
    }
    const int perPixel = bits / 8;
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            if (perPixel == 1) {
                row += static_cast<char>(pixels[y * width + x]);
            } else {
                const uint8_t* p = &pixels[(y * width + x) * 3];
                row += static_cast<char>(p[2]);
                row += static_cast<char>(p[1]);
                row += static_cast<char>(p[0]);
            }
        }
        row.resize(static_cast<size_t>(stride), '\0');
        s += row;
    }
    return s;
}

// A 4-colour palette picture 4 x 2: red, green / blue, white quarters.
inline std::string PaletteBmp()
{
    return MakeBmp(4, 2, 8, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}, {0, 0, 1, 1, 2, 2, 3, 3});
}

// An RGB picture 2 x 2.
inline std::string RgbBmp()
{
    return MakeBmp(2, 2, 24, {}, {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30});
}

// The test JPEG photo of the source tree (40 x 30, colour).
inline std::string PhotoPath()
{
    const char* source = std::getenv("TABULO_SOURCE");
    return std::string(source ? source : "../../..") + "/tests/print/data/photo.jpg";
}

inline std::string Count(const std::string& haystack, const std::string& needle, int* count)
{
    *count = 0;
    for (size_t pos = haystack.find(needle); pos != std::string::npos; pos = haystack.find(needle, pos + 1))
        ++*count;
    return needle;
}

}  // namespace pdftest

namespace pdftest {

// ASCII85 decoding, for reading content streams back.
inline std::string Ascii85Decode(const std::string& text)
{
    std::string out;
    uint32_t value = 0;
    int n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '~')
            break;
        if (c == 'z' && n == 0) {
            out.append(4, '\0');
            continue;
        }
        value = value * 85 + static_cast<uint32_t>(c - '!');
        if (++n == 5) {
            for (int k = 3; k >= 0; --k)
                out += static_cast<char>((value >> (8 * k)) & 0xFF);
            value = 0;
            n = 0;
        }
    }
    if (n > 0) {
        for (int k = n; k < 5; ++k)
            value = value * 85 + 84;
        for (int k = 0; k < n - 1; ++k)
            out += static_cast<char>((value >> (8 * (3 - k))) & 0xFF);
    }
    return out;
}

// The decoded content of the page object's content stream number object.
inline std::string StreamOf(const std::string& pdf, int object)
{
    const std::string head = std::to_string(object) + " 0 obj\r\n";
    size_t pos = pdf.find("\r\n" + head);
    if (pos == std::string::npos)
        return "<no object>";
    pos = pdf.find("stream\r\n", pos);
    const size_t end = pdf.find("endstream", pos);
    return Ascii85Decode(pdf.substr(pos + 8, end - pos - 8));
}

}  // namespace pdftest
