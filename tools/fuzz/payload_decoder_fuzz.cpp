// The payload decoder on untrusted bytes: the input is taken as joined
// blocks and read with every value kind, driven by its first byte.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "store/varbuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte is the plan, so an empty input has nothing to drive the run.
    if (size < 1) return 0;
    const uint8_t plan = data[0];
    ++data;
    --size;
    CVarBuffer in(FALSE);
    if (plan & 1) {
        // Only whole blocks are passed on: 600 bytes give 2 blocks, and the last 88 bytes are left
        // out.
        const int blocks = static_cast<int>(size / 256);
        in.FromBlocks(data, blocks);
    } else {
        in.FromBytes(data, static_cast<int>(size));
    }
    // Stops once the buffer reports itself cut, and after 64 values in any case.
    for (int i = 0; i < 64 && !in.IsCut(); ++i) {
        // The sum is taken before the mask. With plan 6 the kinds run 3, 4, 5, 6, 7, 0: a date, a
        // stamp, three numbers, then a string.
        switch ((plan >> 1) + i & 7) {
        case 0: {
            CString text;
            in.SerializeString(text);
            break;
        }
        case 1: {
            Uni::StringArray list;
            in.SerializeStringArray(list);
            break;
        }
        case 2: {
            int flags[100];
            in.SerializeFlags(flags, 100);
            break;
        }
        case 3: {
            CDate date;
            in.SerializeDate(date);
            break;
        }
        case 4: {
            CTimeStamp stamp;
            in.SerializeStamp(stamp);
            break;
        }
        default: {
            DWORD v = 0;
            in.SerializeDWord(v);
            break;
        }
        }
        // Checked after each value, so the read position may not pass the buffer's size even for a
        // moment between reads.
        if (in.GetUsed() > CVarBuffer::kDataSize) __builtin_trap();
    }
    return 0;
}
