// OvoPool: the run-time's sub-allocator. Small allocations are carved from zero-filled blocks
// taken from the system; large ones get a system block of their own. Neighbouring free runs
// are merged lazily, by the allocation walk.
//
// A block: link to the next block (pointer), its size (uint32), then runs. Every run starts
// with a signed 32-bit header: positive, a free run of that many bytes (header included);
// negative, a used run of minus that many bytes; 0, the end of the runs. Runs start 4 bytes
// before an 8-byte boundary and are multiples of 8 bytes, so every address handed out is
// aligned for pointers and 64-bit values. A block made for one allocation carries the header
// 0 right before the address; it is not on the block list (the pool still frees it with
// itself if its owner never did).
#pragma once

#include "kiln/plugins/component_objects.h"

#include <cstddef>
#include <cstdint>

class OvoPool : public IOvoUnknown
{
public:
    static constexpr std::uint32_t DEFAULT_BLOCK_SIZE = 0x10000;
    static constexpr std::uint32_t DEFAULT_LARGE_THRESHOLD = 4096;
    // The largest size Alloc takes.
    static constexpr std::uint32_t MAX_ALLOCATION = 0x7FFFFF00u;

    // A pool with a count of 1, or none when the system refuses. A size or threshold of 0 takes
    // its default. The caller owns the reference.
    static OvoPool* Create(std::uint32_t blockSize = 0, std::uint32_t largeThreshold = 0);

    // Answers 0x80040004 to every id.
    OvoResult QueryInterface(const OvoGuid& iid, void** out) override;
    std::uint32_t AddRef() override;
    // At 0: every block goes back to the system, then the pool itself.
    std::uint32_t Release() override;
    // Zero-filled memory of at least size bytes, or none.
    virtual void* Alloc(std::uint32_t size);
    // Gives back memory of Alloc; none is ignored.
    virtual void Free(void* address);

    // Outside the operation table.
    // True when the address lies inside a block of the block list.
    bool Owns(const void* address) const;
    std::uint32_t GetBlockSize() const { return m_blockSize; }
    std::uint32_t GetLargeThreshold() const { return m_largeThreshold; }
    // What tests look at: the blocks on the list and the signed header of the run of an address.
    int GetBlockCount() const;
    static std::int32_t RunHeaderOf(const void* address);

private:
    OvoPool(std::uint32_t blockSize, std::uint32_t largeThreshold);
    ~OvoPool();
    struct Block;
    struct Separate;
    void* AllocSeparate(std::uint32_t need, std::uint32_t size);
    void* WalkBlock(Block* block, std::uint32_t need, std::uint32_t size);
    void* Carve(unsigned char* run, std::uint32_t need, std::uint32_t size, unsigned char* end);
    Block* NewBlock();

    std::uint32_t m_count = 1;
    Block* m_blocks = nullptr;
    unsigned char* m_rover = nullptr;
    unsigned char* m_roverEnd = nullptr;
    std::uint32_t m_blockSize;
    std::uint32_t m_largeThreshold;
    Separate* m_separate = nullptr;
};
