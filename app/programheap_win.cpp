// The program's operator new and delete: blocks up to 1 KB come from the
// small-block heap (fw/smallheap.h), larger ones from the C runtime's heap.
#include <cstdlib>
#include <new>

#include "fw/smallheap.h"

namespace {

void* Allocate(size_t size) noexcept
{
    if (void* block = FwSmallHeapAlloc(size))
        return block;
    return std::malloc(size ? size : 1);
}

void Release(void* block) noexcept
{
    if (block && !FwSmallHeapFree(block))
        std::free(block);
}

}  // namespace

void* operator new(size_t size)
{
    if (void* block = Allocate(size))
        return block;
    throw std::bad_alloc();
}

void* operator new[](size_t size)
{
    return operator new(size);
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}

void operator delete(void* block) noexcept
{
    Release(block);
}

void operator delete[](void* block) noexcept
{
    Release(block);
}

void operator delete(void* block, size_t) noexcept
{
    Release(block);
}

void operator delete[](void* block, size_t) noexcept
{
    Release(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    Release(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    Release(block);
}
