#include "kiln/kernels/mask_operations.h"

#include "kiln/color/color_modes.h"
#include "kiln/foundation/point_containers.h"
#include "kiln/foundation/units.h"
#include "kiln/kernels/color_range.h"
#include "kiln/kernels/polygon_scanner.h"
#include "kiln/operations/gathered_kernel_work.h"
#include "kiln/operations/history_object.h"
#include "kiln/operations/neighbourhood_operations.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/padded_tile.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/tiled_image.h"

#include <algorithm>
#include <memory>
#include <new>

namespace
{

std::int32_t ReadInt(const std::uint8_t* record, int i)
{
    const std::uint8_t* p = record + 4 * i;
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
        (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}

void RaiseMaximum(const int* count, int* maximum)
{
    if (*count > *maximum)
        *maximum = *count;
}

void AddMask(int* maskPresent, int* count, int* maximum)
{
    if (!*maskPresent)
    {
        *maskPresent = 1;
        ++*count;
    }
    RaiseMaximum(count, maximum);
}

struct CPaddedDeleter
{
    void operator()(CPaddedTile* tile) const { delete tile; }
};
using PaddedPtr = std::unique_ptr<CPaddedTile, CPaddedDeleter>;

// The larger blur radii only repeat pixels the border does not hold.
constexpr int MAX_BLUR_RADIUS = 128;

} // namespace

// --- 21, 22, 23 -------------------------------------------------------------------------------

void CFillMaskOperation::AccumulateChannels(int*, int* maskPresent, int* count, int* maximum,
                                            const std::uint8_t*)
{
    AddMask(maskPresent, count, maximum);
}

int CFillMaskOperation::Execute(CTileJob* job, int, int*)
{
    CTileChannelSet* state = job->GetState();
    if (!state || !state->EnsureMaskPlane(0))
        return 0;
    return state->GetMaskPlane()->Fill(static_cast<std::uint8_t>(job->GetIntParam(0) & 255));
}

void CRemoveMaskOperation::AccumulateChannels(int*, int* maskPresent, int* count, int* maximum,
                                              const std::uint8_t*)
{
    if (*maskPresent)
    {
        *maskPresent = 0;
        --*count;
    }
    RaiseMaximum(count, maximum);
}

int CRemoveMaskOperation::Execute(CTileJob* job, int, int*)
{
    CTileChannelSet* state = job->GetState();
    if (!state)
        return 0;
    state->DeleteMask();
    return 1;
}

int CInvertMaskOperation::Execute(CTileJob* job, int, int*)
{
    CTileChannelSet* state = job->GetState();
    if (!state)
        return 0;
    CTile* mask = state->GetMaskPlane();
    return mask ? mask->Invert() : 1;
}

// --- 24 -----------------------------------------------------------------------------------------

CServiceSlot<IOutlineSource> g_outlineSourceService("outline source");

void CMaskFromOutlineOperation::AccumulateChannels(int*, int* maskPresent, int* count, int* maximum,
                                                   const std::uint8_t*)
{
    AddMask(maskPresent, count, maximum);
}

int CMaskFromOutlineOperation::IsRecordExecutable(const std::uint8_t* record, int)
{
    int mode = ReadInt(record, 2);
    return mode >= 0 && mode <= 2;
}

int CMaskFromOutlineOperation::Execute(CTileJob* job, int, int*)
{
    const int index = job->GetIntParam(0);
    const int mode = job->GetIntParam(2);
    if (mode < 0 || mode > 2)
        return 0;
    int value = std::clamp(job->GetIntParam(1), 0, 255);
    int combine = 1;
    if (mode == 2)
    {
        value = 255 - value;
        combine = 0;
    }
    IOutlineSource* outlines = g_outlineSourceService.Require();
    IHistoryObject* object = job->GetObject();
    if (!outlines || !object)
        return 0;
    CRealRect bounds;
    // A record naming an outline the object does not hold (a damaged document) changes nothing.
    if (!outlines->GetOutlineBounds(object, index, &bounds))
        return 1;
    const int level = job->GetLevel();
    const CIntRect shape = CRealRect::ScaleDownPow2(bounds, level).ToIntRectOutward().Inflate(1, 1);

    CTileChannelSet* state = job->GetState();
    if (!state || !state->EnsureMaskPlane(0))
        return 0;
    CTile* mask = state->GetMaskPlane();
    const CIntRect tileRect = job->GetTilePixelRect();
    if (!CIntRect::Intersects(shape, tileRect))
        return mode == 0 ? mask->Clear() : 1;

    const CIntPoint origin = RealToFixedPoint(CRealPoint(tileRect.left, tileRect.top));
    if (mode == 0 && !mask->Clear())
        return 0;
    if (!mask->Lock())
        return 0;
    int ok = 1;
    const int paths = outlines->GetOutlinePathCount(object, index);
    for (int p = 0; ok && p < paths; ++p)
    {
        CPolygon polygon;
        ok = outlines->FlattenOutlinePath(object, index, p, &polygon, job->GetTilePos(), level);
        if (ok && polygon.GetCount() > 1)
        {
            CPolygonScanner scanner;
            ok = scanner.Allocate(polygon.GetCount()) && scanner.Lock() &&
                 scanner.FillPolygon(polygon, mask, origin, static_cast<std::uint8_t>(value),
                                     combine);
            scanner.Unlock();
        }
    }
    mask->MarkDirty();
    mask->Unlock();
    return ok && mask->CollapseIfUniform() ? 1 : 0;
}

// --- 25 -----------------------------------------------------------------------------------------

void CMaskFromPathOperation::AccumulateChannels(int*, int* maskPresent, int* count, int* maximum,
                                                const std::uint8_t*)
{
    AddMask(maskPresent, count, maximum);
}

int CMaskFromPathOperation::IsRecordExecutable(const std::uint8_t* record, int)
{
    int mode = ReadInt(record, 2);
    return mode >= 0 && mode <= 2;
}

int CMaskFromPathOperation::Execute(CTileJob* job, int, int*)
{
    const int index = job->GetIntParam(0);
    const int mode = job->GetIntParam(2);
    if (mode < 0 || mode > 2)
        return 0;
    // Modes 0 and 1 raise covered pixels to the value; mode 2 stores 255 - value into them.
    int value = std::clamp(job->GetIntParam(1), 0, 255);
    int combine = 1;
    if (mode == 2)
    {
        value = 255 - value;
        combine = 0;
    }
    IHistoryObject* object = job->GetObject();
    CPolygon* polygon = object ? object->GetPolygonAt(index) : nullptr;
    // A record naming a polygon the object does not hold (a damaged document) changes nothing.
    if (!polygon)
        return 1;
    const int level = job->GetLevel();
    CIntRect shape = CRealRect::ScaleDownPow2(polygon->GetBounds(), level).ToIntRectOutward();

    CTileChannelSet* state = job->GetState();
    if (!state || !state->EnsureMaskPlane(0))
        return 0;
    CTile* mask = state->GetMaskPlane();
    const CIntRect tileRect = job->GetTilePixelRect();
    if (!CIntRect::Intersects(shape, tileRect))
        return mode == 0 ? mask->Clear() : 1;

    const CIntPoint origin = RealToFixedPoint(CRealPoint(tileRect.left, tileRect.top));
    if (mode == 0 && !mask->Clear())
        return 0;
    // The polygon is taken to the level in a copy: scaling the stored points down and back
    // would lose their low bits.
    CPolygon scaled;
    if (!scaled.CopyFrom(*polygon))
        return 0;
    // The objects' own point scaling between levels: halving per level.
    struct CPyramidScale
    {
        static CRealPoint ScalePointToLevel(CRealPoint p, int n)
        {
            return CRealPoint::ScaleDownPow2(p, n);
        }
    } scale;
    scaled.ScaleToLevel(&scale, level);
    if (!mask->Lock())
        return 0;
    int ok = 1;
    if (scaled.GetCount() > 1)
    {
        CPolygonScanner scanner;
        ok = scanner.Allocate(scaled.GetCount()) && scanner.Lock() &&
             scanner.FillPolygon(scaled, mask, origin, static_cast<std::uint8_t>(value), combine);
        scanner.Unlock();
    }
    mask->MarkDirty();
    mask->Unlock();
    return ok && mask->CollapseIfUniform() ? 1 : 0;
}

// --- 26
// -------------------------------------------------------------------------------------------

void CColorRangeOperation::AccumulateChannels(int*, int* maskPresent, int* count, int* maximum,
                                              const std::uint8_t*)
{
    AddMask(maskPresent, count, maximum);
}

int CColorRangeOperation::Execute(CTileJob* job, int, int*)
{
    CTileChannelSet* state = job->GetState();
    if (!state || !state->EnsureMaskPlane(0))
        return 0;
    CTile* mask = state->GetMaskPlane();
    const int mode = state->GetColorMode();
    CTile* planes[4] = {};
    const int n = std::min(GetModeChannelCount(mode), state->GetChannelCount());
    if (n > 4)
        return 0;
    for (int c = 0; c < n; ++c)
        if (!(planes[c] = job->GetChannelTile(c)))
            return 0;
    if (!LockTiles(planes, n))
        return 0;
    if (!mask->Lock())
    {
        UnlockTiles(planes, n);
        return 0;
    }
    const CIntRect valid = job->GetValidRect();
    const std::uint8_t* record = job->GetRecordData();
    if (record && mode == COLOR_MODE_RGB && n == 3)
        ColorRangeKernelRgb(mask, planes, record, valid);
    else if (record && mode == COLOR_MODE_CMYK && n == 4)
        ColorRangeKernelCmyk(mask, planes, record, valid);
    else if (record && mode == COLOR_MODE_GRAY && n == 1)
        ColorRangeKernelGray(mask, planes, record, valid);
    mask->MarkDirty();
    mask->Unlock();
    UnlockTiles(planes, n);
    return 1;
}

// --- 27, 28
// ---------------------------------------------------------------------------------------

void CChannelToMaskOperation::AccumulateChannels(int*, int* maskPresent, int* count, int* maximum,
                                                 const std::uint8_t*)
{
    AddMask(maskPresent, count, maximum);
}

int CChannelToMaskOperation::IsRecordExecutable(const std::uint8_t* record, int)
{
    int mode = ReadInt(record, 1);
    return mode >= 0 && mode <= 2;
}

int CChannelToMaskOperation::Execute(CTileJob* job, int, int*)
{
    CTileChannelSet* state = job->GetState();
    if (!state || !state->EnsureMaskPlane(0))
        return 0;
    CTile* mask = state->GetMaskPlane();
    const int channel = job->GetIntParam(0);
    const int mode = job->GetIntParam(1);
    if (channel >= state->GetChannelCount())
        return 1;
    CTile* source = channel < 0 ? mask : job->GetChannelTile(channel);
    if (!source)
        return 0;
    switch (mode)
    {
    case 0:
        return mask->CopyFrom(source);
    case 1:
        return mask->AddSaturating(source);
    case 2:
        return mask->SubtractWithOffset(source, 0);
    default:
        return 0;
    }
}

void CMaskToChannelOperation::AccumulateChannels(int*, int*, int* count, int* maximum,
                                                 const std::uint8_t* record)
{
    if (*count < MAX_TILE_CHANNELS && ReadInt(record, 0) == 0)
        ++*count;
    RaiseMaximum(count, maximum);
}

int CMaskToChannelOperation::Execute(CTileJob* job, int, int*)
{
    CTileChannelSet* state = job->GetState();
    if (!state)
        return 0;
    const int p0 = job->GetIntParam(0);
    int target;
    if (state->GetChannelCount() < MAX_TILE_CHANNELS)
    {
        if (p0 == 0)
        {
            // A new channel, cleared, not a coverage channel.
            if (!state->AddChannel())
                return 0;
            target = state->GetChannelCount() - 1;
            if (!state->EnsurePlane(target) || !state->GetPlane(target)->Clear())
                return 0;
            state->SetChannelBit0(target, false);
        }
        else
            target = p0 - 1;
    }
    else
        target = p0;
    CTile* mask = state->GetMaskPlane();
    if (!mask || target < 0 || target >= state->GetChannelCount() || !state->EnsurePlane(target))
        return 0;
    return state->GetPlane(target)->CopyFrom(mask);
}

// --- 29, 30
// ---------------------------------------------------------------------------------------

void TriangleBlurPass(const CPaddedTile& source, CPaddedTile* destination, int r, bool columns)
{
    const int stride = source.GetStride();
    // Steps along the pass and across it, in bytes of the padded buffers.
    const int along = columns ? stride : 1;
    const int across = columns ? 1 : stride;
    const int dAlong = columns ? destination->GetStride() : 1;
    const int dAcross = columns ? 1 : destination->GetStride();
    const int total = (r + 1) * (r + 1);
    for (int line = 0; line < TILE_SIZE; ++line)
    {
        const std::uint8_t* s = source.GetPixelPtr(0, 0) + line * across;
        std::uint8_t* d = destination->GetPixelPtr(0, 0) + line * dAcross;
        // The weighted sum at position 0, the sum of its left half with the centre and of the
        // right half reaching one beyond.
        int weighted = 0;
        int left = 0;
        int right = 0;
        for (int k = -r; k <= r; ++k)
            weighted += (r + 1 - (k < 0 ? -k : k)) * s[k * along];
        for (int k = -r; k <= 0; ++k)
            left += s[k * along];
        for (int k = 1; k <= r + 1 && k < TILE_SIZE + r; ++k)
            right += s[k * along];
        for (int i = 0; i < TILE_SIZE; ++i)
        {
            d[i * dAlong] = static_cast<std::uint8_t>(weighted / total);
            if (i + 1 == TILE_SIZE)
                break;
            weighted += right - left;
            left += s[(i + 1) * along] - s[(i - r) * along];
            right -= s[(i + 1) * along];
            if (i + r + 2 < TILE_SIZE + r)
                right += s[(i + r + 2) * along];
        }
    }
}

int CBlurPassOperation::NeedsSpareState()
{
    return 1;
}

int CBlurPassOperation::GetInputTiles(CTileJob* job, CIntPoint** list, int* count)
{
    return ListNeighbourTiles(job, list, count);
}

int CBlurPassOperation::GetDependentTiles(CTileJob* job, CIntPoint** list, int* count)
{
    return ListNeighbourTiles(job, list, count);
}

int CBlurPassOperation::IsTileLocal()
{
    return 0;
}

int CBlurPassOperation::Execute(CTileJob* job, int, int*)
{
    if (!job->KeepSpareState())
        return 0;
    CTiledImage* image = job->GetImage();
    if (!image)
        return 0;
    const CIntPoint tile = job->GetTilePos();
    const int history = job->GetHistoryIndex();
    if (image->IsUniformNeighbourhoodAtStamp(tile, history, -1, nullptr))
        return 1;
    const int r =
        std::clamp(job->GetIntParam(0) >> std::min(job->GetLevel(), 31), 0, MAX_BLUR_RADIUS);
    if (r == 0)
        return 1;
    PaddedPtr source(new CPaddedTile(r));
    if (!source || !source->IsValid() || !image->FillPaddedTile(source.get(), tile, history, -1))
        return 0;
    std::uint8_t value = 0;
    if (source->IsUniform(&value))
        return 1;
    PaddedPtr destination(new CPaddedTile(r));
    if (!destination || !destination->IsValid())
        return 0;
    TriangleBlurPass(*source, destination.get(), r, m_columns);
    return image->StorePaddedTile(destination.get(), tile, -1);
}

// --- 183
// ------------------------------------------------------------------------------------------

int CConvolve5Operation::IsRecordExecutable(const std::uint8_t* record, int)
{
    return ReadInt(record, 25) != 0;
}

namespace
{

// The convolution of source (border 2) into destination's interior through the mask. Any
// thread.
void Convolve5Plane(CPaddedTile* destination, const CPaddedTile& source, CTile* mask,
                    const CConvolutionParameters& p)
{
    for (int y = 0; y < TILE_SIZE; ++y)
    {
        std::uint8_t* d = destination->GetPixelPtr(0, y);
        for (int x = 0; x < TILE_SIZE; ++x)
        {
            std::int64_t sum = 0;
            for (int j = 0; j < 5; ++j)
            {
                const std::uint8_t* s = source.GetPixelPtr(x - 2, y + j - 2);
                for (int i = 0; i < 5; ++i)
                    sum += p.m_weights[j * 5 + i] * s[i];
            }
            std::int64_t v = std::clamp<std::int64_t>(sum / p.m_divisor - p.m_offset, 0, 255);
            int h = source.GetPixel(x, y);
            d[x] = mask ? MixThroughMask(h, static_cast<int>(v), mask->GetPixel(x, y))
                        : static_cast<std::uint8_t>(v);
        }
    }
}

class CConvolve5KernelWork : public CGatheredKernelWork
{
public:
    explicit CConvolve5KernelWork(CTileJob* job)
        : CGatheredKernelWork(job->GetImage(), job->GetTilePos()),
          m_parameters(ReadConvolutionParameters(job, 5))
    {
    }

protected:
    int FilterPlane(CPaddedTile* destination, const CPaddedTile* source, CTile* mask) override
    {
        Convolve5Plane(destination, *source, mask, m_parameters);
        return 1;
    }

private:
    CConvolutionParameters m_parameters;
};

} // namespace

int CConvolve5Operation::Execute(CTileJob* job, int, int*)
{
    if (job->IsTileUnselected())
        return job->MarkSpareStateCurrent();
    if (job->GetIntParam(25) == 0)
        return 0;
    const CConvolutionParameters parameters = ReadConvolutionParameters(job, 5);
    PaddedPtr source(new CPaddedTile(2));
    PaddedPtr destination(new CPaddedTile(2));
    CTile* mask = nullptr;
    int maskOk = job->GetSelectionMask(&mask);
    int ok = job->KeepSpareState() && source && source->IsValid() && destination &&
             destination->IsValid() && maskOk;
    CTiledImage* image = job->GetImage();
    const CIntPoint tile = job->GetTilePos();
    const int n = job->GetChannelCount();
    for (int c = 0; c < n && ok; ++c)
    {
        if (!job->IsChannelSelected(c))
            continue;
        if (!image->FillPaddedTile(source.get(), tile, job->GetHistoryIndex(), c))
        {
            ok = 0;
            break;
        }
        Convolve5Plane(destination.get(), *source, mask, parameters);
        ok = image->StorePaddedTile(destination.get(), tile, c);
    }
    if (mask)
        mask->Unlock();
    return ok;
}

int CConvolve5Operation::BeginKernelWork(CTileJob* job, CTileKernelWork** work)
{
    *work = nullptr;
    // An unselected tile only marks its spare state, which Execute does at once.
    if (job->IsTileUnselected() || job->GetIntParam(25) == 0)
        return 1;
    std::unique_ptr<CConvolve5KernelWork> made(new (std::nothrow) CConvolve5KernelWork(job));
    if (!made || !KeepSpareAndTakeSelection(job, made.get()))
        return 0;
    for (int c = 0; c < job->GetChannelCount(); ++c)
        if (job->IsChannelSelected(c) && !made->AddPlane(2, c, job->GetHistoryIndex(), -1))
            return 0;
    *work = made.release();
    return 1;
}
