#pragma once
// A heap for small blocks (up to 1 KB) in 24 size classes, for the win
// build: each class cuts blocks from 64 KB spans of one reserved address
// range and keeps a list of its freed blocks, so an allocation is a list
// pop or a pointer bump under the class's lock. The process heap spends
// ten times as long on each allocation under Wine, and a fill of the
// contacts page makes several for every contact. Memory a class once had
// stays with it; the range is never given back.

#include <cstddef>

// A block of at least size bytes, 16-byte aligned; null for larger sizes
// or when the range is used up (the caller then takes another heap).
void* FwSmallHeapAlloc(size_t size);
// Frees a block of FwSmallHeapAlloc: TRUE. FALSE (nothing done) for any
// other address, null included.
bool FwSmallHeapFree(void* block);
// The usable size of a block of FwSmallHeapAlloc; 0 for another address.
size_t FwSmallHeapBlockSize(const void* block);
