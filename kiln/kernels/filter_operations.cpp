#include "kiln/kernels/filter_operations.h"

#include "kiln/kernels/distortion_filters.h"
#include "kiln/kernels/fills.h"
#include "kiln/kernels/neighbourhood_filters.h"
#include "kiln/kernels/noise_blur.h"
#include "kiln/kernels/pixel_callback_operations.h"
#include "kiln/operations/operation_registry.h"

namespace
{

// Every neighbourhood kernel reads a border as wide as a tile.
constexpr int FILTER_BORDER = 128;

template <TileKernelFn K>
CTileOperation* MakePixel()
{
    return new CPixelCallbackOperation(K);
}

template <ModelKernelFn C, ModelKernelFn R, ModelKernelFn M>
CTileOperation* MakeModel()
{
    return new CModelCallbackOperation(C, R, M);
}

// A kernel that reads only `Reach` pixels beyond the tile, so that only that ring is gathered,
// with a pure form of it, so that whole-level passes run it on the workers.
template <PaddedKernelFn K, PaddedReachFn Reach, PaddedContextKernelFn Pure>
CTileOperation* MakePaddedPure()
{
    return new CPaddedTileOperation(FILTER_BORDER, K, Reach, Pure);
}

int GaussianPass1Pure(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                      const CFilterTileContext& context)
{
    return GaussianPassPadded(destination, source, mask, context, 1);
}

int GaussianPass2Pure(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                      const CFilterTileContext& context)
{
    return GaussianPassPadded(destination, source, mask, context, 0);
}

const CNeighbourhoodPure UNSHARP_PURE = {UnsharpMaskColorScratch, UnsharpMaskChannelScratch,
                                         UnsharpScratchBorders};

CTileOperation* MakeUnsharpMask()
{
    return new CNeighbourhoodOperation(FILTER_BORDER, UnsharpMaskKernelRgb, UnsharpMaskKernelCmyk,
                                       UnsharpMaskKernelChannel, UnsharpReach, &UNSHARP_PURE);
}

const CNeighbourhoodPure SHARPEN_PURE = {SharpenLuminosityColorScratch,
                                         SharpenLuminosityChannelScratch, SharpenScratchBorders};

CTileOperation* MakeSharpenLuminosity()
{
    return new CNeighbourhoodOperation(FILTER_BORDER, SharpenLuminosityKernelRgb,
                                       SharpenLuminosityKernelCmyk, SharpenLuminosityKernelChannel,
                                       SharpenLuminosityReach, &SHARPEN_PURE);
}

const CNeighbourhoodPure EMBOSS_PURE = {EmbossColorScratch, EmbossChannelScratch,
                                        EmbossScratchBorders};

CTileOperation* MakeEmboss()
{
    return new CNeighbourhoodOperation(FILTER_BORDER, EmbossKernelColor, EmbossKernelColor,
                                       EmbossKernelChannel, EmbossJobReach, &EMBOSS_PURE);
}

template <DistortPrepareFn P, DistortMapFn M>
CTileOperation* MakeDistort()
{
    return new CDistortOperation(P, M);
}

CTileOperation* MakeChannelTables()
{
    return new CChannelTablesOperation;
}

struct CFactoryRow
{
    OperationId m_id;
    TileOperationFactory m_factory;
};

const CFactoryRow g_rows[] = {
    {OP_SELECTIVE_COLOR,
     MakeModel<SelectiveColorKernelChannel, SelectiveColorKernelRgb, SelectiveColorKernelCmyk>},
    {OP_MOTION_BLUR, MakePaddedPure<MotionBlurKernel, MotionBlurReach, MotionBlurPadded>},
    {OP_CYLINDER, MakeDistort<CylinderPrepare, CylinderMapPoint>},
    {OP_FISH_EYE, MakeDistort<FishEyePrepare, FishEyeMapPoint>},
    {OP_RIPPLE, MakeDistort<RipplePrepare, RippleMapPoint>},
    {OP_WAVE, MakeDistort<WavePrepare, WaveMapPoint>},
    {OP_WHIRLPOOL, MakeDistort<WhirlpoolPrepare, WhirlpoolMapPoint>},
    {OP_ADD_NOISE, MakePixel<AddNoiseKernel>},
    {OP_HLS_NOISE, MakeModel<HlsNoiseKernelChannel, HlsNoiseKernelRgb, HlsNoiseKernelCmyk>},
    {OP_UNSHARP_MASK, MakeUnsharpMask},
    {OP_SHARPEN_LUMINOSITY, MakeSharpenLuminosity},
    // Glowing Edge and Mosaic bound their reach by the border: they gather all of it.
    {OP_GLOWING_EDGE, MakePaddedPure<GlowingEdgeKernel, nullptr, GlowingEdgePadded>},
    {OP_EMBOSS, MakeEmboss},
    {OP_DIFFUSE, MakePaddedPure<DiffuseKernel, DiffuseReach, DiffusePadded>},
    {OP_MOSAIC, MakePaddedPure<MosaicKernel, nullptr, MosaicPadded>},
    {OP_POSTERIZE, MakePixel<PosterizeKernel>},
    {OP_SOLARIZE, MakePixel<SolarizeKernel>},
    {OP_TINT, MakeModel<TintKernelChannel, TintKernelRgb, TintKernelCmyk>},
    // The gradient map of the Colorize filter.
    {OP_CONVERT_PIXELS,
     MakeModel<GradientMapKernelChannel, GradientMapKernelRgb, GradientMapKernelCmyk>},
    {OP_MAXIMUM, MakePaddedPure<MaximumKernel, WindowReach, MaximumPadded>},
    {OP_MEDIAN, MakePaddedPure<MedianKernel, WindowReach, MedianPadded>},
    {OP_MINIMUM, MakePaddedPure<MinimumKernel, WindowReach, MinimumPadded>},
    {OP_THRESHOLD, MakeModel<ThresholdKernelChannel, ThresholdKernelRgb, ThresholdKernelCmyk>},
    {OP_GAUSSIAN_PASS_2, MakePaddedPure<GaussianPass2Kernel, GaussianReach, GaussianPass2Pure>},
    {OP_GAUSSIAN_PASS_1, MakePaddedPure<GaussianPass1Kernel, GaussianReach, GaussianPass1Pure>},
    {OP_APPLY_CHANNEL_TABLES, MakeChannelTables},
    {OP_MODEL_CALLBACK_186,
     MakeModel<FillColorKernelChannel, FillColorKernelColor, FillColorKernelColor>},
    {OP_GRADIENT_FILL,
     MakeModel<GradientFillKernelChannel, GradientFillKernelColor, GradientFillKernelColor>},
    {OP_DISTORT_188, MakeDistort<MirrorPrepare, MirrorHorizontalMapPoint>},
    {OP_DISTORT_189, MakeDistort<MirrorPrepare, MirrorVerticalMapPoint>},
};

constexpr int ROW_COUNT = static_cast<int>(sizeof(g_rows) / sizeof(g_rows[0]));

OperationId g_ids[ROW_COUNT];

} // namespace

int RegisterFilterOperations()
{
    int result = 1;
    for (const CFactoryRow& row : g_rows)
        if (!RegisterOperationFactory(row.m_id, row.m_factory))
            result = 0;
    return result;
}

const OperationId* GetFilterOperationIds(int* count)
{
    for (int i = 0; i < ROW_COUNT; ++i)
        g_ids[i] = g_rows[i].m_id;
    *count = ROW_COUNT;
    return g_ids;
}
