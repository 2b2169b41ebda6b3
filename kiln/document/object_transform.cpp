#include "kiln/document/object_transform.h"

#include "kiln/document/brush_table.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/open_file_registry.h"
#include "kiln/document/path_collection.h"
#include "kiln/document/path_list.h"
#include "kiln/document/pxd_file.h"
#include "kiln/document/text_block.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/memory.h"
#include "kiln/foundation/point_containers.h"
#include "kiln/foundation/progress.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/operations/operation_journal.h"
#include "kiln/operations/operation_registry.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/tiled_image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

CServiceSlot<IBrushFootprint> g_brushFootprintService("brush footprints");

CRealPoint CentredFrameMinimum(CIntPoint size, const CMatrix2x2& t)
{
    const double right = size.x - 1.0, bottom = size.y - 1.0;
    const CRealPoint c(right / 2.0, bottom / 2.0);
    const CRealPoint corners[4] = {CRealPoint(0, 0), CRealPoint(0, bottom),
                                   CRealPoint(right, bottom), CRealPoint(right, 0)};
    CRealPoint minimum;
    for (int i = 0; i < 4; ++i)
    {
        const CRealPoint q = CMatrix2x2::Transform(t, corners[i] - c);
        if (i == 0 || q.x < minimum.x)
            minimum.x = q.x;
        if (i == 0 || q.y < minimum.y)
            minimum.y = q.y;
    }
    return minimum;
}

CFrameMapping::CFrameMapping(CIntPoint size, const CMatrix2x2& m, const CMatrix2x2& newTotal)
    : inverse(CMatrix2x2::Inverse(m)), n(newTotal)
{
    const CRealPoint c((size.x - 1.0) / 2.0, (size.y - 1.0) / 2.0);
    o1 = c + CMatrix2x2::Transform(inverse, CentredFrameMinimum(size, m));
    o2 = -CentredFrameMinimum(size, newTotal) - CMatrix2x2::Transform(newTotal, c);
}

CRealPoint CFrameMapping::Map(CRealPoint p) const
{
    return CMatrix2x2::Transform(n, CMatrix2x2::Transform(inverse, p) + o1) + o2;
}

namespace
{

CPolygon* PolygonAt(CPolygonList* list, int i)
{
    return static_cast<CPolygon*>(static_cast<CBaseObject*>(list->GetAt(i)));
}

std::int32_t Truncate(double v)
{
    if (!(v > -2147483648.0 && v < 2147483648.0))
        return v > 0 ? INT32_MAX : INT32_MIN;
    return static_cast<std::int32_t>(v);
}

CIntPoint TruncatePoint(CRealPoint p)
{
    return CIntPoint(Truncate(p.x), Truncate(p.y));
}

template <class T>
T Load(const std::uint8_t* bytes, int at)
{
    T v;
    std::memcpy(&v, bytes + at, sizeof v);
    return v;
}

template <class T>
void Store(std::uint8_t* bytes, int at, T v)
{
    std::memcpy(bytes + at, &v, sizeof v);
}

void StoreRect(std::uint8_t* b, const CIntRect& r)
{
    Store<std::int32_t>(b, 0, r.left);
    Store<std::int32_t>(b, 4, r.top);
    Store<std::int32_t>(b, 8, r.bottom);
    Store<std::int32_t>(b, 12, r.right);
}

CIntRect Outward(const CRealRect& r)
{
    return CIntRect(Truncate(std::floor(r.left)), Truncate(std::floor(r.top)),
                    Truncate(std::ceil(r.right)), Truncate(std::ceil(r.bottom)));
}

CRealRect UniteRect(const CRealRect& a, bool* empty, const CRealRect& b)
{
    if (*empty)
    {
        *empty = false;
        return b;
    }
    return CRealRect::Union(a, b);
}

// The walk over the journal that rewrites recorded geometry from the frame of m to that of n.
class CGeometryRewrite
{
public:
    CGeometryRewrite(CObjectLayer* object, const CMatrix2x2& m, const CMatrix2x2& n)
        : m_object(object), m_journal(object->GetJournal()), m_m(m), m_n(n)
    {
    }

    int Run()
    {
        COperationRegistry* registry = GetOperationRegistry();
        if (!m_journal)
            return 0;
        if (m_journal->GetCount() == 0)
            return 1;
        if (!registry)
            return 0;
        auto position = [&](int id) { return registry->Contains(id) ? registry->FindPosition(id) : -1; };
        m_params = position(OP_STROKE_PARAMS);
        m_setup = position(OP_STROKE_SETUP);
        m_gradient = position(OP_GRADIENT_FILL);
        m_extent = position(OP_STROKE_EXTENT);
        m_bounds = position(OP_STROKE_BOUNDS);
        m_stroke = position(OP_STROKE);
        m_dynamic = position(OP_DYNAMIC_STROKE);
        const int count = m_journal->GetCount();
        for (int i = 0; i < count;)
        {
            int at = 0;
            if (!m_journal->GetPosition(i, &at))
                return 0;
            if (at == m_params && m_params >= 0)
            {
                int next = 0;
                if (!RewriteStrokeParams(i, &next))
                    return 0;
                i = next;
                continue;
            }
            if (at == m_setup && m_setup >= 0)
            {
                int next = 0;
                if (!RewriteStrokeSetup(i, &next))
                    return 0;
                i = next;
                continue;
            }
            if (at == m_gradient && m_gradient >= 0 && !RewriteGradient(i))
                return 0;
            ++i;
        }
        return 1;
    }

private:
    bool Fetch(int i, std::uint8_t* bytes, int need)
    {
        int at = 0, length = 0;
        return m_journal->GetRecord(i, &at, bytes, &length) && length >= need;
    }
    bool IsAt(int i, int position)
    {
        int at = 0;
        return position >= 0 && i >= 0 && i < m_journal->GetCount() &&
               m_journal->GetPosition(i, &at) && at == position;
    }

    // The brush of a stroke and its frames at the level its dabs are stored at.
    struct Brush
    {
        int level = 0;
        CRealPoint oldHalf, newHalf;
        CRealRect footprint;
    };
    bool PrepareBrush(int index, Brush* brush, std::unique_ptr<CFrameMapping>* frames)
    {
        CObjectBrushTable* table = m_object->GetBrushTable();
        if (!table || index < 0 || index >= table->GetCount())
            return false;
        IBrushFootprint* footprints = g_brushFootprintService.Require();
        if (!footprints)
            return false;
        CBrushNib* nib = table->GetAt(index);
        brush->level = std::clamp(footprints->GetSizeScaleExponent(nib), 0, KILN_LEVEL_COUNT - 1);
        brush->oldHalf = footprints->GetDabHalfExtent(nib, m_m, brush->level);
        brush->newHalf = footprints->GetDabHalfExtent(nib, m_n, brush->level);
        const CIntPoint size = footprints->GetFootprint(nib, brush->level);
        brush->footprint = CRealRect(0, 0, size.x, size.y);
        const CIntPoint untransformed = m_object->GetUntransformedLevelSize(
            std::min(brush->level, m_object->GetLevelCount() - 1));
        frames->reset(new CFrameMapping(untransformed, m_m, m_n));
        return true;
    }

    // The dab position of bytes 0-5 moved to the new frame; its new place in level pixels.
    bool RewriteDab(int i, const Brush& brush, const CFrameMapping& frames, CRealPoint* placed)
    {
        std::uint8_t bytes[256];
        if (!Fetch(i, bytes, 6))
            return false;
        const std::int32_t vx = Load<std::int16_t>(bytes, 0) * 256 + bytes[2];
        const std::int32_t vy = Load<std::int16_t>(bytes, 3) * 256 + bytes[5];
        const CRealPoint p(vx / 256.0, vy / 256.0);
        const CRealPoint moved = frames.Map(p + brush.oldHalf) - brush.newHalf;
        const std::int32_t nx = Truncate(moved.x * 256.0), ny = Truncate(moved.y * 256.0);
        // The record holds a 16-bit high part: a position beyond it cannot be stored.
        if (nx >> 8 < INT16_MIN || nx >> 8 > INT16_MAX || ny >> 8 < INT16_MIN || ny >> 8 > INT16_MAX)
            return false;
        Store<std::int16_t>(bytes, 0, static_cast<std::int16_t>(nx >> 8));
        bytes[2] = static_cast<std::uint8_t>(nx & 255);
        Store<std::int16_t>(bytes, 3, static_cast<std::int16_t>(ny >> 8));
        bytes[5] = static_cast<std::uint8_t>(ny & 255);
        if (placed)
            *placed = moved;
        return m_journal->RewriteData(i, bytes, 6) != 0;
    }

    // Bounds groups among records first .. first + count - 1; their union in level-0 pixels.
    bool RewriteStrokeBounds(int first, int count, const Brush& brush, const CFrameMapping& frames,
                             CRealRect* united, bool* empty)
    {
        const int end = std::min(first + count, static_cast<int>(m_journal->GetCount()));
        for (int j = first; j < end;)
        {
            if (!IsAt(j, m_bounds))
            {
                ++j;
                continue;
            }
            std::uint8_t bytes[256];
            if (!Fetch(j, bytes, 20))
                return false;
            const int n = std::max(0, Load<std::int32_t>(bytes, 16));
            CRealRect local;
            bool localEmpty = true;
            const int dabsEnd = std::min(j + 1 + n, end);
            for (int k = j + 1; k < dabsEnd; ++k)
            {
                if (!IsAt(k, m_stroke))
                    continue;
                CRealPoint placed;
                if (!RewriteDab(k, brush, frames, &placed))
                    return false;
                CRealRect dab = brush.footprint;
                dab.MoveBy(placed.x, placed.y);
                local = UniteRect(local, &localEmpty, dab);
            }
            local = CRealRect::ScaleUpPow2(local, brush.level);
            StoreRect(bytes, Outward(local));
            if (!m_journal->RewriteData(j, bytes, 20))
                return false;
            if (!localEmpty)
                *united = UniteRect(*united, empty, local);
            j = dabsEnd;
        }
        return true;
    }

    bool RewriteExtent(int i, const CIntRect& rect, CIntPoint offset)
    {
        std::uint8_t bytes[256];
        if (!Fetch(i, bytes, 24))
            return false;
        StoreRect(bytes, rect);
        Store<std::int32_t>(bytes, 16, offset.x);
        Store<std::int32_t>(bytes, 20, offset.y);
        return m_journal->RewriteData(i, bytes, 24) != 0;
    }

    bool RewriteStrokeParams(int i, int* next)
    {
        std::uint8_t bytes[256];
        if (!Fetch(i, bytes, 56))
            return false;
        Brush brush;
        std::unique_ptr<CFrameMapping> frames;
        if (!PrepareBrush(Load<std::int16_t>(bytes, 32), &brush, &frames))
            return false;
        const bool offsetMode = Load<std::int32_t>(bytes, 36) == 3;
        CIntPoint offset(Load<std::int32_t>(bytes, 24), Load<std::int32_t>(bytes, 28));
        if (offsetMode)
        {
            const CMatrix2x2 nm = CMatrix2x2::Multiply(m_n, CMatrix2x2::Inverse(m_m));
            offset = TruncatePoint(CMatrix2x2::Transform(nm, CRealPoint(offset)));
            Store<std::int32_t>(bytes, 24, offset.x);
            Store<std::int32_t>(bytes, 28, offset.y);
        }
        const int count = std::max(0, Load<std::int32_t>(bytes, 16));
        CRealRect united;
        bool empty = true;
        if (!RewriteStrokeBounds(i + 1, count, brush, *frames, &united, &empty))
            return false;
        const CIntRect rect = empty ? CIntRect() : Outward(united);
        StoreRect(bytes, rect);
        if (!m_journal->RewriteData(i, bytes, 56))
            return false;
        if (offsetMode && IsAt(i - 1, m_extent) && !RewriteExtent(i - 1, rect, offset))
            return false;
        int after = i + 1 + count;
        if (IsAt(after, m_extent))
        {
            if (!RewriteExtent(after, rect, offset))
                return false;
            ++after;
        }
        *next = after;
        return true;
    }

    bool RewriteStrokeSetup(int i, int* next)
    {
        std::uint8_t bytes[256];
        if (!Fetch(i, bytes, 6))
            return false;
        Brush brush;
        std::unique_ptr<CFrameMapping> frames;
        if (!PrepareBrush(Load<std::int16_t>(bytes, 4), &brush, &frames))
            return false;
        int j = i + 1;
        while (IsAt(j, m_dynamic))
        {
            if (!RewriteDab(j, brush, *frames, nullptr))
                return false;
            ++j;
        }
        *next = j;
        return true;
    }

    bool RewriteGradient(int i)
    {
        std::uint8_t bytes[256];
        if (!Fetch(i, bytes, 120))
            return false;
        const CFrameMapping frames(m_object->GetUntransformedLevelSize(0), m_m, m_n);
        for (int at : {88, 104})
        {
            const CRealPoint p(Load<double>(bytes, at), Load<double>(bytes, at + 8));
            const CRealPoint q = frames.Map(p);
            Store<double>(bytes, at, std::trunc(q.x));
            Store<double>(bytes, at + 8, std::trunc(q.y));
        }
        return m_journal->RewriteData(i, bytes, 120) != 0;
    }

    CObjectLayer* m_object;
    COperationJournal* m_journal;
    CMatrix2x2 m_m, m_n;
    int m_params = -1, m_setup = -1, m_gradient = -1, m_extent = -1, m_bounds = -1,
        m_stroke = -1, m_dynamic = -1;
};

} // namespace

// --- the geometry of one object ------------------------------------------------------------

int CObjectLayer::TransformAnchorPoints(const CMatrix2x2& m, const CMatrix2x2& n)
{
    if (!m_hasAnchorA)
        return 1;
    const CFrameMapping frames(GetUntransformedLevelSize(0), m, n);
    m_anchorA = TruncatePoint(frames.Map(CRealPoint(m_anchorA)));
    if (m_hasAnchorB)
        m_anchorB = TruncatePoint(frames.Map(CRealPoint(m_anchorB)));
    return 1;
}

int CObjectLayer::RewriteRecordedGeometry(const CMatrix2x2& m, const CMatrix2x2& n)
{
    return CGeometryRewrite(this, m, n).Run();
}

int CObjectLayer::TransformObjectOutlines(const CMatrix2x2& m, const CMatrix2x2& n)
{
    const CFrameMapping frames(GetUntransformedLevelSize(0), m, n);
    for (int i = 0; m_polygons && i < m_polygons->GetCount(); ++i)
    {
        CPolygon* polygon = PolygonAt(m_polygons, i);
        if (polygon && !polygon->Transform(frames.inverse, frames.o1, frames.n, frames.o2))
            return 0;
    }
    for (int i = 0; m_paths && i < m_paths->GetCount(); ++i)
    {
        CPathCollection* collection = m_paths->GetPathCollectionAt<CPathCollection>(i);
        if (!collection)
            continue;
        collection->Transform(frames.inverse, frames.o1, frames.n, frames.o2);
        if (!collection->UpdateBounds(this))
            return 0;
    }
    return 1;
}

int CObjectLayer::SetSourceFile(const char* path, int format, int option, int rowCount)
{
    char* copy = nullptr;
    if (path && *path)
    {
        copy = static_cast<char*>(MemAlloc(std::strlen(path) + 1));
        if (!copy)
            return 0;
        std::strcpy(copy, path);
    }
    MemFree(m_sourcePath);
    m_sourcePath = copy;
    m_sourceFormat = format;
    m_sourceOption = option;
    m_sourceRowCount = rowCount;
    return 1;
}

namespace
{

// What a transform changes besides the levels, kept so that a failure puts it all back.
struct CGeometryBackup
{
    CIntPoint anchorA, anchorB;
    std::unique_ptr<COperationJournal> journal;
    std::unique_ptr<CObjectBrushTable> brushes;
    std::vector<std::unique_ptr<CPolygon>> polygons;
    std::vector<std::unique_ptr<CPathCollection>> paths;
};

} // namespace

// Bound to the frames: the levels are rebuilt by the callers, this keeps the rest.
static bool BackUpGeometry(CObjectLayer* object, CGeometryBackup* backup, CIntPoint a, CIntPoint b,
                           CPolygonList* polygons, CPathList* paths, int kilnMode)
{
    backup->anchorA = a;
    backup->anchorB = b;
    if (COperationJournal* journal = object->GetJournal())
    {
        backup->journal.reset(new COperationJournal);
        if (!backup->journal || !backup->journal->CopyFrom(*journal))
            return false;
    }
    if (CObjectBrushTable* table = object->GetBrushTable())
    {
        backup->brushes.reset(new CObjectBrushTable(kilnMode));
        if (!backup->brushes || !backup->brushes->CopyFrom(*table))
            return false;
    }
    for (int i = 0; polygons && i < polygons->GetCount(); ++i)
    {
        std::unique_ptr<CPolygon> copy(new CPolygon);
        CPolygon* source = PolygonAt(polygons, i);
        if (!copy || (source && !copy->CopyFrom(*source)))
            return false;
        backup->polygons.push_back(std::move(copy));
    }
    for (int i = 0; paths && i < paths->GetCount(); ++i)
    {
        std::unique_ptr<CPathCollection> copy(new CPathCollection);
        CPathCollection* source = paths->GetPathCollectionAt<CPathCollection>(i);
        if (!copy || (source && !copy->Assign(*source)))
            return false;
        backup->paths.push_back(std::move(copy));
    }
    return true;
}

static void RestoreGeometry(CObjectLayer* object, CGeometryBackup* backup, CIntPoint* a,
                            CIntPoint* b, CPolygonList* polygons, CPathList* paths)
{
    *a = backup->anchorA;
    *b = backup->anchorB;
    if (backup->journal && object->GetJournal())
        object->GetJournal()->CopyFrom(*backup->journal);
    if (backup->brushes && object->GetBrushTable())
        object->GetBrushTable()->CopyFrom(*backup->brushes);
    for (int i = 0; polygons && i < polygons->GetCount() && i < int(backup->polygons.size()); ++i)
        if (CPolygon* polygon = PolygonAt(polygons, i))
            polygon->CopyFrom(*backup->polygons[i]);
    for (int i = 0; paths && i < paths->GetCount() && i < int(backup->paths.size()); ++i)
        if (CPathCollection* collection = paths->GetPathCollectionAt<CPathCollection>(i))
            collection->Assign(*backup->paths[i]);
}

// --- transforms ------------------------------------------------------------------------------

int CObjectLayer::MakeUntransformedCopy(int* cancelled)
{
    if (cancelled)
        *cancelled = 0;
    if (m_untransformed)
        return 1;
    const CIntPoint size = GetSize();
    CObjectLayer* copy = nullptr;
    if (!m_sourcePath)
    {
        copy = new CObjectLayer(size.x, size.y, m_colorMode, m_background, m_channelCount, 1,
                                m_kilnMode);
        if (!copy || !copy->IsValid())
        {
            delete copy;
            return 0;
        }
        copy->SetFillSource(m_fillSource);
        // The generators of the base image go with the copy; the object's levels are rebuilt
        // by the caller.
        copy->SetLinkedObject(m_linked, m_linkedOffset);
        m_linked = nullptr;
        copy->SetTextBlock(m_textBlock);
        m_textBlock = nullptr;
    }
    else if (m_journal && (m_journal->GetCount() > 0 || m_sourceFormat == FILE_FORMAT_LRG))
    {
        // The base image is the source file opened again; nothing has moved yet, so a failure
        // (or a stop while the file is read) leaves the object as it was.
        IPxdSourceFiles* files = g_pxdSourceFilesService.Require();
        copy = files ? files->OpenImageFileAsObject(m_sourcePath, m_sourceFormat, 1,
                                                     m_sourceOption, m_kilnMode)
                     : nullptr;
        if (!copy || !copy->IsValid() || copy->GetLevelCount() != GetLevelCount())
        {
            delete copy;
            return 0;
        }
    }
    else
    {
        copy = new CObjectLayer(size.x, size.y, m_colorMode, m_background, m_channelCount,
                                m_undoDepth, m_kilnMode);
        if (!copy || !copy->IsValid() ||
            !copy->SetSourceFile(m_sourcePath, m_sourceFormat, m_sourceOption, m_sourceRowCount))
        {
            delete copy;
            return 0;
        }
        copy->DeleteLevels();
        copy->m_levels = m_levels;
        m_levels = nullptr;
    }
    m_untransformed = copy;
    return 1;
}

long CObjectLayer::EstimateTransformSize(const CMatrix2x2& b) const
{
    const CMatrix2x2 n = CMatrix2x2::Multiply(b, m_transform);
    const CIntPoint s = CMatrix2x2::TransformedExtent(n, GetUntransformedLevelSize(0));
    const CIntPoint grid = TileGridSizeFor(s);
    long tiles = static_cast<long>(grid.x) * grid.y;
    if (!m_untransformed)
    {
        const CIntPoint level0 = TileGridSizeFor(GetSize());
        tiles += static_cast<long>(level0.x) * level0.y;
    }
    return tiles;
}

namespace
{

// Level i of the object reads level j of the copy through t (see the level binding rule).
bool BindLevel(CTiledImage* level, CTiledImage* source, const CMatrix2x2& t, int interpolate)
{
    level->SetTransform(CIntPoint(source->GetWidth(), source->GetHeight()), t, interpolate);
    if (!t.IsDiagonal() && !level->AllocCoverageGrid())
        return false;
    level->SetSourceLevel(source);
    return true;
}

CMatrix2x2 ScaledBy(double s, const CMatrix2x2& n)
{
    CMatrix2x2 scale;
    scale.SetScale(CRealPoint(s, s));
    return CMatrix2x2::Multiply(scale, n);
}

} // namespace

int CObjectLayer::TransformObjectLevels(const CMatrix2x2& b, int interpolate, int* cancelled)
{
    m_modified = 1;
    if (cancelled)
        *cancelled = 0;
    const CMatrix2x2 n = CMatrix2x2::Multiply(b, m_transform);
    if (n.IsIdentity())
        return RestoreUntransformedCopy();
    if (n.IsSingular())
        return 0;
    if (!DiscardRedo())
        return 0;
    int stopped = 0;
    const bool madeCopy = m_untransformed == nullptr;
    if (!MakeUntransformedCopy(&stopped))
    {
        if (cancelled)
            *cancelled = stopped;
        return 0;
    }
    const int oldInterpolate = m_interpolate;
    m_interpolate = interpolate;
    const CIntPoint u0 = m_untransformed->GetLevelSize(0);
    const CIntPoint s = CMatrix2x2::TransformedExtent(n, u0);

    CGeometryBackup backup;
    if (!BackUpGeometry(this, &backup, m_anchorA, m_anchorB, m_polygons, m_paths, m_kilnMode))
    {
        m_interpolate = oldInterpolate;
        return 0;
    }
    CTiledImage** oldLevels = m_levels;
    m_levels = nullptr;
    // A failure gives back the old levels and geometry and, when this transform made the copy,
    // the copy's sources, so that the object is as it was.
    auto fail = [&]()
    {
        DeleteLevels();
        m_levels = oldLevels;
        RestoreGeometry(this, &backup, &m_anchorA, &m_anchorB, m_polygons, m_paths);
        m_interpolate = oldInterpolate;
        if (madeCopy)
        {
            CObjectLayer* copy = m_untransformed;
            if (!m_levels)
            {
                m_levels = copy->m_levels;
                copy->m_levels = nullptr;
            }
            m_linked = copy->m_linked;
            m_linkedOffset = copy->m_linkedOffset;
            copy->m_linked = nullptr;
            m_textBlock = copy->m_textBlock;
            copy->m_textBlock = nullptr;
            m_untransformed = nullptr;
            delete copy;
        }
        return 0;
    };
    const int levels = GetLevelCount();
    if (!BuildLevels(s.x, s.y, m_channelCount, m_colorMode, m_background, m_undoDepth, levels))
        return fail();
    if (!TransformAnchorPoints(m_transform, n) || !m_brushTable || !m_brushTable->Transform(b) ||
        !RewriteRecordedGeometry(m_transform, n) || !TransformObjectOutlines(m_transform, n))
        return fail();

    double r = std::max(static_cast<double>(s.x) / u0.x, static_cast<double>(s.y) / u0.y);
    for (int i = 0; i < levels; ++i)
    {
        int j = i;
        CMatrix2x2 t = n;
        if (r > 2.0)
        {
            int k = 0;
            for (double q = r; q > 2.0; q /= 2.0)
                ++k;
            j = std::max(i - k, 0);
            t = ScaledBy(1.0 / std::ldexp(1.0, i - j), n);
        }
        else if (r < 0.5)
        {
            int k = 0;
            for (double q = r; q < 0.5 && k < levels; q *= 2.0)
                ++k;
            j = std::min(i + k, levels - 1);
            t = ScaledBy(std::ldexp(1.0, j - i), n);
        }
        else if (i > 0)
        {
            t = n;
        }
        if (!BindLevel(m_levels[i], m_untransformed->GetLevel(j), t, interpolate))
            return fail();
    }
    // The old levels go only now that nothing can fail.
    CTiledImage** newLevels = m_levels;
    m_levels = oldLevels;
    DeleteLevels();
    m_levels = newLevels;
    m_transform = n;
    return 1;
}

int CObjectLayer::RestoreUntransformedCopy()
{
    if (!m_untransformed)
        return 1;
    if (!DiscardRedo())
        return 0;
    const CMatrix2x2 identity;
    CGeometryBackup backup;
    if (!BackUpGeometry(this, &backup, m_anchorA, m_anchorB, m_polygons, m_paths, m_kilnMode))
        return 0;
    if (!TransformAnchorPoints(m_transform, identity) || !m_brushTable ||
        !m_brushTable->Transform(CMatrix2x2::Inverse(m_transform)) ||
        !RewriteRecordedGeometry(m_transform, identity) ||
        !TransformObjectOutlines(m_transform, identity))
    {
        RestoreGeometry(this, &backup, &m_anchorA, &m_anchorB, m_polygons, m_paths);
        return 0;
    }
    CObjectLayer* copy = m_untransformed;
    DeleteLevels();
    m_levels = copy->m_levels;
    copy->m_levels = nullptr;
    MemFree(m_sourcePath);
    m_sourcePath = copy->m_sourcePath;
    copy->m_sourcePath = nullptr;
    m_sourceRowCount = copy->m_sourceRowCount;
    m_sourceFormat = copy->m_sourceFormat;
    m_sourceOption = copy->m_sourceOption;
    m_colorMode = copy->m_colorMode;
    m_channelCount = copy->m_channelCount;
    delete m_textBlock;
    m_textBlock = copy->m_textBlock;
    copy->m_textBlock = nullptr;
    delete m_linked;
    m_linked = copy->m_linked;
    copy->m_linked = nullptr;
    m_linkedOffset = copy->m_linkedOffset;
    if (m_lrgChannels)
        if (ILevelFileSource* files = g_levelFileSourceService.Require())
            files->DeleteChannelRecord(m_lrgChannels);
    m_lrgChannels = copy->m_lrgChannels;
    copy->m_lrgChannels = nullptr;
    if (m_openFileId != NO_FILE)
        if (COpenFileRegistry* registry = GetOpenFileRegistry())
            registry->Release(m_openFileId);
    m_openFileId = copy->m_openFileId;
    copy->m_openFileId = NO_FILE;
    m_untransformed = nullptr;
    delete copy;
    m_transform.SetIdentity();
    SetUndoLimit(m_undoDepth);
    return 1;
}

int CObjectLayer::TransformObject(CIntPoint size, CRealPoint scale, int interpolate)
{
    const CMatrix2x2 s(scale.x, 0.0, 0.0, scale.y);
    if (s.IsSingular() || !DiscardRedo())
        return 0;
    m_interpolate = interpolate;
    CGeometryBackup backup;
    if (!BackUpGeometry(this, &backup, m_anchorA, m_anchorB, m_polygons, m_paths, m_kilnMode))
        return 0;
    CTiledImage** oldLevels = m_levels;
    m_levels = nullptr;
    const CMatrix2x2 identity;
    if (!BuildLevels(size.x, size.y, m_channelCount, m_colorMode, m_background, m_undoDepth,
                     GetLevelCount()) ||
        !TransformAnchorPoints(identity, s) || !m_brushTable || !m_brushTable->Transform(s) ||
        !RewriteRecordedGeometry(identity, s) || !TransformObjectOutlines(identity, s))
    {
        DeleteLevels();
        m_levels = oldLevels;
        RestoreGeometry(this, &backup, &m_anchorA, &m_anchorB, m_polygons, m_paths);
        return 0;
    }
    CTiledImage** newLevels = m_levels;
    m_levels = oldLevels;
    DeleteLevels();
    m_levels = newLevels;
    m_modified = 1;
    if (m_textBlock)
        SetTextBlock(m_textBlock);
    return 1;
}

int CObjectLayer::TransformFromOriginal(const CMatrix2x2& b, int interpolate, IProgress* progress,
                                        int* cancelled, CObjectLayer** backup)
{
    m_modified = 1;
    int stopped = 0;
    if (cancelled)
        *cancelled = 0;
    if (!backup)
        return 0;
    *backup = nullptr;
    const CMatrix2x2 n = CMatrix2x2::Multiply(b, m_transform);
    if (n.IsSingular() || !DiscardRedo())
        return 0;
    // An object never transformed is transformed from a flattened copy of its level 0, which
    // it keeps as its untransformed copy.
    CObjectLayer* flattened = nullptr;
    if (!m_untransformed)
    {
        int stop = 0;
        if (!m_levels[0]->ApplyCoverageTiles() ||
            !(flattened = MakeFlattenedCopy(&stop, 1, progress)))
        {
            if (cancelled)
                *cancelled = stop;
            return stop ? 1 : 0;
        }
        m_untransformed = flattened;
    }
    auto dropFlattened = [&]()
    {
        if (flattened)
        {
            m_untransformed = nullptr;
            delete flattened;
        }
    };
    const CIntPoint size = GetSize();
    auto* kept = new CObjectLayer(size.x, size.y, m_colorMode, m_background, m_channelCount,
                                  m_undoDepth, m_kilnMode);
    if (!kept || !kept->IsValid())
    {
        delete kept;
        dropFlattened();
        return 0;
    }
    kept->m_transform = m_transform;
    const int oldInterpolate = m_interpolate;
    m_interpolate = interpolate;
    const CIntPoint s = CMatrix2x2::TransformedExtent(n, m_untransformed->GetLevelSize(0));
    SwapLevelsWith(kept);
    auto fail = [&](int result)
    {
        SwapLevelsWith(kept);
        delete kept;
        m_interpolate = oldInterpolate;
        dropFlattened();
        return result;
    };
    if (!BuildLevels(s.x, s.y, m_untransformed->GetChannelCount(), m_untransformed->GetColorMode(),
                     m_untransformed->GetBackground(), m_undoDepth, GetLevelCount()))
        return fail(0);
    if (!BindLevel(m_levels[0], m_untransformed->GetLevel(0), n, interpolate))
        return fail(0);
    CTiledImage* level = m_levels[0];
    const int total = level->GetTileRows() * level->GetTileColumns();
    if (progress)
        progress->Begin("", total, 0);
    bool ok = true;
    for (int r = 0; ok && !stopped && r < level->GetTileRows(); ++r)
        for (int c = 0; ok && !stopped && c < level->GetTileColumns(); ++c)
        {
            ok = level->GetTileStack(c, r) != nullptr;
            if (ok && !n.IsDiagonal())
                ok = level->GetCoverageTile(c, r) != nullptr;
            if (progress)
            {
                progress->Step();
                stopped = progress->PollCancel();
            }
        }
    if (progress)
        progress->End();
    if (!ok || stopped)
    {
        if (cancelled)
            *cancelled = stopped;
        return fail(ok ? 1 : 0);
    }
    m_transform = n;
    *backup = kept;
    return 1;
}
