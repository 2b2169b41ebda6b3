// Recorded changes of a tile state's mask plane (the object's selection): fill, remove and
// invert it, draw a stored outline or polygon into it, build it from colour distance, exchange
// it with a channel and soften it with two triangle-blur passes; and the 5 x 5 convolution.
#pragma once

#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/real_geometry.h"
#include "kiln/foundation/service_slot.h"
#include "kiln/operations/tile_operation.h"

class CPolygon;
class IHistoryObject;

// The outlines (path collections) of an object's path list as mask records draw them (the
// document's path model).
class IOutlineSource
{
public:
    // 1 with the collection's level-0 bounds, 0 when the object holds no collection `index`.
    virtual int GetOutlineBounds(IHistoryObject* object, int index, CRealRect* bounds) = 0;
    virtual int GetOutlinePathCount(IHistoryObject* object, int index) = 0;
    // Path `path` of the collection flattened, closed, for one tile at the level, in level
    // pixels; 0 when a point cannot be stored.
    virtual int FlattenOutlinePath(IHistoryObject* object, int index, int path, CPolygon* polygon,
                                   CIntPoint tile, int level) = 0;

protected:
    ~IOutlineSource() = default;
};

extern CServiceSlot<IOutlineSource> g_outlineSourceService;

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

// 24: p0 index into the object's path list, p1 value, p2 mode (0 replace, 1 add, 2 subtract).
// An outline that the object does not hold changes nothing.
class CMaskFromOutlineOperation : public CTileOperation
{
public:
    void AccumulateChannels(int* colorMode, int* maskPresent, int* channelCount,
                            int* maximumChannelCount, const std::uint8_t* record) override;
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
    int IsRecordExecutable(const std::uint8_t* record, int length) override;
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
    int BeginKernelWork(CTileJob* job, CTileKernelWork** work) override;
    int HasKernelWork() override { return 1; }
    int IsRecordExecutable(const std::uint8_t* record, int length) override;
};

// The triangle blur of one padded plane into the centre of another along rows (or columns):
// weights r + 1 - |k| for k = -r .. r, divided by (r + 1)^2. The source's border must be at least
// r. Running sums give exactly the direct sum.
void TriangleBlurPass(const class CPaddedTile& source, class CPaddedTile* destination, int r,
                      bool columns);
