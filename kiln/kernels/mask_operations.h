// Recorded changes of a tile state's mask plane (the object's selection): fill, remove and
// invert it, draw a stored outline or polygon into it, build it from colour distance, exchange
// it with a channel and soften it with two triangle-blur passes; and the 5 x 5 convolution.
#pragma once

#include "kiln/operations/tile_operation.h"

// 21: p0 fill value (its low byte).
class CFillMaskOperation : public CTileOperation
{
public:
    void AccumulateChannels(int* colorMode, int* maskPresent, int* channelCount,
                            int* maximumChannelCount, const std::uint8_t* record) override;
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
};

// 22.
class CRemoveMaskOperation : public CTileOperation
{
public:
    void AccumulateChannels(int* colorMode, int* maskPresent, int* channelCount,
                            int* maximumChannelCount, const std::uint8_t* record) override;
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
};

// 23.
class CInvertMaskOperation : public CTileOperation
{
public:
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
};

// 25: p0 index into the object's polygon list, p1 value, p2 mode (0 replace, 1 add,
// 2 subtract). A polygon that the object does not hold changes nothing.
class CMaskFromPathOperation : public CTileOperation
{
public:
    void AccumulateChannels(int* colorMode, int* maskPresent, int* channelCount,
                            int* maximumChannelCount, const std::uint8_t* record) override;
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
    int IsRecordExecutable(const std::uint8_t* record, int length) override;
};

// 26: the 62-byte colour-range record.
class CColorRangeOperation : public CTileOperation
{
public:
    void AccumulateChannels(int* colorMode, int* maskPresent, int* channelCount,
                            int* maximumChannelCount, const std::uint8_t* record) override;
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
};

// 27: p0 source channel (negative: the mask itself), p1 mode (0 copy, 1 add, 2 subtract).
class CChannelToMaskOperation : public CTileOperation
{
public:
    void AccumulateChannels(int* colorMode, int* maskPresent, int* channelCount,
                            int* maximumChannelCount, const std::uint8_t* record) override;
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
    int IsRecordExecutable(const std::uint8_t* record, int length) override;
};

// 28: p0 0 for a new channel, k + 1 for channel k (below 32 channels); with 32 channels p0 is
// the channel index itself.
class CMaskToChannelOperation : public CTileOperation
{
public:
    void AccumulateChannels(int* colorMode, int* maskPresent, int* channelCount,
                            int* maximumChannelCount, const std::uint8_t* record) override;
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
};

// 29 and 30: the triangle blur of the mask along rows, then along columns; p0 the radius in
// level-0 pixels.
class CBlurPassOperation : public CTileOperation
{
public:
    int NeedsSpareState() override;
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
    int GetInputTiles(CTileJob* job, CIntPoint** list, int* count) override;
    int GetDependentTiles(CTileJob* job, CIntPoint** list, int* count) override;
    int IsTileLocal() override;

protected:
    explicit CBlurPassOperation(bool columns) : m_columns(columns) {}

private:
    bool m_columns;
};

class CBlurPass1Operation : public CBlurPassOperation
{
public:
    CBlurPass1Operation() : CBlurPassOperation(false) {}
};

class CBlurPass2Operation : public CBlurPassOperation
{
public:
    CBlurPass2Operation() : CBlurPassOperation(true) {}
};

// 183: p0 .. p24 the weights row by row (p12 the pixel itself), p25 the divisor, p26 an offset
// subtracted after the division. A divisor of 0 can never execute.
class CConvolve5Operation : public CReadingTileOperation
{
public:
    CConvolve5Operation() : CReadingTileOperation(NEIGHBOUR_TILES) {}
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
    int IsRecordExecutable(const std::uint8_t* record, int length) override;
};

// The triangle blur of one padded plane into the centre of another along rows (or columns):
// weights r + 1 - |k| for k = -r .. r, divided by (r + 1)^2. The source's border must be at least
// r. Running sums give exactly the direct sum.
void TriangleBlurPass(const class CPaddedTile& source, class CPaddedTile* destination, int r,
                      bool columns);
