// The registry factories of the operations whose kernels are the tone and colour adjustments,
// the mode conversions and the mask kernels.
#include "kiln/kernels/tone_kernels.h"
#include "kiln/operations/mask_operations.h"
#include "kiln/operations/mode_conversion_operations.h"
#include "kiln/operations/operation_registry.h"
#include "kiln/operations/pixel_callback_operations.h"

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
};

} // namespace

int RegisterToneAndMaskOperations()
{
    int ok = 1;
    for (const CRegistration& r : g_registrations)
        ok = RegisterOperationFactory(r.m_id, r.m_factory) && ok;
    return ok;
}
