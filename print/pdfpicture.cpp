/*
 * Reads picture files into the form the PDF writer embeds. LoadPdfPicture reads the whole file and
 * chooses by its first bytes: a JPEG keeps its bytes, and ParseJpegHeader only finds size and
 * colour space; anything else goes to DecodeRasterPicture, which in turn relies on DecodeBmp here.
 * Both parsers compare lengths and offsets with the buffer size before they read what these point
 * at.
 */
#include "print/pdfpicture.h"

#include "fw/file.h"

namespace {

// JPEG stores its numbers high byte first, BMP low byte first: 01 2C is 300 here, while Le16 needs
// 2C 01.
unsigned Be16(const uint8_t* p) { return (unsigned(p[0]) << 8) | p[1]; }
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
unsigned Le16(const uint8_t* p) { return unsigned(p[0]) | unsigned(p[1]) << 8; }

bool IsFrameMarker(uint8_t m)
{
    // SOF0..SOF15 without DHT (C4), JPG (C8) and DAC (CC).
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

}  // namespace

bool IsJpeg(const uint8_t* bytes, size_t size)
{
    // The size is tested first, so the pointer is not touched for an empty file.
    return size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// Walks from segment to segment until a frame header turns up. The picture is changed only when
// that frame is accepted.
bool ParseJpegHeader(const uint8_t* bytes, size_t size, CPdfPicture& picture)
{
    if (!IsJpeg(bytes, size))
        return false;
    size_t pos = 2;
    while (pos + 4 <= size) {
        if (bytes[pos] != 0xFF)
            return false;
        const uint8_t marker = bytes[pos + 1];
        if (marker == 0xFF) {  // fill byte
            ++pos;
            continue;
        }
        // These markers stand alone with no length field, so only their two bytes are skipped.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            pos += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA)  // end or scan before any frame
            return false;
        const size_t length = Be16(bytes + pos + 2);
        // The length counts its own two bytes but not the marker, so less than 2 is broken and the
        // segment ends at pos + 2 + length.
        if (length < 2 || pos + 2 + length > size)
            return false;
        if (IsFrameMarker(marker)) {
            // Eight bytes cover the length (2), sample precision (1), height (2), width (2) and
            // component count (1) read below.
            if (length < 8)
                return false;
            const uint8_t* frame = bytes + pos + 4;
            const int height = static_cast<int>(Be16(frame + 1));
            const int width = static_cast<int>(Be16(frame + 3));
            const int components = frame[5];
            if (width < 1 || height < 1 || frame[0] != 8)
                return false;
            switch (components) {
            case 1: picture.colorSpace = "/DeviceGray"; break;
            case 3: picture.colorSpace = "/DeviceRGB"; break;
            case 4: picture.colorSpace = "/DeviceCMYK"; break;
            default: return false;
            }
            picture.width = width;
            picture.height = height;
            return true;
        }
        // A segment at 2 with length 16 leads on to position 20.
        pos += 2 + length;
    }
    return false;
}

bool ReadWholeFile(const char* fileName, std::vector<uint8_t>& bytes)
{
    // Other programs may read the file meanwhile but not write to it, so the length taken below
    // stays true.
    CFile file;
    if (!file.Open(fileName, CFile::modeRead | CFile::shareDenyWrite))
        return false;
    // CFile reports read errors by exceptions and resize can run out of memory; both end as a
    // plain false.
    try {
        const ULONGLONG length = file.GetLength();
        if (length > 0x7FFFFFFF)
            return false;
        bytes.resize(static_cast<size_t>(length));
        size_t done = 0;
        while (done < bytes.size()) {
            const UINT chunk = static_cast<UINT>(std::min<size_t>(bytes.size() - done, 1 << 20));
            const UINT got = file.Read(bytes.data() + done, chunk);
            // Nothing read before the expected end would repeat forever, so it counts as a
            // failure.
            if (got == 0)
                return false;
            done += got;
        }
    } catch (...) {
        return false;
    }
    return true;
}

// BMP: BITMAPFILEHEADER (14 bytes: "BM", size, reserved, pixel offset at 10)
// then BITMAPINFOHEADER (width at 18, height at 22 - negative: top-down -,
// planes 26, bits 28, compression 30, colours used 46, header size at 14),
// the colour table (BGRx quads) and rows padded to 4 bytes.
bool DecodeBmp(const std::vector<uint8_t>& bytes, CPdfPicture& picture)
{
    const uint8_t* b = bytes.data();
    // 54 bytes are both headers together (14 + 40), so the fixed fields below can be read without
    // further checks.
    if (bytes.size() < 54 || b[0] != 'B' || b[1] != 'M')
        return false;
    const uint32_t offset = Le32(b + 10);
    const uint32_t headerSize = Le32(b + 14);
    const int32_t width = static_cast<int32_t>(Le32(b + 18));
    const int32_t rawHeight = static_cast<int32_t>(Le32(b + 22));
    const unsigned bits = Le16(b + 28);
    const uint32_t compression = Le32(b + 30);
    uint32_t used = Le32(b + 46);
    // The bounds on rawHeight come before its sign is turned, which the lowest int32_t would not
    // survive.
    if (headerSize < 40 || width < 1 || width > 65535 || rawHeight == 0 || rawHeight < -65535 || rawHeight > 65535)
        return false;
    if (compression != 0 && !(compression == 3 && bits == 32))
        return false;
    const bool topDown = rawHeight < 0;
    const int height = topDown ? -rawHeight : rawHeight;
    // Rows are padded to 32 bits: 5 pixels of 24 bits are 120 bits, so 4 words or 16 bytes. The
    // 64-bit type keeps stride times height from overflowing.
    const uint64_t stride = ((uint64_t(width) * bits + 31) / 32) * 4;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return false;
    // The offset is tested first because the subtraction would wrap around if it lay beyond the
    // end.
    if (offset > bytes.size() || stride * uint64_t(height) > bytes.size() - offset)
        return false;

    picture = CPdfPicture();
    picture.width = width;
    picture.height = height;
    if (bits <= 8) {
        const uint32_t maxColors = 1u << bits;
        // Zero means a full table, 256 colours at 8 bits; a larger count than the bits can address
        // is cut to the same.
        if (used == 0 || used > maxColors)
            used = maxColors;
        const uint64_t tableStart = 14ull + headerSize;
        // The colour table has to end before the pixels begin.
        if (tableStart + uint64_t(used) * 4 > offset)
            return false;
        picture.paletteCount = static_cast<int>(used);
        for (uint32_t i = 0; i < used; ++i) {
            const uint8_t* q = b + tableStart + i * 4;
            picture.palette.push_back(q[2]);
            picture.palette.push_back(q[1]);
            picture.palette.push_back(q[0]);
        }
        picture.data.reserve(size_t(width) * size_t(height));
    } else {
        picture.data.reserve(size_t(width) * size_t(height) * 3);
    }
    for (int y = 0; y < height; ++y) {
        // Bottom-up files store the last row first: with a height of 3, y = 0 reads row 2.
        const int row = topDown ? y : height - 1 - y;
        const uint8_t* p = b + offset + stride * uint64_t(row);
        for (int x = 0; x < width; ++x) {
            if (bits <= 8) {
                const unsigned bitPos = unsigned(x) * bits;
                const unsigned byte = p[bitPos / 8];
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12,
                // so byte 1 with a shift of 0.
                const unsigned shift = 8 - bits - bitPos % 8;
                unsigned index = (byte >> shift) & ((1u << bits) - 1);
                // An index without a colour becomes 0, so the data never points past the palette.
                if (index >= used)
                    index = 0;
                picture.data.push_back(static_cast<uint8_t>(index));
            } else {
                const uint8_t* px = p + size_t(x) * (bits / 8);
                picture.data.push_back(px[2]);
                picture.data.push_back(px[1]);
                picture.data.push_back(px[0]);
            }
        }
    }
    return true;
}

bool LoadPdfPicture(const char* fileName, CPdfPicture& picture)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(fileName, bytes))
        return false;
    if (IsJpeg(bytes.data(), bytes.size())) {
        picture = CPdfPicture();
        if (!ParseJpegHeader(bytes.data(), bytes.size(), picture))
            return false;
        picture.jpeg = true;
        // Moved only after the header has been read, since bytes is empty from here on.
        picture.data = std::move(bytes);
        return true;
    }
    return DecodeRasterPicture(fileName, bytes, picture);
}
