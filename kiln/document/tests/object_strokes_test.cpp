// Brushed strokes recorded into objects: the live dab record, the generated strokes along lines
// and paths with their dab walk, and the composition's and document's stroke commands.
#include "kiln/document/object_strokes.h"

#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/document/brush_table.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/object_transform.h"
#include "kiln/document/path.h"
#include "kiln/document/path_collection.h"
#include "kiln/operations/operation_journal.h"
#include "kiln/operations/operation_registry.h"
#include "kiln/operations/stroke_records.h"
#include "kiln/operations/tile_operation.h"
#include "kiln/testing/engine_test_support.h"
#include "kiln/testing/image_document_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

// A brush of these tests is its footprint, spacing and variation flags; a nib is the brush.
struct CFakeBrush
{
    CIntPoint footprint{10, 6};
    double spacing = 4.0;
    int flags = 0;
};

CFakeBrush* Fake(const CBrushDescriptor* d)
{
    return reinterpret_cast<CFakeBrush*>(const_cast<CBrushDescriptor*>(d));
}
CFakeBrush* Fake(CBrushNib* n)
{
    return reinterpret_cast<CFakeBrush*>(n);
}

class CFakeStrokeBrushes final : public IBrushEngine, public IBrushFootprint, public IStrokeBrushes
{
public:
    // IBrushEngine: the table's nib is a copy of the brush.
    CBrushNib* MakeNib(const CBrushDescriptor* d, int) override
    {
        if (m_refuseNibs)
            return nullptr;
        return reinterpret_cast<CBrushNib*>(new CFakeBrush(*Fake(d)));
    }
    void DeleteNib(CBrushNib* nib) override { delete Fake(nib); }
    int BuildDabCaches(CBrushNib*) override { return 1; }
    void ReleaseDabCaches(CBrushNib*) override {}
    CBrushDescriptor* GetDescriptor(CBrushNib* nib) override
    {
        return reinterpret_cast<CBrushDescriptor*>(nib);
    }
    int DescriptorsEqual(const CBrushDescriptor* a, const CBrushDescriptor* b) override
    {
        return Fake(a)->footprint == Fake(b)->footprint && Fake(a)->spacing == Fake(b)->spacing &&
               Fake(a)->flags == Fake(b)->flags;
    }
    void PremultiplyTransform(CBrushDescriptor*, const CMatrix2x2&) override {}
    long DabCacheTiles(CBrushNib*) override { return 0; }
    CBrushDescriptor* NewDescriptor() override
    {
        return reinterpret_cast<CBrushDescriptor*>(new CFakeBrush);
    }
    void DeleteDescriptor(CBrushDescriptor* d) override { delete Fake(d); }
    int ReadDescriptor(CBrushDescriptor*, int) override { return 0; }
    int WriteDescriptor(const CBrushDescriptor*, int) override { return 0; }

    // IBrushFootprint: the footprint halves with every level.
    int GetSizeScaleExponent(CBrushNib*) override { return 0; }
    CRealPoint GetDabHalfExtent(CBrushNib*, const CMatrix2x2&, int) override
    {
        return CRealPoint(0, 0);
    }
    CIntPoint GetFootprint(CBrushNib* nib, int level) override
    {
        return CIntPoint(Fake(nib)->footprint.x >> level, Fake(nib)->footprint.y >> level);
    }

    // IStrokeBrushes.
    const CBrushDescriptor* GetCurrentBrush() override
    {
        return m_noBrush ? nullptr : reinterpret_cast<const CBrushDescriptor*>(&m_brush);
    }
    int GetVariationFlags(CBrushNib* nib) override { return Fake(nib)->flags; }
    double GetSpacingAtLevel(CBrushNib* nib, int level) override
    {
        return Fake(nib)->spacing / (1 << level);
    }
    int GetTextureReference(CPointerList* names) override
    {
        ++m_textureCalls;
        m_names = names;
        return m_texture;
    }
    void GetPickerColor(int colorMode, CColor* color) override
    {
        m_pickerModes.push_back(colorMode);
        *color = m_picker;
    }

    CFakeBrush m_brush;
    bool m_noBrush = false;
    bool m_refuseNibs = false;
    int m_texture = -1;
    int m_textureCalls = 0;
    CPointerList* m_names = nullptr;
    CColor m_picker{1000, 2000, 3000, 4000};
    std::vector<int> m_pickerModes;
};

// The stroke records only need to be accepted here; nothing of these tests replays them.
class CQuietOperation : public CTileOperation
{
public:
    int Execute(CTileJob*, int, int*) override { return 1; }
};

// A dab's 24.8 position, decoded.
CRealPoint DabPosition(const std::vector<std::uint8_t>& r)
{
    std::int16_t hx = 0, hy = 0;
    std::memcpy(&hx, r.data(), 2);
    std::memcpy(&hy, r.data() + 3, 2);
    return CRealPoint((hx * 256 + r[2]) / 256.0, (hy * 256 + r[5]) / 256.0);
}

template <class TBase>
class CStrokeFixture : public TBase
{
protected:
    void RegisterMore() override
    {
        for (OperationId id : {OP_STROKE_SETUP, OP_STROKE, OP_DYNAMIC_STROKE})
            ASSERT_TRUE(RegisterOperationFactory(
                id, []() -> CTileOperation* { return new CQuietOperation; }));
    }
    void SetUp() override
    {
        TBase::SetUp();
        g_brushEngineService.Install(&m_brushes);
        g_brushFootprintService.Install(&m_brushes);
        g_strokeBrushesService.Install(&m_brushes);
    }
    void TearDown() override
    {
        this->m_objects.clear();
        g_strokeBrushesService.Remove();
        g_brushFootprintService.Remove();
        g_brushEngineService.Remove();
        TBase::TearDown();
    }
    std::vector<int> Ids(CObjectLayer* object)
    {
        return engine_test::JournalIds(object->GetJournal(), this->m_registry);
    }
    static std::vector<std::uint8_t> Record(CObjectLayer* object, int index)
    {
        std::uint8_t bytes[MAX_RECORD_BYTES];
        int position = 0;
        int length = 0;
        EXPECT_TRUE(object->GetJournal()->GetRecord(index, &position, bytes, &length));
        return std::vector<std::uint8_t>(bytes, bytes + length);
    }
    // The positions of the dab records of the object's journal.
    std::vector<CRealPoint> Dabs(CObjectLayer* object)
    {
        std::vector<CRealPoint> dabs;
        const std::vector<int> ids = Ids(object);
        for (int i = 0; i < static_cast<int>(ids.size()); ++i)
            if (ids[i] == OP_DYNAMIC_STROKE)
                dabs.push_back(DabPosition(Record(object, i)));
        return dabs;
    }
    static void ExpectDabs(const std::vector<CRealPoint>& dabs,
                           const std::vector<CRealPoint>& expected)
    {
        ASSERT_EQ(dabs.size(), expected.size());
        for (std::size_t i = 0; i < dabs.size(); ++i)
        {
            EXPECT_NEAR(dabs[i].x, expected[i].x, 1.0 / 256) << "dab " << i;
            EXPECT_NEAR(dabs[i].y, expected[i].y, 1.0 / 256) << "dab " << i;
        }
    }
    // An open polyline path through the points, appended to the collection.
    static void AddPath(CPathCollection* paths, const std::vector<CRealPoint>& points)
    {
        ASSERT_TRUE(paths->AppendNewPath());
        CPath* path = paths->GetPath(paths->GetCount() - 1);
        for (const CRealPoint& p : points)
            ASSERT_TRUE(path->AddAnchor(p, nullptr));
    }

    CFakeStrokeBrushes m_brushes;
};

using StrokeRecordingTest = CStrokeFixture<CCompositionFixture>;
using StrokePathCommandTest = CStrokeFixture<CImageDocumentFixture>;

// --- generated strokes -----------------------------------------------------------------------

TEST_F(StrokeRecordingTest, ALineTwoAndAHalfSpacingsLongRecordsThreeDabsAfterItsSetUp)
{
    CObjectLayer* object = MakeObject(200, 100, COLOR_MODE_RGB, 3);
    m_brushes.m_texture = 2 | (1 << 30);
    ASSERT_TRUE(
        object->StrokeLine(CRealPoint(20, 10), CRealPoint(30, 10), COLOR_MODE_RGB, 0, 1, nullptr));
    EXPECT_EQ(Ids(object), (std::vector<int>{OP_GROUP_BEGIN, OP_STROKE_SETUP, OP_DYNAMIC_STROKE,
                                             OP_DYNAMIC_STROKE, OP_DYNAMIC_STROKE, OP_NONE}));
    EXPECT_EQ(Record(object, 0), (std::vector<std::uint8_t>{0})) << "a copying checkpoint";
    // Dabs at 0, s and 2 s along the line, each at its point less half the 10 x 6 footprint.
    ExpectDabs(Dabs(object), {{15, 7}, {19, 7}, {23, 7}});
    EXPECT_EQ(Record(object, 2).size(), 6u) << "no variation: position only";
    EXPECT_TRUE(Record(object, 5).empty());

    const std::vector<std::uint8_t> setup = Record(object, 1);
    ASSERT_EQ(setup.size(), 28u);
    std::int32_t texture = 0, sampling = -1, mask = 0;
    std::int16_t brush = -1;
    std::uint16_t color[4] = {};
    std::memcpy(&texture, setup.data(), 4);
    std::memcpy(&brush, setup.data() + 4, 2);
    std::memcpy(&sampling, setup.data() + 8, 4);
    std::memcpy(color, setup.data() + 12, 8);
    std::memcpy(&mask, setup.data() + 20, 4);
    EXPECT_EQ(texture, 2 | (1 << 30));
    EXPECT_EQ(m_brushes.m_names, object->GetTextureNames()) << "entered in the object's names";
    EXPECT_EQ(brush, 0) << "the brush was added to the object's table";
    EXPECT_EQ(sampling, 0);
    EXPECT_EQ(color[0], 1000);
    EXPECT_EQ(color[3], 4000);
    EXPECT_EQ(mask, 1);
    EXPECT_EQ(setup[24], 0) << "variation flags";
    EXPECT_EQ(object->GetBrushTable()->GetCount(), 1);
    EXPECT_EQ(m_brushes.m_pickerModes, (std::vector<int>{COLOR_MODE_RGB}));

    // The same brush again finds its entry.
    ASSERT_TRUE(
        object->StrokeLine(CRealPoint(0, 0), CRealPoint(0, 1), COLOR_MODE_RGB, 0, 0, nullptr));
    EXPECT_EQ(object->GetBrushTable()->GetCount(), 1);
}

TEST_F(StrokeRecordingTest, DabsOfAVaryingBrushCarryZeroedVariationBytes)
{
    struct Case
    {
        int flags;
        std::size_t length;
    };
    // One mark byte, then 8 colour bytes and one byte for each of the other flags.
    for (const Case& k : {Case{1, 15}, Case{2, 8}, Case{4, 8}, Case{8, 8}, Case{15, 18}})
    {
        CObjectLayer* object = MakeObject(100, 100, COLOR_MODE_RGB, 3);
        m_brushes.m_brush.flags = k.flags;
        ASSERT_TRUE(
            object->StrokeLine(CRealPoint(5, 5), CRealPoint(6, 5), COLOR_MODE_RGB, 0, 0, nullptr));
        EXPECT_EQ(Record(object, 1)[24], k.flags);
        const std::vector<std::uint8_t> dab = Record(object, 2);
        ASSERT_EQ(dab.size(), k.length) << "flags " << k.flags;
        for (std::size_t i = 6; i < dab.size(); ++i)
            EXPECT_EQ(dab[i], 0) << "flags " << k.flags << " byte " << i;
    }
}

TEST_F(StrokeRecordingTest, AnIndexedLinePaintsTheNearestTableEntry)
{
    CObjectLayer* object = MakeObject(50, 50, COLOR_MODE_INDEXED, 1);
    CColorTable table;
    for (int i = 0; i < 256; ++i)
        table.SetEntry(i, 0, 0, 0);
    table.SetEntry(7, 255, 0, 0);
    m_brushes.m_picker = CColor(255, 0, 0, 0);
    ASSERT_TRUE(
        object->StrokeLine(CRealPoint(5, 5), CRealPoint(6, 5), COLOR_MODE_INDEXED, 0, 0, &table));
    EXPECT_EQ(m_brushes.m_pickerModes, (std::vector<int>{COLOR_MODE_RGB}));
    std::uint16_t index = 0;
    std::memcpy(&index, Record(object, 1).data() + 12, 2);
    EXPECT_EQ(index, 7);
}

TEST_F(StrokeRecordingTest, WithoutABrushOnlyTheCheckpointIsRecorded)
{
    CObjectLayer* object = MakeObject(50, 50, COLOR_MODE_RGB, 3);
    m_brushes.m_noBrush = true;
    EXPECT_FALSE(
        object->StrokeLine(CRealPoint(5, 5), CRealPoint(9, 5), COLOR_MODE_RGB, 0, 0, nullptr));
    m_brushes.m_noBrush = false;
    m_brushes.m_refuseNibs = true;
    EXPECT_FALSE(
        object->StrokeLine(CRealPoint(5, 5), CRealPoint(9, 5), COLOR_MODE_RGB, 0, 0, nullptr));
    EXPECT_EQ(Ids(object), (std::vector<int>{OP_GROUP_BEGIN, OP_GROUP_BEGIN}));
}

TEST_F(StrokeRecordingTest, AFailedPathStrokeStillMovesThePathsBack)
{
    CObjectLayer* object = MakeObject(300, 200, COLOR_MODE_RGB, 3);
    object->SetPositionAtLevel(CIntPoint(100, 50), 0);
    m_brushes.m_noBrush = true;
    CPathCollection paths;
    AddPath(&paths, {{100, 50}, {103, 50}});
    EXPECT_FALSE(object->StrokePaths(&paths, COLOR_MODE_RGB, 0, 0));
    EXPECT_EQ(Ids(object), (std::vector<int>{OP_GROUP_BEGIN}));
    EXPECT_EQ(paths.GetPath(0)->GetAnchor(1)->GetAnchor(), CRealPoint(103, 50));
}

TEST_F(StrokeRecordingTest, PathDabsFollowThePolylineAcrossCornersAndRestartOnEveryPath)
{
    CObjectLayer* object = MakeObject(300, 200, COLOR_MODE_RGB, 3);
    object->SetPositionAtLevel(CIntPoint(100, 50), 0);
    m_brushes.m_brush.spacing = 2.5;
    m_brushes.m_brush.footprint = CIntPoint(2, 4);
    CPathCollection paths;
    // Document points; the object sits at (100, 50).
    AddPath(&paths, {{100, 50}, {103, 50}, {103, 54}});
    AddPath(&paths, {{110, 60}});
    AddPath(&paths, {{120, 70}, {120, 72}});
    const CRealRect bounds = paths.GetBounds();
    ASSERT_TRUE(object->StrokePaths(&paths, COLOR_MODE_RGB, 0, 0));
    // The first path: at 0, 2.5 and 5 along it, the third after the corner at 3; the point
    // path places nothing; the last starts again at its first point. Half the footprint is
    // (1, 2).
    ExpectDabs(Dabs(object), {{-1, -2}, {1.5, -2}, {2, 0}, {19, 18}});
    EXPECT_EQ(Ids(object).back(), OP_NONE);
    EXPECT_EQ(paths.GetPath(0)->GetAnchor(0)->GetAnchor(), CRealPoint(100, 50))
        << "the paths are moved back";
    EXPECT_EQ(paths.GetBounds().left, bounds.left);
}

TEST_F(StrokeRecordingTest, PathsAreStrokedAtTheLevelWithTheSpacingOfTheLevel)
{
    CObjectLayer* object = MakeObject(300, 200, COLOR_MODE_RGB, 3, 1);
    object->SetPositionAtLevel(CIntPoint(40, 20), 0);
    CPathCollection paths;
    AddPath(&paths, {{40, 20}, {60, 20}});
    // Level 1: the segment (0, 0)-(10, 0), spacing 2, footprint 5 x 3.
    ASSERT_TRUE(object->StrokePaths(&paths, COLOR_MODE_RGB, 1, 0));
    ExpectDabs(Dabs(object), {{-2.5, -1.5}, {-0.5, -1.5}, {1.5, -1.5}, {3.5, -1.5}, {5.5, -1.5}});
}

TEST_F(StrokeRecordingTest, AOnePointPathRecordsItsFrameButNoDab)
{
    CObjectLayer* object = MakeObject(100, 100, COLOR_MODE_RGB, 3);
    CPathCollection paths;
    AddPath(&paths, {{10, 10}});
    ASSERT_TRUE(object->StrokePaths(&paths, COLOR_MODE_RGB, 0, 0));
    EXPECT_EQ(Ids(object), (std::vector<int>{OP_GROUP_BEGIN, OP_STROKE_SETUP, OP_NONE}));
}

// --- live dabs -------------------------------------------------------------------------------

TEST_F(StrokeRecordingTest, ALiveDabKeepsTheFieldsOfItsFlagsButNotTheShiftBit)
{
    CObjectLayer* object = MakeObject(100, 100, COLOR_MODE_RGB, 3);
    CLiveDabRecord dab{};
    dab.position = CRealPoint(-0.5, 0.999);
    for (int c = 0; c < 4; ++c)
        dab.color[c] = static_cast<std::uint16_t>(0x0102 * (c + 1));
    dab.variant = 3;
    dab.concentration = 200;
    dab.blackness = 9;
    dab.flags = 1 | 8 | 0x10;
    ASSERT_TRUE(object->RecordStrokeDab(dab));
    EXPECT_EQ(Ids(object), (std::vector<int>{OP_STROKE}));
    // -0.5 is F = -128 (high -1, fraction 128); 0.999 is F = 255; the colour; blackness.
    EXPECT_EQ(Record(object, 0),
              (std::vector<std::uint8_t>{0xff, 0xff, 128, 0, 0, 255, 2, 1, 4, 2, 6, 3, 8, 4, 9}));
}

// --- the composition and the document --------------------------------------------------------

TEST_F(StrokeRecordingTest, TheSelectedObjectsStrokeALineInTheirOwnCoordinates)
{
    CompositionPtr c = MakeComposition(400, 400, COLOR_MODE_RGB, 1);
    ASSERT_TRUE(c->AddObject(NewObject(100, 100, COLOR_MODE_RGB, 1), CIntPoint(40, 20)));
    ASSERT_TRUE(c->AddObject(NewObject(100, 100, COLOR_MODE_RGB, 1), CIntPoint(0, 0)));
    ASSERT_TRUE(c->AddObject(NewObject(100, 100, COLOR_MODE_RGB, 1), CIntPoint(200, 200)));
    c->GetObject(0)->SetSelected(1);
    c->GetObject(1)->SetSelected(0);
    c->GetObject(2)->SetSelected(1);
    c->SetViewLevel(1);
    // Document points at level 1; the first object sits at (20, 10) there, the last at
    // (100, 100). Spacing 2 and footprint 5 x 3 at level 1.
    ASSERT_TRUE(c->StrokeLineOnSelected(CRealPoint(30, 20), CRealPoint(31, 20)));
    ExpectDabs(Dabs(c->GetObject(0)), {{7.5, 8.5}});
    EXPECT_TRUE(c->GetObject(1)->GetJournal()->GetCount() == 0) << "not selected";
    ExpectDabs(Dabs(c->GetObject(2)), {{-72.5, -81.5}});
    EXPECT_EQ(Record(c->GetObject(0), 1)[20], c->GetMaskMode());
}

TEST_F(StrokeRecordingTest, StrokingWithoutACurrentPathDoesNothing)
{
    CompositionPtr c = MakeComposition(100, 100, COLOR_MODE_RGB, 1);
    ASSERT_TRUE(c->AddObject(NewObject(50, 50, COLOR_MODE_RGB, 1), CIntPoint(0, 0)));
    c->GetObject(0)->SetSelected(1);
    EXPECT_TRUE(c->StrokePathOnSelected());
    EXPECT_EQ(c->GetObject(0)->GetJournal()->GetCount(), 0);
}

TEST_F(StrokeRecordingTest, TheCurrentPathIsStrokedOnEverySelectedObject)
{
    CompositionPtr c = MakeComposition(200, 200, COLOR_MODE_RGB, 1);
    ASSERT_TRUE(c->AddObject(NewObject(50, 50, COLOR_MODE_RGB, 1), CIntPoint(10, 10)));
    ASSERT_TRUE(c->AddObject(NewObject(50, 50, COLOR_MODE_RGB, 1), CIntPoint(100, 100)));
    c->GetObject(0)->SetSelected(1);
    c->GetObject(1)->SetSelected(1);
    CPathCollection path;
    AddPath(&path, {{20, 20}, {24, 20}});
    const int index = c->GetPathList()->FindOrAdd(path);
    ASSERT_GE(index, 0);
    c->SetCurrentPathIndex(index);
    ASSERT_TRUE(c->StrokePathOnSelected());
    ExpectDabs(Dabs(c->GetObject(0)), {{5, 7}});
    ExpectDabs(Dabs(c->GetObject(1)), {{-85, -83}});
}

TEST_F(StrokePathCommandTest, StrokePathRecordsOnTheSelectedObjectsAndUndoesThroughTheirHistories)
{
    DocumentPtr d = MakeDocument(200, 100, 1);
    CObjectLayer* stroked = AddObject(d.get(), 50, 40, CIntPoint(10, 10));
    CObjectLayer* other = AddObject(d.get(), 30, 30, CIntPoint(100, 10));
    other->SetSelected(0);
    CComposition* c = d->GetComposition();
    CPathCollection path;
    AddPath(&path, {{20, 20}, {28, 20}});
    c->SetCurrentPathIndex(c->GetPathList()->FindOrAdd(path));
    ASSERT_EQ(d->StrokeCurrentPath(), 1);
    EXPECT_EQ(d->GetUndoRecord()->m_kind, UNDO_NONE) << "the strokes are in the histories";
    EXPECT_EQ(Ids(stroked), (std::vector<int>{OP_GROUP_BEGIN, OP_STROKE_SETUP, OP_DYNAMIC_STROKE,
                                              OP_DYNAMIC_STROKE, OP_NONE}));
    // Two spacings long: dabs at 0 and s; the walk ends where the next dab would sit.
    ExpectDabs(Dabs(stroked), {{5, 7}, {9, 7}});
    EXPECT_EQ(other->GetJournal()->GetCount(), 0);
    EXPECT_TRUE(m_windows.Called("invalidate selected"));
    EXPECT_TRUE(m_windows.Called("restart render"));
    EXPECT_TRUE(m_windows.Called("all refreshes"));

    ASSERT_TRUE(d->CanUndo());
    ASSERT_TRUE(d->Undo());
    EXPECT_EQ(stroked->GetUndoCount(), 0);
    EXPECT_EQ(stroked->GetRedoCount(), 1) << "a stroke is tile-local: it can be redone";
    ASSERT_TRUE(d->Redo());
    EXPECT_EQ(stroked->GetUndoCount(), 1);
    EXPECT_EQ(Ids(stroked).back(), OP_REDO);
}

TEST_F(StrokePathCommandTest, AnEmptyCurrentPathStrokesNothing)
{
    DocumentPtr d = MakeDocument(200, 100, 1);
    CObjectLayer* object = AddObject(d.get(), 50, 40, CIntPoint(10, 10));
    CComposition* c = d->GetComposition();
    CPathCollection path;
    AddPath(&path, {{20, 20}});
    c->SetCurrentPathIndex(c->GetPathList()->FindOrAdd(path));
    ASSERT_EQ(d->StrokeCurrentPath(), 1);
    EXPECT_EQ(object->GetJournal()->GetCount(), 0);
}

} // namespace
