// The tone kernels as the operation classes call them: parameters read from the job's record.
#include "kiln/color/color_modes.h"
#include "kiln/kernels/lut_set.h"
#include "kiln/kernels/tone_kernels.h"
#include "kiln/operations/history_object.h"
#include "kiln/operations/lookup_table_store.h"
#include "kiln/operations/tile_operation.h"
#include "kiln/tiles/tile.h"

#include <algorithm>

namespace
{

// Offsets and factors from records may be anything; beyond these bounds results no longer
// change, and the tile routines' sums stay within an int.
int BoundOffset(int offset)
{
    return std::clamp(offset, -1024, 1024);
}

// The target becomes a copy of A, then is combined with B.
template <class Combine>
int CopyThenCombine(CTile* target, CTile* a, CTile* b, Combine combine)
{
    if (!target || !a || !b)
        return 0;
    int result = target->CopyFrom(a) && combine();
    target->MarkDirty();
    return result;
}

// The table at the record's first 16-bit store index, fetched into a one-table set.
int FetchRecordTable(CTileJob* job, CChannelLutSet* set)
{
    // Record bytes come in a buffer of MAX_RECORD_BYTES.
    if (!set->IsValid() || !job->GetRecordData())
        return 0;
    const std::uint8_t* record = job->GetRecordData();
    auto index = static_cast<std::int16_t>(record[0] | (record[1] << 8));
    IHistoryObject* object = job->GetObject();
    CLookupTableStore* store = object ? object->GetLookupTables() : nullptr;
    return store && store->GetTable(set->GetTable(0), index) ? 1 : 0;
}

struct HlsDeltas
{
    int dh;
    int dl;
    int ds;
};

HlsDeltas ReadHlsDeltas(CTileJob* job)
{
    auto scale = [](long long p, long long range)
    { return static_cast<int>(std::clamp<long long>(p * 65535 / range, -65535, 65535)); };
    HlsDeltas d;
    // The hue keeps its full turn count out of the clamp: only its remainder matters.
    d.dh = static_cast<int>((static_cast<long long>(job->GetIntParam(0)) * 65535 / 360) % 65535);
    d.dl = scale(job->GetIntParam(1), 100);
    d.ds = scale(job->GetIntParam(2), 100);
    return d;
}

} // namespace

// --- channel arithmetic ------------------------------------------------------------------------

int ChannelFillKernel(CTile* target, CTileJob* job)
{
    return target ? target->Fill(static_cast<std::uint8_t>(job->GetIntParam(1) & 255)) : 0;
}

int ChannelInvertKernel(CTile* target, CTileJob*)
{
    return target ? target->Invert() : 0;
}

int ChannelScaleKernel(CTile* target, CTileJob* job)
{
    return target ? target->Scale(std::clamp(job->GetIntParam(1), 0, 255)) : 0;
}

int ChannelCopyKernel(CTile* target, CTile* source, CTileJob*)
{
    if (!target || !source)
        return 0;
    int result = target->CopyFrom(source);
    target->MarkDirty();
    return result;
}

int ChannelAddKernel(CTile* target, CTile* a, CTile* b, CTileJob* job)
{
    int offset = BoundOffset(job->GetIntParam(3));
    return CopyThenCombine(target, a, b, [&] { return target->AddWithOffset(b, offset); });
}

int ChannelSubtractKernel(CTile* target, CTile* a, CTile* b, CTileJob* job)
{
    int offset = BoundOffset(job->GetIntParam(3));
    return CopyThenCombine(target, a, b, [&] { return target->SubtractWithOffset(b, offset); });
}

int ChannelDifferenceKernel(CTile* target, CTile* a, CTile* b, CTileJob*)
{
    return CopyThenCombine(target, a, b, [&] { return target->Difference(b); });
}

int ChannelMultiplyKernel(CTile* target, CTile* a, CTile* b, CTileJob*)
{
    return CopyThenCombine(target, a, b, [&] { return target->MultiplyBy(b); });
}

int ChannelMinimumKernel(CTile* target, CTile* a, CTile* b, CTileJob*)
{
    return CopyThenCombine(target, a, b, [&] { return target->Minimum(b); });
}

int ChannelMaximumKernel(CTile* target, CTile* a, CTile* b, CTileJob*)
{
    return CopyThenCombine(target, a, b, [&] { return target->Maximum(b); });
}

int ChannelBlendKernel(CTile* target, CTile* a, CTile* b, CTileJob* job)
{
    int w = job->GetIntParam(3) & 255;
    return CopyThenCombine(target, a, b, [&] { return target->BlendConstant(b, w); });
}

int ChannelBlendMaskedKernel(CTile* target, CTile* a, CTile* b, CTile* c, CTileJob*)
{
    if (!c)
        return 0;
    return CopyThenCombine(target, a, b, [&] { return target->BlendMasked(b, c); });
}

// --- per-channel kernels -------------------------------------------------------------------------

int InvertKernel(CTile* plane, CTile* mask, CTileJob*, int)
{
    return InvertPlane(plane, mask);
}

int ContrastCurveKernel(CTile* plane, CTile* mask, CTileJob* job, int channel)
{
    int brightness = job->GetIntParam(0);
    int contrast = job->GetIntParam(1);
    // With the three inks selected, brightness works on the paper: inks go down as it rises,
    // and black stays.
    if (job->GetColorMode() == COLOR_MODE_CMYK && job->IsChannelSelected(0) &&
        job->IsChannelSelected(1) && job->IsChannelSelected(2))
    {
        if (channel == 3)
            return 1;
        brightness = brightness == INT32_MIN ? INT32_MAX : -brightness;
    }
    std::uint8_t table[256];
    BuildContrastCurveTable(brightness, contrast, table);
    return MapPlaneThroughTable(plane, mask, table);
}

int SetChannelExtremeKernel(CTile* plane, CTile* mask, CTileJob* job, int channel)
{
    int mode = job->GetColorMode();
    // The paper colour: white light in additive modes, no ink in CMYK and in extra channels.
    bool colorChannel = channel >= 0 && channel < GetModeChannelCount(mode);
    std::uint8_t f = mode != COLOR_MODE_CMYK && colorChannel ? 255 : 0;
    return FillPlaneThroughMask(plane, mask, f);
}

int ExpToneKernel(CTile* destination, CTile* source, CTile* mask, CTileJob* job, int channel)
{
    std::uint8_t table[256];
    BuildExpToneTable(job->GetIntParam(channel), table);
    CIntRect r = job->GetValidRect();
    return MapPlaneRectThroughTable(destination, source, mask, r.left, r.top, r.right, r.bottom,
                                    table);
}

// --- model kernels -------------------------------------------------------------------------------

int ApplyLutKernelChannel(CTile** planes, CTile* mask, CTileJob* job)
{
    CChannelLutSet set(1);
    if (!FetchRecordTable(job, &set))
        return 0;
    return MapPlaneThroughTable(planes[0], mask, set.GetTable(0));
}

int ApplyLutKernelRgb(CTile** planes, CTile* mask, CTileJob* job)
{
    CChannelLutSet set(1);
    if (!FetchRecordTable(job, &set))
        return 0;
    return ApplyLumaTableRgb(planes, mask, set.GetTable(0));
}

int ApplyLutKernelCmyk(CTile** planes, CTile* mask, CTileJob* job)
{
    CChannelLutSet set(1);
    if (!FetchRecordTable(job, &set))
        return 0;
    return ApplyLumaTableCmyk(planes, mask, set.GetTable(0));
}

int HueSaturationKernelChannel(CTile** planes, CTile* mask, CTileJob* job)
{
    // A single channel takes the lightness value as it stands.
    return AddToPlane(planes[0], mask, std::clamp(job->GetIntParam(1), -255, 255));
}

int HueSaturationKernelRgb(CTile** planes, CTile* mask, CTileJob* job)
{
    HlsDeltas d = ReadHlsDeltas(job);
    return ShiftHlsRgb(planes, mask, d.dh, d.dl, d.ds);
}

int HueSaturationKernelCmyk(CTile** planes, CTile* mask, CTileJob* job)
{
    HlsDeltas d = ReadHlsDeltas(job);
    return ShiftHlsCmyk(planes, mask, d.dh, d.dl, d.ds);
}
