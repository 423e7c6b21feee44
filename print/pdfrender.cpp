/*
 * Replays the operations the reader took from one page onto a canvas, in their order, turning
 * points measured up from the page's bottom into pixels measured down from its top.
 */
#include "print/pdfrender.h"

#include <cmath>

bool RenderPdfPage(CPdfReader& reader, int page, double dpi, CPdfCanvas& canvas)
{
    double width = 0, height = 0;
    const std::vector<CPdfOp>* ops = nullptr;
    if (!(dpi > 0) || !std::isfinite(dpi) || !reader.GetPageSize(page, width, height) || !reader.GetPageOps(page, ops))
        return false;
    const double scale = dpi / 72.0;
    auto x = [&](double v) { return v * scale; };
    // Flipped about the page height: at 144 dpi the scale is 2, so y = 800 on an 842 point page
    // gives (842 - 800) * 2 = 84 pixels.
    auto y = [&](double v) { return (height - v) * scale; };
    for (const CPdfOp& op : *ops) {
        switch (op.kind) {
        case CPdfOp::LINE:
            canvas.Line(x(op.x1), y(op.y1), x(op.x2), y(op.y2), op.color, op.lineWidth * scale);
            break;
        case CPdfOp::STROKE_RECT:
            // After the flip the upper edge y2 has the smaller pixel value, so it goes in as the
            // top.
            canvas.FrameRect(x(op.x1), y(op.y2), x(op.x2), y(op.y1), op.color, op.lineWidth * scale);
            break;
        case CPdfOp::FILL_RECT:
            canvas.FillRect(x(op.x1), y(op.y2), x(op.x2), y(op.y1), op.color);
            break;
        case CPdfOp::TEXT:
            canvas.Text(x(op.x1), y(op.y1), op.text, op.bold, op.size * scale, op.color);
            break;
        case CPdfOp::IMAGE:
            if (const CPdfImage* image = reader.GetImage(op.image))
                canvas.Image(*image, x(op.x1), y(op.y2), x(op.x2), y(op.y1));
            break;
        }
    }
    return true;
}
