// The stroke records of a damaged journal run through the six stroke operations on every tile
// of a small object at one level: guards, skip counts, previous-state needs, executions and the
// Stamp extent's tile lists. The renderer is a stand-in that only checks what it is given.
#include "fuzz/support/kiln_engine.h"

#include "kiln/color/color_modes.h"
#include "kiln/foundation/color_values.h"
#include "kiln/foundation/memory.h"
#include "kiln/operations/history_object.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/operations/stroke_operations.h"
#include "kiln/operations/stroke_records.h"
#include "kiln/tiles/tiled_image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{

struct CFuzzBrush
{
    int sizeScale = 0;
    CIntPoint footprint{1, 1};
    std::uint8_t drawn = 0;
};

CFuzzBrush* Brush(CBrushNib* nib)
{
    return reinterpret_cast<CFuzzBrush*>(nib);
}

class CFuzzRenderer final : public IStrokeDabRenderer
{
public:
    int GetSizeScale(CBrushNib* nib) override { return Brush(nib)->sizeScale; }
    CIntPoint GetFootprint(CBrushNib* nib, int) override { return Brush(nib)->footprint; }
    int GetParam(CBrushNib* nib, int index) override
    {
        return index == 21 ? Brush(nib)->drawn & 1 : Brush(nib)->drawn * 1000003;
    }
    int PrepareStroke(CBrushNib*) override { return 1; }
    int RenderDab(CBrushNib*, IHistoryObject*, CIntPoint, CRealPoint point, std::uint8_t,
                  const std::uint16_t*, int, int, std::int32_t, std::uint8_t, std::uint8_t,
                  std::uint8_t, int, int, CIntPoint, int) override
    {
        if (!std::isfinite(point.x) || !std::isfinite(point.y))
            std::abort(); // a dab placed nowhere
        return 1;
    }
    void VaryDabColor(CBrushNib* nib, std::uint16_t* out, const std::uint16_t* color,
                      int) override
    {
        for (int i = 0; i < 4; ++i)
            out[i] = static_cast<std::uint16_t>(color[i] ^ Brush(nib)->drawn);
    }
    std::uint8_t VaryDabSize(CBrushNib* nib) override { return Brush(nib)->drawn; }
    std::uint8_t VaryDabConcentration(CBrushNib* nib) override { return Brush(nib)->drawn; }
    std::uint8_t VaryDabBlackness(CBrushNib* nib) override { return Brush(nib)->drawn; }
    int SampleAreaColor(CBrushNib* nib, IHistoryObject*, CIntPoint, CRealPoint, int, int,
                        std::uint16_t* out) override
    {
        std::memset(out, 0, 8);
        return Brush(nib)->drawn & 1;
    }
};

// An object of four levels and its stroke state; its "journal" is the record buffers.
class CFuzzObject final : public IHistoryObject, public IStrokeObject
{
public:
    CFuzzObject()
    {
        for (int level = 0; level < 4; ++level)
            m_levels[level].reset(
                new CTiledImage(300 >> level, 200 >> level, 3, COLOR_MODE_RGB, CColor(), 1));
    }
    bool IsValid() const
    {
        for (const auto& level : m_levels)
            if (!level || !level->IsValid())
                return false;
        return true;
    }
    int UpdateTile(CIntPoint, int, IProgress*) override { return 1; }
    CTiledImage* GetLevel(int level) const override { return m_levels[level].get(); }
    int GetLevelCount() const override { return 4; }
    CLookupTableStore* GetLookupTables() const override { return nullptr; }
    CPolygon* GetPolygonAt(int) const override { return nullptr; }
    void SetTexture(const std::uint8_t*) override {}
    int RecordOperationInts(int, const std::int32_t*, int) override { return 0; }
    int DiscardRedo() override { return 0; }

    void SetTextureSelector(std::int32_t v) override { m_selector = v; }
    std::int32_t GetTextureSelector() const override { return m_selector; }
    void SetBrushIndex(std::int16_t v) override { m_brushIndex = v; }
    std::int16_t GetBrushIndex() const override { return m_brushIndex; }
    void SetStrokeKind(std::int32_t v) override { m_kind = v; }
    std::int32_t GetStrokeKind() const override { return m_kind; }
    void SetPaintColor(const CColor& c) override { m_color = c; }
    CColor GetPaintColor() const override { return m_color; }
    void SetStrokeMode(std::int32_t v) override { m_mode = v; }
    std::int32_t GetStrokeMode() const override { return m_mode; }
    void SetVariationFlags(std::uint8_t v) override { m_flags = v; }
    std::uint8_t GetVariationFlags() const override { return m_flags; }
    void SetSampleColor(std::int32_t v) override { m_sample = v; }
    std::int32_t GetSampleColor() const override { return m_sample; }
    void SetCloneOffset(CIntPoint p) override { m_clone = p; }
    CIntPoint GetCloneOffset() const override { return m_clone; }
    CBrushNib* GetStrokeBrush(int index) const override
    {
        return index == 0 ? reinterpret_cast<CBrushNib*>(m_brush) : nullptr;
    }
    int RecordStrokeStep(int index, const std::uint8_t* bytes, int length) override
    {
        if (index < 0 || index >= RECORDS || length < 0 || length > m_lengths[index])
            std::abort(); // a rewrite that changes a record's length
        std::memcpy(m_records[index], bytes, static_cast<std::size_t>(length));
        return 1;
    }

    static constexpr int RECORDS = 16;
    std::uint8_t m_records[RECORDS][MAX_RECORD_BYTES] = {};
    int m_lengths[RECORDS] = {};
    CFuzzBrush* m_brush = nullptr;

private:
    std::unique_ptr<CTiledImage> m_levels[4];
    std::int32_t m_selector = -1;
    std::int16_t m_brushIndex = 0;
    std::int32_t m_kind = 0;
    CColor m_color;
    std::int32_t m_mode = 0;
    std::uint8_t m_flags = 0;
    std::int32_t m_sample = 0;
    CIntPoint m_clone;
};

const OperationId STROKE_IDS[6] = {OP_STROKE_BOUNDS, OP_STROKE_PARAMS, OP_STROKE_SETUP,
                                   OP_STROKE,        OP_DYNAMIC_STROKE, OP_STROKE_EXTENT};

CTileOperation* MakeOperation(OperationId id)
{
    switch (id)
    {
    case OP_STROKE_BOUNDS:
        return new CStrokeBoundsOperation;
    case OP_STROKE_PARAMS:
        return new CStrokeParamsOperation;
    case OP_STROKE_SETUP:
        return new CStrokeSetupOperation;
    case OP_STROKE:
        return new CStrokeOperation;
    case OP_DYNAMIC_STROKE:
        return new CDynamicStrokeOperation;
    default:
        return new CStrokeExtentOperation;
    }
}

void CheckList(CIntPoint* list, int count)
{
    if (count < 0 || (count > 0 && !list))
        std::abort();
    MemFree(list);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::StartTileEngine();
    if (size < 5)
        return 0;
    static CFuzzRenderer renderer;
    g_strokeDabRendererService.Install(&renderer);
    // Four bytes of set-up: the level, the brush's size scale, footprint and drawn values.
    CFuzzBrush brush;
    int level = data[0] & 3;
    brush.sizeScale = data[1] % 7;
    brush.footprint = CIntPoint(1 + data[2], 1 + data[3] % 200);
    brush.drawn = data[4];
    std::unique_ptr<CFuzzObject> object(new CFuzzObject);
    if (!object->IsValid())
        return 0;
    object->m_brush = &brush;
    std::unique_ptr<CTileOperation> operations[6];
    for (int i = 0; i < 6; ++i)
        operations[i].reset(MakeOperation(STROKE_IDS[i]));

    // Then records: an id byte, a length byte, the bytes.
    std::size_t at = 5;
    for (int r = 0; r < CFuzzObject::RECORDS && at + 2 <= size; ++r)
    {
        int which = data[at] % 6;
        int length = data[at + 1] % (MAX_DAB_RECORD_BYTES + STROKE_PARAMS_RECORD_BYTES);
        at += 2;
        length = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(length), size - at));
        std::memcpy(object->m_records[r], data + at, static_cast<std::size_t>(length));
        object->m_lengths[r] = length;
        at += static_cast<std::size_t>(length);
        CTileOperation* operation = operations[which].get();
        if (!operation->IsRecordExecutable(object->m_records[r], length))
            continue;
        operation->NeedsPreviousState(object->m_records[r], object.get());
        CTiledImage* image = object->GetLevel(level);
        for (int row = 0; row < image->GetTileRows(); ++row)
            for (int column = 0; column < image->GetTileColumns(); ++column)
            {
                CTileJob job(object.get(), level, CIntPoint(column, row), r,
                             object->m_records[r], operation, length);
                if (job.AffectsTile())
                {
                    job.GetSkipCount();
                    CIntPoint* list = nullptr;
                    int count = 0;
                    if (job.GetInputTiles(&list, &count))
                        CheckList(list, count);
                    list = nullptr;
                    count = 0;
                    if (job.GetDependentTiles(&list, &count))
                        CheckList(list, count);
                    int cancelled = 0;
                    job.Execute(0, &cancelled);
                }
            }
    }
    g_strokeDabRendererService.Remove();
    return 0;
}
