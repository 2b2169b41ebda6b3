// The operation classes that carry the per-tile kernels of the image processing kernels into
// the replay: which planes a kernel sees (one channel at a time, all colour channels together,
// bordered copies holding the neighbours' pixels, or any source position of the level), how the
// selection mask is handed over, and which other tiles must be up to date before and after.
#pragma once

#include "kiln/kernels/channel_cursors.h"
#include "kiln/operations/tile_operation.h"

class CPaddedTile;
class CTile;
struct CFilterTileContext;

// Kernel shapes. Every kernel returns 1 on success and 0 on failure; a null mask means the whole
// tile is selected.
using TileKernelFn = int (*)(CTile* plane, CTile* mask, CTileJob* job, int channel);
using ModelKernelFn = int (*)(CTile** planes, CTile* mask, CTileJob* job);
using PaddedKernelFn = int (*)(CPaddedTile* destination, CPaddedTile* source, CTile* mask,
                               CTileJob* job);
using PaddedModelKernelFn = int (*)(CPaddedTile** destinations, CPaddedTile** sources, CTile* mask,
                                    CTileJob* job);
// A padded kernel that reads nothing but its tiles, its locked mask and the context, so that it
// may run on a worker thread.
using PaddedContextKernelFn = int (*)(CPaddedTile* destination, const CPaddedTile* source,
                                      CTile* mask, const CFilterTileContext& context);
// The colour and channel kernels of a neighbourhood filter in forms that read nothing but their
// tiles, the locked mask and the context and allocate nothing: they work in scratch tiles made
// by the caller with the borders m_scratch gives, so that they may run on a worker thread.
struct CNeighbourhoodPure
{
    int (*m_color)(CPaddedTile* const* destinations, CPaddedTile* const* sources, int count,
                   CTile* mask, const CFilterTileContext& context, CPaddedTile* const* scratch);
    int (*m_channel)(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                     const CFilterTileContext& context, CPaddedTile* const* scratch);
    void (*m_scratch)(const CFilterTileContext& context, int borders[2]);
};
// How far beyond the tile a padded kernel reads for a job, at most the border.
using PaddedReachFn = int (*)(CTileJob* job);
using DistortPrepareFn = int (*)(CTileJob* job, void** data);
using DistortMapFn = int (*)(CIntPoint point, CChannelCursors<CTile>* cursors, const int* indexes,
                             CTileJob* job, void* data);

// Every selected channel, colour or additional, in place on its current plane.
class CPixelCallbackOperation : public CTileOperation
{
public:
    explicit CPixelCallbackOperation(TileKernelFn kernel) : m_kernel(kernel) {}
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;

private:
    TileKernelFn m_kernel;
};

// Each destination pixel of the valid rectangle takes the values of a source position anywhere
// in the level as of the record, then the result is merged with the old pixels through the
// mask.
class CDistortOperation : public CReadingTileOperation
{
public:
    CDistortOperation(DistortPrepareFn prepare, DistortMapFn mapPoint)
        : CReadingTileOperation(ALL_TILES), m_prepare(prepare), m_mapPoint(mapPoint)
    {
    }
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;

private:
    DistortPrepareFn m_prepare;
    DistortMapFn m_mapPoint;
};

// The colour channels together through the kernel of the colour mode when all are selected,
// otherwise each selected channel alone through the per-channel kernel.
class CModelCallbackOperation : public CTileOperation
{
public:
    CModelCallbackOperation(ModelKernelFn channel, ModelKernelFn rgb, ModelKernelFn cmyk)
        : m_channel(channel), m_rgb(rgb), m_cmyk(cmyk)
    {
    }
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;

private:
    ModelKernelFn m_channel;
    ModelKernelFn m_rgb;
    ModelKernelFn m_cmyk;
};

// Each selected channel with its neighbours' pixels in a border.
class CPaddedTileOperation : public CReadingTileOperation
{
public:
    // reach, when given, tells how far beyond the tile the kernel reads for a job, so that only
    // that ring is gathered. pure, when given, computes what kernel does from the job's context
    // alone; the operation then runs as a kernel work.
    CPaddedTileOperation(int border, PaddedKernelFn kernel, PaddedReachFn reach = nullptr,
                         PaddedContextKernelFn pure = nullptr)
        : CReadingTileOperation(NEIGHBOUR_TILES), m_kernel(kernel), m_reach(reach), m_pure(pure),
          m_border(border)
    {
    }
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
    int BeginKernelWork(CTileJob* job, CTileKernelWork** work) override;
    int HasKernelWork() override { return m_pure != nullptr; }

private:
    PaddedKernelFn m_kernel;
    PaddedReachFn m_reach;
    PaddedContextKernelFn m_pure;
    std::int32_t m_border;
};

// The colour channels of an RGB or CMYK tile together with their borders, then every channel
// selected on its own through the per-channel kernel.
class CNeighbourhoodOperation : public CReadingTileOperation
{
public:
    // pure, when given, does what the kernels do from the job's context alone; the operation
    // then runs as a kernel work. It must outlive the operation.
    CNeighbourhoodOperation(int border, PaddedModelKernelFn rgb, PaddedModelKernelFn cmyk,
                            PaddedKernelFn channel, PaddedReachFn reach = nullptr,
                            const CNeighbourhoodPure* pure = nullptr)
        : CReadingTileOperation(NEIGHBOUR_TILES), m_rgb(rgb), m_cmyk(cmyk), m_channel(channel),
          m_reach(reach), m_pure(pure), m_border(border)
    {
    }
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
    int BeginKernelWork(CTileJob* job, CTileKernelWork** work) override;
    int HasKernelWork() override { return m_pure != nullptr; }

private:
    PaddedModelKernelFn m_rgb;
    PaddedModelKernelFn m_cmyk;
    PaddedKernelFn m_channel;
    PaddedReachFn m_reach;
    const CNeighbourhoodPure* m_pure;
    std::int32_t m_border;
};

// Color Balance (103): one strength per colour channel; CMYK black is never changed.
class CExpToneOperation : public CTileOperation
{
public:
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
};

// Levels and Curves tables (184): the k-th selected channel through the k-th table.
class CChannelTablesOperation : public CTileOperation
{
public:
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
    int BeginKernelWork(CTileJob* job, CTileKernelWork** work) override;
    int HasKernelWork() override { return 1; }
};

// Registers the operations of the tone and colour adjustments, mode conversion, GCR/UCR, masks
// and the 5 x 5 convolution at their registry positions; called before the registry is filled.
// 1 when every registration was taken.
int RegisterToneAndMaskOperations();
