// The registry factories of the operations whose kernels are the tone and colour adjustments,
// the channel calculations, the mode conversions and the mask kernels.
#include "kiln/kernels/mask_operations.h"
#include "kiln/kernels/mode_conversion_operations.h"
#include "kiln/kernels/pixel_callback_operations.h"
#include "kiln/kernels/tone_kernels.h"
#include "kiln/operations/channel_operations.h"
#include "kiln/operations/operation_registry.h"

namespace
{

template <TileKernelFn K>
CTileOperation* MakePixelCallback()
{
    return new CPixelCallbackOperation(K);
}

template <ModelKernelFn C, ModelKernelFn R, ModelKernelFn K>
CTileOperation* MakeModelCallback()
{
    return new CModelCallbackOperation(C, R, K);
}

template <class T>
CTileOperation* Make()
{
    return new T;
}

template <class T, auto K>
CTileOperation* MakeChannel()
{
    return new T(K);
}

struct CRegistration
{
    OperationId m_id;
    TileOperationFactory m_factory;
};

const CRegistration g_registrations[] = {
    {OP_CONVERT_MODE, Make<CModeConvertOperation>},
    {OP_GCR_UCR, Make<CGcrUcrOperation>},
    {OP_FILL_MASK, Make<CFillMaskOperation>},
    {OP_REMOVE_MASK, Make<CRemoveMaskOperation>},
    {OP_INVERT_MASK, Make<CInvertMaskOperation>},
    {OP_MASK_FROM_OUTLINE, Make<CMaskFromOutlineOperation>},
    {OP_MASK_FROM_PATH, Make<CMaskFromPathOperation>},
    {OP_SELECT_COLOR_RANGE, Make<CColorRangeOperation>},
    {OP_CHANNEL_TO_MASK, Make<CChannelToMaskOperation>},
    {OP_MASK_TO_CHANNEL, Make<CMaskToChannelOperation>},
    {OP_BLUR_PASS_1, Make<CBlurPass1Operation>},
    {OP_BLUR_PASS_2, Make<CBlurPass2Operation>},
    {OP_INVERT, MakePixelCallback<InvertKernel>},
    {OP_CONTRAST_CURVE, MakePixelCallback<ContrastCurveKernel>},
    {OP_APPLY_LOOKUP_TABLES,
     MakeModelCallback<ApplyLutKernelChannel, ApplyLutKernelRgb, ApplyLutKernelCmyk>},
    {OP_EXPONENTIAL_TONE, Make<CExpToneOperation>},
    {OP_HUE_SATURATION, MakeModelCallback<HueSaturationKernelChannel, HueSaturationKernelRgb,
                                          HueSaturationKernelCmyk>},
    {OP_CONVOLVE_5X5, Make<CConvolve5Operation>},
    {OP_SET_CHANNEL_EXTREME, MakePixelCallback<SetChannelExtremeKernel>},
    {OP_CHANNEL_FILL, MakeChannel<COneChannelOperation, ChannelFillKernel>},
    {OP_CHANNEL_INVERT, MakeChannel<COneChannelOperation, ChannelInvertKernel>},
    {OP_CHANNEL_MAP, MakeChannel<COneChannelOperation, ChannelScaleKernel>},
    {OP_CHANNEL_COPY, MakeChannel<CTwoChannelOperation, ChannelCopyKernel>},
    {OP_CHANNEL_ADD, MakeChannel<CThreeChannelOperation, ChannelAddKernel>},
    {OP_CHANNEL_SUBTRACT, MakeChannel<CThreeChannelOperation, ChannelSubtractKernel>},
    {OP_CHANNEL_DIFFERENCE, MakeChannel<CThreeChannelOperation, ChannelDifferenceKernel>},
    {OP_CHANNEL_COMBINE, MakeChannel<CThreeChannelOperation, ChannelMultiplyKernel>},
    {OP_CHANNEL_MINIMUM, MakeChannel<CThreeChannelOperation, ChannelMinimumKernel>},
    {OP_CHANNEL_MAXIMUM, MakeChannel<CThreeChannelOperation, ChannelMaximumKernel>},
    {OP_CHANNEL_BLEND, MakeChannel<CThreeChannelOperation, ChannelBlendKernel>},
    {OP_CHANNEL_BLEND_MASKED, MakeChannel<CFourChannelOperation, ChannelBlendMaskedKernel>},
};

} // namespace

int RegisterToneAndMaskOperations()
{
    int ok = 1;
    for (const CRegistration& r : g_registrations)
        ok = RegisterOperationFactory(r.m_id, r.m_factory) && ok;
    return ok;
}
