// Gradients recorded into objects: the gradient's colours become lookup tables of the
// document's mode in the object's store, and the record places them between two points.
#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/document/composition.h"
#include "kiln/document/gradient.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/color_values.h"
#include "kiln/kernels/fills.h"
#include "kiln/kernels/lut_set.h"
#include "kiln/operations/lookup_table_store.h"
#include "kiln/operations/operation_ids.h"

#include <algorithm>

int CObjectLayer::RecordGradient(CRealPoint start, CRealPoint end, const CGradient& gradient,
                                 int colorMode, int level, int mapFlag)
{
    const int k = GetModeChannelCount(colorMode);
    if (k <= 0 || k > 4)
        return 0;
    CChannelLutSet tables(k + 1);
    if (!tables.IsValid())
        return 0;

    CGradientRecord record{};
    record.m_colorMode = colorMode;
    record.m_shape = gradient.GetShape();
    record.m_blendMode = gradient.GetBlendMode();
    record.m_opacity = 255;
    const CIntPoint origin = GetPositionAtLevel(level);
    record.m_start = ScalePointFromLevel(CRealPoint(start.x - origin.x, start.y - origin.y), level);
    record.m_end = ScalePointFromLevel(CRealPoint(end.x - origin.x, end.y - origin.y), level);

    for (int i = 0; i < GRADIENT_ENTRIES; ++i)
    {
        const std::uint16_t* c = gradient.GetColor(i);
        CColor converted;
        ConvertColor(gradient.GetColorMode(), CColor(c[0], c[1], c[2], c[3]), colorMode,
                     &converted);
        for (int channel = 0; channel < k; ++channel)
            tables.GetTable(channel)[i] =
                static_cast<std::uint8_t>(std::min<int>(converted.GetChannel(channel), 255));
        tables.GetTable(k)[i] = gradient.GetOpacity(i);
    }

    if (!RecordCheckpoint(0))
        return 0;
    CLookupTableStore* store = GetLookupTables();
    if (!store || !store->InternTables(tables, record.m_tableIndexes))
        return 0;
    std::uint8_t bytes[GRADIENT_RECORD_BYTES];
    WriteGradientRecord(record, bytes);
    // Operation 159 is the gradient map of the Colorize filter.
    return RecordOperation(mapFlag ? OP_CONVERT_PIXELS : OP_GRADIENT_FILL, bytes,
                           GRADIENT_RECORD_BYTES);
}

int CComposition::ApplyGradientToSelected(CRealPoint start, CRealPoint end,
                                          const CGradient& gradient, int mapFlag)
{
    const int mode = GetColorMode();
    for (int i = 0; i < GetObjectCount(); ++i)
    {
        CObjectLayer* object = GetObject(i);
        if (!object->IsSelected())
            continue;
        const int ok = object->RecordGradient(start, end, gradient, mode, m_viewLevel, mapFlag);
        UpdateCompositeForObject(object, 1);
        if (!ok)
            return 0;
    }
    return 1;
}
