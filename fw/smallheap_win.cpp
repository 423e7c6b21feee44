#include "fw/smallheap.h"

#include <windows.h>

#include <atomic>

namespace {

const size_t kSpan = 64 * 1024;
const size_t kRange = (size_t)1 << 30;
const size_t kSpanCount = kRange / kSpan;
const int kClassCount = 24;
const size_t kLargest = 1024;

struct FreeBlock {
    FreeBlock* next;
};

// Held for a few instructions: a spin, yielding the processor after a
// while. (Wine's slim reader/writer locks cost more than the heap call.)
class CSpinLock {
public:
    void Lock()
    {
        for (int spins = 0; m_held.exchange(true, std::memory_order_acquire); ++spins) {
            while (m_held.load(std::memory_order_relaxed)) {
                if (++spins > 64)
                    ::SwitchToThread();
                else
                    YieldProcessor();
            }
        }
    }
    void Unlock() { m_held.store(false, std::memory_order_release); }

private:
    std::atomic<bool> m_held{false};
};

struct SizeClass {
    CSpinLock lock;
    FreeBlock* free;
    char* next;
    char* end;
};

// Constant-initialised: usable before any constructor ran, as operator new
// is.
SizeClass g_classes[kClassCount];
// The class + 1 of each span handed out, 0 for one not yet used.
unsigned char g_spanClass[kSpanCount];
std::atomic<char*> g_range{nullptr};
CSpinLock g_rangeLock;
size_t g_spansUsed = 0;
bool g_rangeFailed = false;

// 16 to 256 in steps of 16, then 64 to 512, then 128 to 1024.
int ClassOf(size_t size)
{
    if (size <= 256)
        return size == 0 ? 0 : (int)((size - 1) / 16);
    if (size <= 512)
        return 16 + (int)((size - 257) / 64);
    return 20 + (int)((size - 513) / 128);
}

size_t SizeOf(int cls)
{
    if (cls < 16)
        return (size_t)(cls + 1) * 16;
    if (cls < 20)
        return 256 + (size_t)(cls - 15) * 64;
    return 512 + (size_t)(cls - 19) * 128;
}

// A committed span for class cls; null when none can be had.
char* NewSpan(int cls)
{
    g_rangeLock.Lock();
    char* range = g_range.load(std::memory_order_relaxed);
    if (!range && !g_rangeFailed) {
        range = static_cast<char*>(::VirtualAlloc(nullptr, kRange, MEM_RESERVE, PAGE_READWRITE));
        g_rangeFailed = range == nullptr;
        g_range.store(range, std::memory_order_release);
    }
    char* span = nullptr;
    if (range && g_spansUsed < kSpanCount) {
        span = range + g_spansUsed * kSpan;
        if (::VirtualAlloc(span, kSpan, MEM_COMMIT, PAGE_READWRITE)) {
            g_spanClass[g_spansUsed] = (unsigned char)(cls + 1);
            ++g_spansUsed;
        } else {
            span = nullptr;
        }
    }
    g_rangeLock.Unlock();
    return span;
}

// The span index of block, or -1 when it is not in the range.
long long SpanOf(const void* block)
{
    const char* range = g_range.load(std::memory_order_acquire);
    const char* p = static_cast<const char*>(block);
    if (!range || p < range || p >= range + kRange)
        return -1;
    return (long long)((size_t)(p - range) / kSpan);
}

}  // namespace

void* FwSmallHeapAlloc(size_t size)
{
    if (size > kLargest)
        return nullptr;
    const int cls = ClassOf(size);
    const size_t blockSize = SizeOf(cls);
    SizeClass& c = g_classes[cls];
    c.lock.Lock();
    void* block = nullptr;
    if (c.free) {
        block = c.free;
        c.free = c.free->next;
    } else {
        if ((size_t)(c.end - c.next) < blockSize) {
            // The rest of the span (less than a block) stays unused.
            if (char* span = NewSpan(cls)) {
                c.next = span;
                c.end = span + kSpan - kSpan % blockSize;
            }
        }
        if ((size_t)(c.end - c.next) >= blockSize) {
            block = c.next;
            c.next += blockSize;
        }
    }
    c.lock.Unlock();
    return block;
}

bool FwSmallHeapFree(void* block)
{
    const long long span = SpanOf(block);
    if (span < 0)
        return false;
    SizeClass& c = g_classes[g_spanClass[span] - 1];
    c.lock.Lock();
    FreeBlock* freed = static_cast<FreeBlock*>(block);
    freed->next = c.free;
    c.free = freed;
    c.lock.Unlock();
    return true;
}

size_t FwSmallHeapBlockSize(const void* block)
{
    const long long span = SpanOf(block);
    if (span < 0 || g_spanClass[span] == 0)
        return 0;
    return SizeOf(g_spanClass[span] - 1);
}
