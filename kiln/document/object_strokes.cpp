// Brushed strokes recorded into an object: the live dab record, and the generated strokes along
// paths and lines with their dab walk.
#include "kiln/document/object_strokes.h"

#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/document/brush_table.h"
#include "kiln/document/composition.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/object_transform.h"
#include "kiln/document/path.h"
#include "kiln/document/path_collection.h"
#include "kiln/foundation/point_containers.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/operations/stroke_records.h"

#include <cmath>
#include <cstdint>

CServiceSlot<IStrokeBrushes> g_strokeBrushesService("stroke brushes");

namespace
{

struct CDabWalkSetup
{
    double spacing = 1.0;
    CRealPoint half;
    int flags = 0;
};

// The checkpoint and set-up record of a generated stroke, and the spacing, half footprint and
// variation flags its dab walk takes. 0 when the stroke cannot start.
int BeginGeneratedStroke(CObjectLayer* object, const CColor& color, int level, int maskMode,
                         CDabWalkSetup* setup)
{
    if (!object->RecordCheckpoint(0))
        return 0;
    IStrokeBrushes* brushes = g_strokeBrushesService.Require();
    IBrushFootprint* footprints = g_brushFootprintService.Require();
    if (!brushes || !footprints)
        return 0;
    CObjectBrushTable* table = object->GetBrushTable();
    const int texture = brushes->GetTextureReference(object->GetTextureNames());
    const CBrushDescriptor* current = brushes->GetCurrentBrush();
    int index = current ? table->Find(current) : -1;
    if (current && index < 0)
        index = table->Add(current);
    if (index < 0)
        return 0;
    CBrushNib* nib = table->GetAt(index);
    const int flags = brushes->GetVariationFlags(nib);

    CStrokeSetupRecord record{};
    record.textureSelector = texture;
    record.brushIndex = static_cast<std::int16_t>(index);
    record.colorSampling = 0;
    color.GetValues(record.color);
    record.maskMode = maskMode;
    record.variationFlags = static_cast<std::uint8_t>(flags);
    std::uint8_t bytes[STROKE_SETUP_RECORD_BYTES];
    EncodeStrokeSetupRecord(record, bytes);
    if (!object->RecordOperation(OP_STROKE_SETUP, bytes, STROKE_SETUP_RECORD_BYTES))
        return 0;

    const CIntPoint footprint = footprints->GetFootprint(nib, level);
    setup->spacing = brushes->GetSpacingAtLevel(nib, level);
    setup->half = CRealPoint(footprint.x / 2.0, footprint.y / 2.0);
    setup->flags = flags;
    return 1;
}

// Dabs every spacing along a polyline, across its corners; the distance still to go before the
// next dab carries from one segment to the next.
class CDabWalk
{
public:
    CDabWalk(CObjectLayer* object, double spacing, CRealPoint half, int flags)
        : m_object(object), m_spacing(spacing), m_half(half), m_flags(flags)
    {
    }

    void StartPath() { m_left = 0.0; }

    int Segment(CRealPoint a, CRealPoint b)
    {
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        double rest = length;
        while (rest > 0.0)
        {
            if (m_left == 0.0)
            {
                const double t = (length - rest) / length;
                if (!Place(CRealPoint(a.x + dx * t - m_half.x, a.y + dy * t - m_half.y)))
                    return 0;
                m_left = m_spacing;
            }
            else if (m_left <= rest)
            {
                rest -= m_left;
                m_left = 0.0;
            }
            else
            {
                m_left -= rest;
                rest = 0.0;
            }
        }
        return 1;
    }

private:
    int Place(CRealPoint position)
    {
        std::uint8_t bytes[MAX_DAB_RECORD_BYTES];
        const int length = EncodeDynamicDabRecord(position, m_flags, bytes);
        return m_object->RecordOperation(OP_DYNAMIC_STROKE, bytes, length);
    }

    CObjectLayer* m_object;
    double m_spacing;
    CRealPoint m_half;
    int m_flags;
    double m_left = 0.0;
};

} // namespace

void CObjectLayer::SetPaintColor(const CColor& color)
{
    std::uint16_t values[4];
    color.GetValues(values);
    for (int c = 0; c < 4; ++c)
    {
        m_strokeColor[2 * c] = static_cast<std::uint8_t>(values[c] & 255);
        m_strokeColor[2 * c + 1] = static_cast<std::uint8_t>(values[c] >> 8);
    }
}

CColor CObjectLayer::GetPaintColor() const
{
    std::uint16_t values[4];
    for (int c = 0; c < 4; ++c)
        values[c] =
            static_cast<std::uint16_t>(m_strokeColor[2 * c] | (m_strokeColor[2 * c + 1] << 8));
    return CColor(values[0], values[1], values[2], values[3]);
}

CBrushNib* CObjectLayer::GetStrokeBrush(int index) const
{
    if (!m_brushTable || index < 0 || index >= m_brushTable->GetCount())
        return nullptr;
    return m_brushTable->GetAt(index);
}

int CObjectLayer::RecordStrokeDab(const CLiveDabRecord& dab)
{
    std::uint8_t bytes[MAX_DAB_RECORD_BYTES];
    const int length = EncodeStrokeDabRecord(dab, bytes);
    return RecordOperation(OP_STROKE, bytes, length);
}

int CObjectLayer::StrokePaths(CPathCollection* paths, int colorMode, int level, int maskMode)
{
    const CRealPoint origin(m_position.x, m_position.y);
    paths->Offset(CRealPoint(-origin.x, -origin.y));
    CColor color;
    if (IStrokeBrushes* brushes = g_strokeBrushesService.Get())
        brushes->GetPickerColor(colorMode, &color);
    CDabWalkSetup setup;
    int ok = BeginGeneratedStroke(this, color, level, maskMode, &setup);
    if (ok)
    {
        CDabWalk walk(this, setup.spacing, setup.half, setup.flags);
        for (int i = 0; ok && i < paths->GetCount(); ++i)
        {
            CPolygon polygon;
            if (!paths->GetPath(i)->FlattenAtLevel(&polygon, this, level))
            {
                ok = 0;
                break;
            }
            walk.StartPath();
            for (int k = 1; ok && k < polygon.GetCount(); ++k)
                ok = walk.Segment(polygon.GetRealPoint(k - 1), polygon.GetRealPoint(k));
        }
    }
    if (ok)
        ok = RecordOperation(OP_NONE, nullptr, 0);
    paths->Offset(origin);
    return ok;
}

int CObjectLayer::StrokeLine(CRealPoint from, CRealPoint to, int colorMode, int level, int maskMode,
                             const CColorTable* colorTable)
{
    CColor color;
    if (IStrokeBrushes* brushes = g_strokeBrushesService.Get())
    {
        if (colorMode != COLOR_MODE_INDEXED)
        {
            brushes->GetPickerColor(colorMode, &color);
        }
        else
        {
            // An indexed line paints the table entry nearest to the Picker's colour.
            brushes->GetPickerColor(COLOR_MODE_RGB, &color);
            const int index =
                colorTable ? colorTable->FindNearest(color.GetChannel(0), color.GetChannel(1),
                                                     color.GetChannel(2))
                           : 0;
            color.SetChannel(0, static_cast<std::uint16_t>(index));
        }
    }
    CDabWalkSetup setup;
    if (!BeginGeneratedStroke(this, color, level, maskMode, &setup))
        return 0;
    CDabWalk walk(this, setup.spacing, setup.half, setup.flags);
    if (!walk.Segment(from, to))
        return 0;
    return RecordOperation(OP_NONE, nullptr, 0);
}

int CComposition::StrokePathOnSelected()
{
    CPathCollection* paths = GetCurrentPathEntry();
    if (!paths)
        return 1;
    const int mode = GetColorMode();
    for (int i = 0; i < GetObjectCount(); ++i)
    {
        CObjectLayer* object = GetObject(i);
        if (!object->IsSelected())
            continue;
        const int ok = object->StrokePaths(paths, mode, m_viewLevel, m_maskMode);
        UpdateCompositeForObject(object, 1);
        if (!ok)
            return 0;
    }
    return 1;
}

int CComposition::StrokeLineOnSelected(CRealPoint from, CRealPoint to)
{
    const int mode = GetColorMode();
    for (int i = 0; i < GetObjectCount(); ++i)
    {
        CObjectLayer* object = GetObject(i);
        if (!object->IsSelected())
            continue;
        const CIntPoint p = object->GetPositionAtLevel(m_viewLevel);
        const CRealPoint a(from.x - p.x, from.y - p.y);
        const CRealPoint b(to.x - p.x, to.y - p.y);
        const int ok = object->StrokeLine(a, b, mode, m_viewLevel, m_maskMode, m_colorTable);
        UpdateCompositeForObject(object, 1);
        if (!ok)
            return 0;
    }
    return 1;
}
