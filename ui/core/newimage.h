#pragma once
// Pictures and image lists of the kit: CNewImage (a decoded picture file),
// CNewImageList (24-bit image lists with the magenta mask, grow step 1,
// made from recoloured strips) and the free helpers DrawPhotoFrame and
// SaveImageThumbnail.

#include "fw/image.h"
#include "fw/imagelist.h"
#include "ui/core/bitmapx.h"

class CNewImage : public CImage {
public:
    ~CNewImage() override = default;

    // Centred in the rectangle, aspect kept; the drawn size, (0, 0) when it
    // would not be more than 2 pixels in either direction.
    CSize DrawFitted(CSize& out, CDC* dc, COLORREF background, int, int, int, int left, int top, int right, int bottom);
    void Draw(CDC* dc, int, int, int, int x, int y, int = 0, int = 0);
    void DrawStretched(CDC* dc, COLORREF background, int left, int top, int right, int bottom);
    // Shrinks the file's picture into the maximum size (never enlarges) on
    // white, keeping its bits per pixel.
    bool LoadThumbnail(LPCSTR file, int maxWidth, int maxHeight);
    // The same size (ThumbnailSize, ui/core/imagegeom.h), the picture
    // stretched into it with COLORONCOLOR: pixels are kept, not blended.
    bool LoadScaled(LPCSTR file, int maxWidth, int maxHeight);
};

class CNewImageList : public CImageList {
public:
    ~CNewImageList() override = default;

    bool CreateColored(UINT bitmapId, COLORREF forBlack, COLORREF forWhite, int size);
    bool CreateThemed(UINT bitmapId, COLORREF background, int size);
    CSize GetImageSize() const;
    void DrawOnBackground(CDC* dc, int index, int ignored, COLORREF background, int size, int x, int y);
    int DrawRepeated(CDC* dc, int index, UINT style, int count, int x, int y);
};

void DrawPhotoFrame(CDC* dc, int left, int top, int right, int bottom);
bool SaveImageThumbnail(LPCSTR sourceFile, LPCSTR targetFile, int maxWidth, int maxHeight);
// LoadScaled, then saved in the format of the target's extension.
bool SaveScaledImage(LPCSTR sourceFile, LPCSTR targetFile, int maxWidth, int maxHeight);
