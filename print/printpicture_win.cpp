/*
 * Loads a picture file for printing, giving null when loading fails.
 */
#include "print/printdoc.h"

#include "fw/image.h"

std::shared_ptr<CImage> LoadPrintPicture(const char* fileName)
{
    auto picture = std::make_shared<CImage>();
    if (FAILED(picture->Load(fileName)))
        return nullptr;
    return picture;
}
