#include "print/pdfpicture.h"

// The native build has no picture codecs of the platform: BMP only.
bool DecodeRasterPicture(const char*, const std::vector<uint8_t>& bytes, CPdfPicture& picture)
{
    return DecodeBmp(bytes, picture);
}
