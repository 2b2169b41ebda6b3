// Filters that read other tiles and compute their result themselves: Offset (170) shifts the
// image with wrap-around, the 3 x 3 convolution (182) and Radial Blur (111). Each keeps the
// tile's spare state before changing it, so that neighbours that have not yet run the record
// still read the tile as it was, and names the tiles it reads and the tiles that read it.
#pragma once

#include "kiln/operations/tile_operation.h"

// p0, p1: the shift in level-0 pixels, applied at level L as (p0 >> L, p1 >> L).
class COffsetOperation : public CTileOperation
{
public:
    int NeedsSpareState() override;
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
    int BeginKernelWork(CTileJob* job, CTileKernelWork** work) override;
    int HasKernelWork() override { return 1; }
    int GetInputTiles(CTileJob* job, CIntPoint** list, int* count) override;
    int GetDependentTiles(CTileJob* job, CIntPoint** list, int* count) override;
    // The 25 positions around the tile that holds the source of the job tile's top-left pixel,
    // on the torus of the level.
    virtual int ListTilesAtOffset(CIntPoint offset, CTileJob* job, CIntPoint** list, int* count);
};

// The weights of a side x side convolution record (side 3 or 5) row by row, then its divisor and
// the offset subtracted after the division.
struct CConvolutionParameters
{
    std::int64_t m_weights[25] = {};
    std::int64_t m_divisor = 0;
    std::int64_t m_offset = 0;
};
CConvolutionParameters ReadConvolutionParameters(CTileJob* job, int side);

// p0 .. p8 the weights row by row, p9 the divisor, p10 an offset subtracted after the division.
// A divisor of 0 can never execute.
class CConvolve3Operation : public CReadingTileOperation
{
public:
    CConvolve3Operation() : CReadingTileOperation(NEIGHBOUR_TILES) {}
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
    int BeginKernelWork(CTileJob* job, CTileKernelWork** work) override;
    int HasKernelWork() override { return 1; }
    int IsRecordExecutable(const std::uint8_t* record, int length) override;
};

// p0 the angle in degrees, p1 the number of copies (1 to 10; more can never execute).
class CRadialBlurOperation : public CReadingTileOperation
{
public:
    CRadialBlurOperation() : CReadingTileOperation(ALL_TILES) {}
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
    int BeginKernelWork(CTileJob* job, CTileKernelWork** work) override;
    int HasKernelWork() override { return 1; }
    int IsRecordExecutable(const std::uint8_t* record, int length) override;
};

constexpr int RADIAL_BLUR_MAX_COPIES = 10;
