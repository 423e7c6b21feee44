#pragma once
// Drawing a page of a CPdfReader onto a canvas of device pixels: the page's
// top-left corner at the canvas origin, y downwards, scale dpi / 72. The
// canvas is the device context in the win build and a recording in tests.

#include <string>

#include "print/pdfreader.h"

class CPdfCanvas {
public:
    virtual ~CPdfCanvas() = default;
    virtual void Line(double x1, double y1, double x2, double y2, COLORREF color, double width) = 0;
    virtual void FrameRect(double left, double top, double right, double bottom, COLORREF color, double width) = 0;
    virtual void FillRect(double left, double top, double right, double bottom, COLORREF color) = 0;
    // Helvetica (bold) of the given em size in pixels, the text's baseline
    // starting at (x, baseline).
    virtual void Text(double x, double baseline, const std::string& text, bool bold, double size, COLORREF color) = 0;
    virtual void Image(const CPdfImage& image, double left, double top, double right, double bottom) = 0;
};

// False when the page does not exist, its content is broken or the scale
// is not positive; nothing is drawn then.
bool RenderPdfPage(CPdfReader& reader, int page, double dpi, CPdfCanvas& canvas);
