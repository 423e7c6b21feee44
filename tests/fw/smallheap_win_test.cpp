// The small-block heap: sizes and alignment by class, reuse of freed
// blocks, which addresses it owns, and blocks shared out to threads that
// allocate and free at once.
#include "fw/smallheap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

TEST(SmallHeap, EachSizeGetsAnAlignedBlockOfItsClass)
{
    // The pairs sit on both sides of class edges. They fit steps of 16 bytes up to 256, of 64 up
    // to 512 and of 128 up to 1024: 17 rounds up to 32, 257 to 320 and 513 to 640. A request of
    // zero still gets a 16-byte block.
    const struct {
        size_t size;
        size_t block;
    } cases[] = {
        {0, 16},
        {1, 16},
        {16, 16},
        {17, 32},
        {240, 240},
        {255, 256},
        {256, 256},
        {257, 320},
        {320, 320},
        {321, 384},
        {512, 512},
        {513, 640},
        {896, 896},
        {897, 1024},
        {1024, 1024},
    };
    for (const auto& c : cases) {
        void* block = FwSmallHeapAlloc(c.size);
        ASSERT_NE(nullptr, block) << c.size;
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % 16) << c.size;
        EXPECT_EQ(c.block, FwSmallHeapBlockSize(block)) << c.size;
        // Writes the whole block rather than the requested size, so that for 257 all 320 reported
        // bytes have to be usable.
        std::memset(block, 0xA5, c.block);
        EXPECT_TRUE(FwSmallHeapFree(block)) << c.size;
    }
    // 1024 is the largest size served; above it the answer is null and the caller has to get the
    // memory elsewhere.
    EXPECT_EQ(nullptr, FwSmallHeapAlloc(1025));
}

TEST(SmallHeap, AFreedBlockIsTheNextOfItsClassAndBlocksDoNotOverlap)
{
    std::vector<char*> blocks;
    for (int i = 0; i < 5000; ++i)
        blocks.push_back(static_cast<char*>(FwSmallHeapAlloc(48)));
    ASSERT_EQ(blocks.end(), std::find(blocks.begin(), blocks.end(), nullptr));
    // Sorted on a copy, because blocks has to keep its allocation order for the index used below.
    // Between sorted neighbours a gap under 48 means an overlap, and a block handed out twice
    // gives a gap of 0.
    std::vector<char*> sorted = blocks;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 1; i < sorted.size(); ++i)
        ASSERT_GE(sorted[i] - sorted[i - 1], 48) << i;

    char* middle = blocks[2500];
    ASSERT_TRUE(FwSmallHeapFree(middle));
    // 33 rounds up to the 48-byte class, so the block just freed comes back. Its address is still
    // in blocks, and the loop at the end therefore frees it exactly once.
    EXPECT_EQ(middle, FwSmallHeapAlloc(33));
    void* other = FwSmallHeapAlloc(16);
    EXPECT_NE(middle, other);
    FwSmallHeapFree(other);
    for (char* block : blocks)
        EXPECT_TRUE(FwSmallHeapFree(block));
}

TEST(SmallHeap, OtherAddressesAreNotItsOwn)
{
    void* heap = std::malloc(32);
    int local = 0;
    EXPECT_FALSE(FwSmallHeapFree(nullptr));
    // A refusal leaves ownership with the caller, which is why std::free is still due at the end.
    EXPECT_FALSE(FwSmallHeapFree(heap));
    EXPECT_FALSE(FwSmallHeapFree(&local));
    EXPECT_EQ(0u, FwSmallHeapBlockSize(heap));
    EXPECT_EQ(0u, FwSmallHeapBlockSize(&local));
    std::free(heap);
}

// Each thread fills its blocks with its own byte and checks them before
// freeing: a block handed out twice, or freed into the wrong class, shows
// as another thread's byte.
TEST(SmallHeap, ThreadsAllocatingAndFreeingAtOnceKeepTheirBlocks)
{
    const int kThreads = 4;
    // Sized before the threads start and not resized after, so each thread can count in its own
    // element without a lock. The totals are read after the joins.
    std::vector<int> bad(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &bad] {
            const unsigned char mark = (unsigned char)(0x10 + t);
            std::vector<std::pair<unsigned char*, size_t>> held;
            unsigned seed = 12345u + (unsigned)t;
            for (int i = 0; i < 40000; ++i) {
                seed = seed * 1103515245u + 12345u;
                // Roughly two steps in three allocate until 200 blocks are held; the others free
                // one. A step that draws a free while nothing is held does nothing.
                if (held.size() < 200 && (seed >> 16) % 3 != 0) {
                    // The size runs from 1 to 1024, within what the heap serves, so a null block
                    // counts as an error.
                    const size_t size = 1 + (seed >> 8) % 1024;
                    unsigned char* block = static_cast<unsigned char*>(FwSmallHeapAlloc(size));
                    if (!block) {
                        ++bad[t];
                        continue;
                    }
                    std::memset(block, mark, size);
                    held.emplace_back(block, size);
                } else if (!held.empty()) {
                    const size_t k = (seed >> 4) % held.size();
                    for (size_t j = 0; j < held[k].second; ++j)
                        bad[t] += held[k].first[j] != mark;
                    bad[t] += !FwSmallHeapFree(held[k].first);
                    // The last entry fills the gap, which removes from the middle without shifting
                    // and makes the order of frees differ from that of allocations.
                    held[k] = held.back();
                    held.pop_back();
                }
            }
            for (auto& h : held)
                FwSmallHeapFree(h.first);
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(0, bad[t]) << "thread " << t;
}

}  // namespace
