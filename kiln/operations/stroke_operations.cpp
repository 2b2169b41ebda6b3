#include "kiln/operations/stroke_operations.h"

#include "kiln/foundation/memory.h"
#include "kiln/operations/history_object.h"
#include "kiln/operations/operation_registry.h"
#include "kiln/operations/stroke_records.h"
#include "kiln/tiles/tiled_image.h"

#include <cmath>
#include <cstring>

CServiceSlot<IStrokeDabRenderer> g_strokeDabRendererService("stroke dab renderer");

namespace
{

constexpr int STYLE_PARAM = 21;
constexpr int OPACITY_PARAM = 8;
constexpr int BLACKNESS_PARAM = 14;
constexpr int CONCENTRATION_PARAM = 17;
constexpr int PAINT_MODE_BRUSH = 0;
constexpr int PAINT_MODE_ERASE = 1;
constexpr int PAINT_MODE_STAMP = 3;

// Operations 1 and 2 open with the same bounds and count, so either decodes as a bounds record.
CIntRect ScaledBoundsOf(CTileJob* job)
{
    CStrokeBoundsRecord r;
    DecodeStrokeBoundsRecord(job->GetRecordData(), &r);
    return ScaleStrokeRect(r.bounds, job->GetLevel());
}

int GuardAffectsTile(CTileJob* job)
{
    return CIntRect::Intersects(ScaledBoundsOf(job), job->GetTilePixelRect()) ? 1 : 0;
}

int GuardSkipCount(CTileJob* job)
{
    CStrokeBoundsRecord r;
    DecodeStrokeBoundsRecord(job->GetRecordData(), &r);
    return r.count;
}

// Clears the tile's coverage plane and readies the stroke's brush, when the table holds it.
void StartStrokeOnTile(CTileJob* job, IStrokeObject* object)
{
    if (CTiledImage* image = job->GetImage())
        image->ClearCoveragePlane(job->GetTilePos().x, job->GetTilePos().y);
    if (CBrushNib* nib = object->GetStrokeBrush(object->GetBrushIndex()))
        if (IStrokeDabRenderer* renderer = g_strokeDabRendererService.Require())
            renderer->PrepareStroke(nib);
}

// What both dab operations share: the brush, the dab point at the job level, and whether the
// dab's rectangle meets the tile at all.
struct CDabPlacement
{
    CBrushNib* nib = nullptr;
    IStrokeDabRenderer* renderer = nullptr;
    CRealPoint point;
    bool touchesTile = false;
};

int PlaceDab(CTileJob* job, IStrokeObject* object, CRealPoint recorded, CDabPlacement* placement)
{
    placement->nib = object->GetStrokeBrush(object->GetBrushIndex());
    if (!placement->nib)
        return 0;
    placement->renderer = g_strokeDabRendererService.Require();
    if (!placement->renderer)
        return 0;
    int s = placement->renderer->GetSizeScale(placement->nib);
    int level = job->GetLevel();
    CIntPoint footprint = placement->renderer->GetFootprint(placement->nib, s);
    double toLevel0 = std::ldexp(1.0, s);
    double toLevel = std::ldexp(1.0, -level);
    CRealRect rect(recorded.x * toLevel0, recorded.y * toLevel0,
                   (recorded.x + footprint.x) * toLevel0, (recorded.y + footprint.y) * toLevel0);
    CRealRect atLevel(rect.left * toLevel, rect.top * toLevel, rect.right * toLevel,
                      rect.bottom * toLevel);
    placement->point = CRealPoint(atLevel.left, atLevel.top);
    placement->touchesTile =
        CIntRect::Intersects(atLevel.ToIntRectOutward(), job->GetTilePixelRect());
    return 1;
}

// A percentage parameter as a byte; a damaged brush's parameter must not overflow on the way.
std::uint8_t PercentToByte(int percent)
{
    return static_cast<std::uint8_t>(static_cast<long long>(percent) * 255 / 100);
}

// The values of a dab that its record does not carry.
CDabVariation DefaultVariation(IStrokeDabRenderer* renderer, CBrushNib* nib, const CColor& color)
{
    CDabVariation v;
    for (int i = 0; i < 4; ++i)
        v.color[i] = color.m_values[i];
    v.variant = 0;
    v.concentration = PercentToByte(renderer->GetParam(nib, CONCENTRATION_PARAM));
    v.blackness = PercentToByte(renderer->GetParam(nib, BLACKNESS_PARAM));
    return v;
}

int RecordLengthOf(CTileJob* job)
{
    return job->GetRecordLength() > 0 ? job->GetRecordLength() : MAX_RECORD_BYTES;
}

int AppendTilesCovering(CTileJob* job, const CIntRect& pixels, CIntPoint** list, int* count)
{
    *list = nullptr;
    *count = 0;
    CTiledImage* image = job->GetImage();
    if (!image)
        return 1;
    CIntRect clipped = CIntRect::Intersect(pixels, image->GetPixelRect());
    if (clipped.IsEmpty())
        return 1;
    CIntRect range = image->TileRangeOfRect(clipped);
    if (range.left > range.right || range.top > range.bottom)
        return 1;
    long n = static_cast<long>(range.right - range.left + 1) * (range.bottom - range.top + 1);
    auto* points = static_cast<CIntPoint*>(MemAlloc(sizeof(CIntPoint) * static_cast<std::size_t>(n)));
    if (!points)
        return 0;
    int k = 0;
    for (int row = range.top; row <= range.bottom; ++row)
        for (int column = range.left; column <= range.right; ++column)
            points[k++] = CIntPoint(column, row);
    *list = points;
    *count = k;
    return 1;
}

CIntRect ExtentBoundsOf(CTileJob* job, CIntPoint* offset)
{
    CStrokeExtentRecord r;
    DecodeStrokeExtentRecord(job->GetRecordData(), &r);
    *offset = CIntPoint::ScaleDownPow2(r.offset, job->GetLevel());
    return ScaleStrokeRect(r.bounds, job->GetLevel());
}

template <class T>
CTileOperation* Make()
{
    return new T;
}

} // namespace

IStrokeObject* GetStrokeObject(IHistoryObject* object)
{
    return object ? dynamic_cast<IStrokeObject*>(object) : nullptr;
}

CIntRect ScaleStrokeRect(const CIntRect& rect, int level)
{
    double f = std::ldexp(1.0, -level);
    return CRealRect(rect.left * f, rect.top * f, rect.right * f, rect.bottom * f)
        .ToIntRectOutward();
}

// --- 1: bounds guard --------------------------------------------------------------------------

int CStrokeBoundsOperation::AffectsTile(CTileJob* job)
{
    return GuardAffectsTile(job);
}

int CStrokeBoundsOperation::GetSkipCount(CTileJob* job)
{
    return GuardSkipCount(job);
}

int CStrokeBoundsOperation::IsInterruptible()
{
    return 0;
}

int CStrokeBoundsOperation::IsRecordExecutable(const std::uint8_t*, int length)
{
    return length >= STROKE_BOUNDS_RECORD_BYTES;
}

// --- 2: live stroke parameters ----------------------------------------------------------------

int CStrokeParamsOperation::NeedsPreviousState(const std::uint8_t* record, IHistoryObject* object)
{
    CStrokeParamsRecord r;
    DecodeStrokeParamsRecord(record, &r);
    if (r.paintMode == PAINT_MODE_ERASE || r.paintMode == PAINT_MODE_STAMP)
        return 1;
    if (r.paintMode != PAINT_MODE_BRUSH)
        return 0;
    IStrokeObject* strokes = GetStrokeObject(object);
    CBrushNib* nib = strokes ? strokes->GetStrokeBrush(r.brushIndex) : nullptr;
    if (!nib)
        return 0;
    IStrokeDabRenderer* renderer = g_strokeDabRendererService.Require();
    return renderer && renderer->GetParam(nib, STYLE_PARAM) != 0 ? 1 : 0;
}

int CStrokeParamsOperation::Execute(CTileJob* job, int, int*)
{
    IStrokeObject* object = GetStrokeObject(job->GetObject());
    if (!object)
        return 0;
    CStrokeParamsRecord r;
    DecodeStrokeParamsRecord(job->GetRecordData(), &r);
    object->SetTextureSelector(r.textureSelector);
    object->SetBrushIndex(r.brushIndex);
    object->SetStrokeKind(r.paintMode);
    object->SetPaintColor(CColor(r.color[0], r.color[1], r.color[2], r.color[3]));
    object->SetStrokeMode(r.maskMode);
    object->SetVariationFlags(r.variationFlags);
    object->SetCloneOffset(r.stampOffset);
    StartStrokeOnTile(job, object);
    return 1;
}

int CStrokeParamsOperation::AffectsTile(CTileJob* job)
{
    return GuardAffectsTile(job);
}

int CStrokeParamsOperation::GetSkipCount(CTileJob* job)
{
    return GuardSkipCount(job);
}

int CStrokeParamsOperation::IsInterruptible()
{
    return 0;
}

int CStrokeParamsOperation::IsRecordExecutable(const std::uint8_t*, int length)
{
    return length >= STROKE_PARAMS_RECORD_BYTES;
}

// --- 3: generated stroke set-up ---------------------------------------------------------------

int CStrokeSetupOperation::Execute(CTileJob* job, int, int*)
{
    IStrokeObject* object = GetStrokeObject(job->GetObject());
    if (!object)
        return 0;
    CStrokeSetupRecord r;
    DecodeStrokeSetupRecord(job->GetRecordData(), &r);
    object->SetTextureSelector(r.textureSelector);
    object->SetBrushIndex(r.brushIndex);
    object->SetSampleColor(r.colorSampling);
    object->SetPaintColor(CColor(r.color[0], r.color[1], r.color[2], r.color[3]));
    object->SetStrokeMode(r.maskMode);
    object->SetVariationFlags(r.variationFlags);
    object->SetStrokeKind(PAINT_MODE_BRUSH);
    StartStrokeOnTile(job, object);
    return 1;
}

int CStrokeSetupOperation::IsInterruptible()
{
    return 0;
}

int CStrokeSetupOperation::IsRecordExecutable(const std::uint8_t*, int length)
{
    return length >= STROKE_SETUP_RECORD_BYTES;
}

// --- 7: live dab ------------------------------------------------------------------------------

int CStrokeOperation::Execute(CTileJob* job, int, int*)
{
    IStrokeObject* object = GetStrokeObject(job->GetObject());
    if (!object)
        return 0;
    int flags = object->GetVariationFlags();
    CRealPoint recorded;
    CDabVariation stored;
    if (!DecodeStrokeDabRecord(job->GetRecordData(), RecordLengthOf(job),
                               flags & DAB_VARIATION_MASK, &recorded, &stored))
        return 0;
    CDabPlacement placement;
    if (!PlaceDab(job, object, recorded, &placement))
        return 0;
    if (!placement.touchesTile)
        return 1;
    IStrokeDabRenderer* renderer = placement.renderer;
    CBrushNib* nib = placement.nib;
    CColor paint = object->GetPaintColor();
    CDabVariation v = DefaultVariation(renderer, nib, paint);
    int kind = object->GetStrokeKind();
    // A style brush painting normally recolours with the stroke's own colour only.
    bool keepPaintColor = renderer->GetParam(nib, STYLE_PARAM) != 0 && kind == PAINT_MODE_BRUSH;
    if ((flags & DAB_VARY_COLOR) && !keepPaintColor)
        std::memcpy(v.color, stored.color, sizeof v.color);
    if (flags & DAB_VARY_SIZE)
        v.variant = stored.variant;
    if (flags & DAB_VARY_CONCENTRATION)
        v.concentration = stored.concentration;
    if (flags & DAB_VARY_BLACKNESS)
        v.blackness = stored.blackness;
    int level = job->GetLevel();
    auto opacity = PercentToByte(renderer->GetParam(nib, OPACITY_PARAM));
    return renderer->RenderDab(nib, job->GetObject(), job->GetTilePos(), placement.point,
                               v.variant, v.color, level, job->GetColorMode(),
                               object->GetTextureSelector(), v.concentration, opacity,
                               v.blackness, object->GetStrokeMode(), kind,
                               CIntPoint::ScaleDownPow2(object->GetCloneOffset(), level),
                               (flags & DAB_SHIFT_HELD) ? 1 : 0);
}

int CStrokeOperation::IsInterruptible()
{
    return 0;
}

int CStrokeOperation::IsRecordExecutable(const std::uint8_t*, int length)
{
    return length >= DAB_POSITION_BYTES;
}

// --- 8: generated dab -------------------------------------------------------------------------

int CDynamicStrokeOperation::Execute(CTileJob* job, int, int*)
{
    IStrokeObject* object = GetStrokeObject(job->GetObject());
    if (!object)
        return 0;
    int flags = object->GetVariationFlags() & DAB_VARIATION_MASK;
    CDynamicDabRecord record;
    if (!DecodeDynamicDabRecord(job->GetRecordData(), RecordLengthOf(job), flags, &record))
        return 0;
    CDabPlacement placement;
    if (!PlaceDab(job, object, record.position, &placement))
        return 0;
    if (!placement.touchesTile)
        return 1;
    IStrokeDabRenderer* renderer = placement.renderer;
    CBrushNib* nib = placement.nib;
    int level = job->GetLevel();
    int colorMode = job->GetColorMode();
    CColor paint = object->GetPaintColor();
    CDabVariation v = DefaultVariation(renderer, nib, paint);
    if (flags)
    {
        CDabVariation drawn = v;
        if (record.mark)
            drawn = record.variation;
        else
        {
            std::uint16_t base[4];
            std::memcpy(base, paint.m_values, sizeof base);
            if (object->GetSampleColor() &&
                !renderer->SampleAreaColor(nib, job->GetObject(), job->GetTilePos(),
                                           placement.point, level, colorMode, base))
                return 0;
            if (flags & DAB_VARY_COLOR)
                renderer->VaryDabColor(nib, drawn.color, base, colorMode);
            if (flags & DAB_VARY_SIZE)
                drawn.variant = renderer->VaryDabSize(nib);
            if (flags & DAB_VARY_CONCENTRATION)
                drawn.concentration = renderer->VaryDabConcentration(nib);
            if (flags & DAB_VARY_BLACKNESS)
                drawn.blackness = renderer->VaryDabBlackness(nib);
            std::uint8_t bytes[MAX_DAB_RECORD_BYTES];
            std::memcpy(bytes, job->GetRecordData(), DAB_POSITION_BYTES);
            int length = EncodeComputedDynamicDab(drawn, flags, bytes);
            if (!object->RecordStrokeStep(job->GetHistoryIndex(), bytes, length))
                return 0;
        }
        if (flags & DAB_VARY_COLOR)
            std::memcpy(v.color, drawn.color, sizeof v.color);
        if (flags & DAB_VARY_SIZE)
            v.variant = drawn.variant;
        if (flags & DAB_VARY_CONCENTRATION)
            v.concentration = drawn.concentration;
        if (flags & DAB_VARY_BLACKNESS)
            v.blackness = drawn.blackness;
    }
    auto opacity = PercentToByte(renderer->GetParam(nib, OPACITY_PARAM));
    return renderer->RenderDab(nib, job->GetObject(), job->GetTilePos(), placement.point,
                               v.variant, v.color, level, colorMode,
                               object->GetTextureSelector(), v.concentration, opacity,
                               v.blackness, object->GetStrokeMode(), object->GetStrokeKind(),
                               CIntPoint(0, 0), 0);
}

int CDynamicStrokeOperation::IsInterruptible()
{
    return 0;
}

int CDynamicStrokeOperation::IsRecordExecutable(const std::uint8_t*, int length)
{
    return length >= DAB_POSITION_BYTES;
}

// --- 12: Stamp extent -------------------------------------------------------------------------

int CStrokeExtentOperation::AffectsTile(CTileJob* job)
{
    CIntPoint offset;
    return CIntRect::Intersects(ExtentBoundsOf(job, &offset), job->GetTilePixelRect()) ? 1 : 0;
}

int CStrokeExtentOperation::AffectsTileAtOffset(CTileJob* job)
{
    CIntPoint offset;
    CIntRect bounds = ExtentBoundsOf(job, &offset);
    return CIntRect::Intersects(CIntRect::Add(bounds, offset), job->GetTilePixelRect()) ? 1 : 0;
}

int CStrokeExtentOperation::GetInputTiles(CTileJob* job, CIntPoint** list, int* count)
{
    CIntPoint offset;
    ExtentBoundsOf(job, &offset);
    return AppendTilesCovering(job, CIntRect::Add(job->GetTilePixelRect(), offset), list, count);
}

int CStrokeExtentOperation::GetDependentTiles(CTileJob* job, CIntPoint** list, int* count)
{
    *list = nullptr;
    *count = 0;
    if (!AffectsTileAtOffset(job))
        return 1;
    CIntPoint offset;
    CIntRect bounds = ExtentBoundsOf(job, &offset);
    CIntRect readers = CIntRect::Intersect(CIntRect::Subtract(job->GetTilePixelRect(), offset),
                                           bounds);
    return AppendTilesCovering(job, readers, list, count);
}

int CStrokeExtentOperation::IsRecordExecutable(const std::uint8_t*, int length)
{
    return length >= STROKE_EXTENT_RECORD_BYTES;
}

int RegisterStrokeOperations()
{
    int ok = RegisterOperationFactory(OP_STROKE_BOUNDS, Make<CStrokeBoundsOperation>);
    ok = RegisterOperationFactory(OP_STROKE_PARAMS, Make<CStrokeParamsOperation>) && ok;
    ok = RegisterOperationFactory(OP_STROKE_SETUP, Make<CStrokeSetupOperation>) && ok;
    ok = RegisterOperationFactory(OP_STROKE, Make<CStrokeOperation>) && ok;
    ok = RegisterOperationFactory(OP_DYNAMIC_STROKE, Make<CDynamicStrokeOperation>) && ok;
    ok = RegisterOperationFactory(OP_STROKE_EXTENT, Make<CStrokeExtentOperation>) && ok;
    return ok;
}
