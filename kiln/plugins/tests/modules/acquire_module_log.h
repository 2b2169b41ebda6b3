// What the test acquire modules note of their run, read back by the tests through the exported
// "AcquireTestLog", and the pixels they deliver.
#pragma once

#include <cstdint>

constexpr int ACQUIRE_LOG_CALLS = 64;

struct AcquireModuleLog
{
    std::int32_t calls;
    std::int16_t selectors[ACQUIRE_LOG_CALLS];
    // The data word was not what the module left in it the call before.
    std::int32_t dataWordChanged;
    // The record as prepare found it.
    std::int32_t clearedAtPrepare;
    std::uint32_t hostSig;
    std::int32_t hostModes;
    std::int32_t maxData;
    std::int32_t diskSpace;
    void* frame;
    std::int16_t bufferVersion;
    std::int16_t bufferCount;
    // A buffer allocated, locked, written, unlocked and freed through the procedures.
    std::int32_t bufferWorked;
    std::int32_t abortAnswer;
    // A later image's start found what the module left in the record.
    std::int32_t recordKept;
    std::int32_t advanceCount;
    std::int16_t advanceResults[8];
};

// Image `image` (from 0) of a module: plane p of pixel (x, y).
inline std::uint8_t AcquirePixel(int x, int y, int plane, int image)
{
    return static_cast<std::uint8_t>((x * 7 + y * 13 + plane * 50 + image * 100 + 1) & 255);
}
// The bitmap modules' black pixels.
inline bool AcquireBit(int x, int y)
{
    return (x * 3 + y) % 5 == 0;
}
// The indexed modules' palette.
inline std::uint8_t AcquireLut(int table, int index)
{
    switch (table)
    {
    case 0:
        return static_cast<std::uint8_t>(index);
    case 1:
        return static_cast<std::uint8_t>(255 - index);
    default:
        return static_cast<std::uint8_t>(index ^ 0x55);
    }
}

// The modules' kinds (ACQ_KIND).
enum AcquireModuleKind
{
    ACQ_GREY = 1,
    ACQ_RGB,
    ACQ_CMYK,
    ACQ_BITMAP,
    ACQ_INDEXED,
    ACQ_NARROW,
    ACQ_AGAIN,
    ACQ_ERROR,
    ACQ_EMPTY,
    ACQ_ZERO_SIZE,
    ACQ_NEGATIVE_SIZE,
    ACQ_WIDE_RECT,
    ACQ_BAD_PLANES,
    ACQ_SHORT_ROWS,
    ACQ_NAMED_ENTRY,
    ACQ_LEGACY,
    ACQ_NO_NAME,
    ACQ_MANY,
    ACQ_PREPARE_STOP,
    ACQ_START_ERROR,
    ACQ_DEEP,
    ACQ_ADVANCE,
    ACQ_USER_STOP,
};
