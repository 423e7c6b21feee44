// The PDF reader on untrusted bytes: loading, every page's operations and
// the pictures they name stay inside the file and inside their bounds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "print/pdfreader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPdfReader reader;
    if (!reader.Load(data, size))
        return 0;
    for (int page = 1; page <= reader.GetPageCount(); ++page) {
        double w = 0, h = 0;
        if (!reader.GetPageSize(page, w, h) || w < 1 || h < 1)
            __builtin_trap();
        const std::vector<CPdfOp>* ops = nullptr;
        if (!reader.GetPageOps(page, ops))
            continue;
        for (const CPdfOp& op : *ops) {
            if (op.kind != CPdfOp::IMAGE)
                continue;
            const CPdfImage* image = reader.GetImage(op.image);
            if (!image || (!image->jpeg && image->data.size() != size_t(image->width) * image->height * 3))
                __builtin_trap();
        }
    }
    for (const CPdfOutlineEntry& entry : reader.GetOutlines()) {
        if (entry.page < 0 || entry.page > reader.GetPageCount())
            __builtin_trap();
    }
    return 0;
}
