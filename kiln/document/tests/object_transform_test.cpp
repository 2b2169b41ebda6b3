// Lazy object transforms: levels bound to the untransformed copy, the rewrite of recorded
// geometry, Untransform, and the rollback of a failing transform.
#include "kiln/document/object_layer.h"
#include "kiln/document/object_transform.h"

#include "kiln/testing/engine_test_support.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/brush_table.h"
#include "kiln/document/path_collection.h"
#include "kiln/document/path_list.h"
#include "kiln/document/pxd_file.h"
#include "kiln/foundation/point_containers.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/tiles/state_stack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

using engine_test::CEngineTest;
using engine_test::PaintLevel;
using engine_test::LevelPixel;

int Source(int x, int y)
{
    return (x * 7 + y * 3) & 255;
}

class ObjectTransformTest : public CEngineTest
{
protected:
    long BudgetKB() const override { return (2048 + 8) * 16; }
    // A grey object painted with Source at level 0 (and its reduced levels in Kiln mode), with a
    // source file and no history, so that the untransformed copy takes its levels.
    std::unique_ptr<CObjectLayer> Make(int w, int h, int kilnMode)
    {
        std::unique_ptr<CObjectLayer> object(
            new CObjectLayer(w, h, COLOR_MODE_GRAY, CColor(), 1, 2, kilnMode));
        EXPECT_TRUE(object && object->IsValid());
        PaintLevel(object->GetLevel0(), 0, Source);
        if (kilnMode)
        {
            int cancelled = 0;
            EXPECT_TRUE(object->BuildReducedLevels(0, &cancelled, nullptr));
        }
        EXPECT_TRUE(object->SetSourceFile("/nowhere/base.png", 1, 0, h));
        return object;
    }
    // The journal's record i as stored.
    std::vector<std::uint8_t> Record(CObjectLayer* object, int i)
    {
        std::uint8_t bytes[256];
        int position = 0, length = 0;
        EXPECT_TRUE(object->GetJournal()->GetRecord(i, &position, bytes, &length));
        return std::vector<std::uint8_t>(bytes, bytes + length);
    }
    void AppendGradient(CObjectLayer* object, CRealPoint a, CRealPoint b)
    {
        std::uint8_t bytes[120] = {};
        std::memcpy(bytes + 88, &a.x, 8);
        std::memcpy(bytes + 96, &a.y, 8);
        std::memcpy(bytes + 104, &b.x, 8);
        std::memcpy(bytes + 112, &b.y, 8);
        ASSERT_TRUE(object->GetJournal()->Append(
            static_cast<std::int16_t>(m_registry->FindPosition(OP_GRADIENT_FILL)), bytes, 120));
    }
    static CRealPoint GradientPoint(const std::vector<std::uint8_t>& r, int at)
    {
        CRealPoint p;
        std::memcpy(&p.x, r.data() + at, 8);
        std::memcpy(&p.y, r.data() + at + 8, 8);
        return p;
    }
    // The level pixel as the 24.8 sampling rule (nearest) reads it from the source level.
    static int Nearest(const std::int32_t* inv, CTiledImage* source, int X, int Y)
    {
        const std::int64_t sx = std::int64_t(inv[0]) * X + std::int64_t(inv[1]) * Y + inv[2];
        const std::int64_t sy = std::int64_t(inv[3]) * X + std::int64_t(inv[4]) * Y + inv[5];
        if (sx < 0 || sy < 0 || sx >= source->GetWidth() * 256LL ||
            sy >= source->GetHeight() * 256LL)
            return 0;
        return LevelPixel(source, int(sx >> 8), int(sy >> 8), 0);
    }
};

const CMatrix2x2 CLOCKWISE(0, -1, 1, 0);

TEST_F(ObjectTransformTest, QuarterTurnAtLevelZeroAndAReducedLevel)
{
    std::unique_ptr<CObjectLayer> object = Make(300, 200, 1);
    CTiledImage* base2 = object->GetLevel(2);
    std::vector<int> reduced;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 75; ++x)
            reduced.push_back(LevelPixel(base2, x, y, 0));
    int cancelled = 1;
    ASSERT_TRUE(object->TransformObjectLevels(CLOCKWISE, 0, &cancelled));
    EXPECT_EQ(cancelled, 0);
    ASSERT_NE(object->GetUntransformedCopy(), nullptr);
    EXPECT_EQ(object->GetSize(), CIntPoint(200, 300));
    EXPECT_EQ(object->GetTransform(), CLOCKWISE);
    int wrong = 0;
    for (int Y = 0; Y < 300; ++Y)
        for (int X = 0; X < 200; ++X)
            wrong += LevelPixel(object->GetLevel0(), X, Y, 0) != Source(Y, 199 - X);
    EXPECT_EQ(wrong, 0) << "every pixel of the turn, the edges included";
    ASSERT_EQ(object->GetLevelSize(2), CIntPoint(50, 75));
    wrong = 0;
    for (int Y = 0; Y < 75; ++Y)
        for (int X = 0; X < 50; ++X)
            wrong += LevelPixel(object->GetLevel(2), X, Y, 0) != reduced[(49 - X) * 75 + Y];
    EXPECT_EQ(wrong, 0);
}

TEST_F(ObjectTransformTest, ArbitraryRotationReadsTheCopyThroughTheLevelInverse)
{
    std::unique_ptr<CObjectLayer> object = Make(300, 200, 1);
    CMatrix2x2 rotation;
    rotation.SetRotation(0.4);
    int cancelled = 0;
    ASSERT_TRUE(object->TransformObjectLevels(rotation, 0, &cancelled));
    EXPECT_EQ(object->GetSize(),
              CMatrix2x2::TransformedExtent(rotation, CIntPoint(300, 200)));
    for (int levelIndex : {0, 2})
    {
        SCOPED_TRACE(levelIndex);
        CTiledImage* level = object->GetLevel(levelIndex);
        CTiledImage* source = object->GetUntransformedCopy()->GetLevel(levelIndex);
        ASSERT_EQ(level->GetSourceLevel(), source) << "a rotation keeps the scale";
        const std::int32_t* inv = level->GetInverseTransform();
        int wrong = 0;
        for (int Y = 0; Y < level->GetHeight(); Y += 2)
            for (int X = 0; X < level->GetWidth(); X += 2)
                wrong += LevelPixel(level, X, Y, 0) != Nearest(inv, source, X, Y);
        EXPECT_EQ(wrong, 0);
        // The source's centre pixel lands on the centre of the rotated level.
        const double cx = ((level->GetWidth() - 1) / 2.0 * inv[0] +
                           (level->GetHeight() - 1) / 2.0 * inv[1] + inv[2]) / 256.0;
        const double cy = ((level->GetWidth() - 1) / 2.0 * inv[3] +
                           (level->GetHeight() - 1) / 2.0 * inv[4] + inv[5]) / 256.0;
        EXPECT_NEAR(cx, (source->GetWidth() - 1) / 2.0, 1.0);
        EXPECT_NEAR(cy, (source->GetHeight() - 1) / 2.0, 1.0);
    }
}

TEST_F(ObjectTransformTest, TransformAndItsInverseRestoreTheCopyAndTheGeometry)
{
    std::unique_ptr<CObjectLayer> object = Make(300, 200, 0);
    AppendGradient(object.get(), CRealPoint(10, 20), CRealPoint(250.7, 180.2));
    object->SetAnchorA(CIntPoint(10, 20), 0);
    object->SetHasAnchorA(1);
    auto* polygon = new CPolygon;
    ASSERT_TRUE(polygon->AddRealPoint(CRealPoint(10, 20)));
    ASSERT_EQ(object->AddPolygon(polygon), 0) << "the index of the first polygon";
    auto* collection = new CPathCollection;
    ASSERT_TRUE(collection->AddAnchorToLastPath(CRealPoint(10, 20)));
    ASSERT_TRUE(collection->AddAnchorToLastPath(CRealPoint(30, 20)));
    ASSERT_TRUE(object->GetPathList()->Append(collection));
    CTiledImage* base = object->GetLevel0();

    // The journal holds a record, so the copy cannot be the levels of a reopened source: a
    // plain object is transformed through its generators instead.
    object->SetSourceFile(nullptr, FILE_FORMAT_LRG, 0, 0);
    int cancelled = 0;
    ASSERT_TRUE(object->TransformObjectLevels(CLOCKWISE, 1, &cancelled));
    const std::vector<std::uint8_t> turned = Record(object.get(), 0);
    EXPECT_EQ(GradientPoint(turned, 88), CRealPoint(179, 10));
    EXPECT_EQ(GradientPoint(turned, 104), CRealPoint(18, 250)) << "199 - 180.2, truncated";
    EXPECT_EQ(object->GetAnchorAAtLevel(0), CIntPoint(179, 10));
    EXPECT_EQ(polygon->GetRealPoint(0), CRealPoint(179, 10));
    EXPECT_EQ(collection->GetPath(0)->GetAnchor(1)->GetAnchor(), CRealPoint(179, 30));
    EXPECT_DOUBLE_EQ(collection->GetBounds().top, 10.0);

    ASSERT_TRUE(object->TransformObjectLevels(CMatrix2x2::Inverse(CLOCKWISE), 1, &cancelled));
    EXPECT_EQ(object->GetUntransformedCopy(), nullptr);
    EXPECT_TRUE(object->GetTransform().IsIdentity());
    EXPECT_EQ(object->GetSize(), CIntPoint(300, 200));
    const std::vector<std::uint8_t> back = Record(object.get(), 0);
    EXPECT_EQ(GradientPoint(back, 88), CRealPoint(10, 20));
    EXPECT_EQ(GradientPoint(back, 104), CRealPoint(250, 181)) << "whole pixels of the turned point";
    EXPECT_EQ(object->GetAnchorAAtLevel(0), CIntPoint(10, 20));
    EXPECT_EQ(collection->GetPath(0)->GetAnchor(1)->GetAnchor(), CRealPoint(30, 20));
    EXPECT_NE(object->GetLevel0(), base) << "the copy's levels came back";
}

TEST_F(ObjectTransformTest, UntransformGivesBackTheBaseLevels)
{
    std::unique_ptr<CObjectLayer> object = Make(130, 90, 0);
    CTiledImage* base = object->GetLevel0();
    int cancelled = 0;
    ASSERT_TRUE(object->TransformObjectLevels(CMatrix2x2(1.5, 0, 0, 1.5), 1, &cancelled));
    EXPECT_EQ(object->GetUntransformedCopy()->GetLevel0(), base);
    EXPECT_EQ(object->EstimateTransformSize(CMatrix2x2()), 4) << "the 195 x 135 grid";
    ASSERT_TRUE(object->RestoreUntransformedCopy());
    EXPECT_EQ(object->GetLevel0(), base);
    EXPECT_EQ(object->GetUntransformedCopy(), nullptr);
    EXPECT_EQ(object->GetSize(), CIntPoint(130, 90));
    EXPECT_EQ(LevelPixel(base, 129, 89, 0), Source(129, 89));
    EXPECT_TRUE(object->RestoreUntransformedCopy()) << "nothing to restore";
    EXPECT_EQ(object->EstimateTransformSize(CMatrix2x2(2, 0, 0, 2)), 3 * 2 + 2 * 1);
}

TEST_F(ObjectTransformTest, ScaleFactorsPickTheSourceLevels)
{
    struct Case
    {
        double scale;
        int level, source;
    } cases[] = {
        {2.0, 3, 3}, {0.5, 3, 3}, {2.0001, 3, 2}, {2.0001, 0, 0}, {4.5, 3, 1}, {0.3, 2, 3},
        {0.1, 5, 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scale);
        std::unique_ptr<CObjectLayer> object = Make(256, 256, 1);
        int cancelled = 0;
        ASSERT_TRUE(
            object->TransformObjectLevels(CMatrix2x2(c.scale, 0, 0, c.scale), 0, &cancelled));
        EXPECT_EQ(object->GetLevel(c.level)->GetSourceLevel(),
                  object->GetUntransformedCopy()->GetLevel(c.source))
            << "level " << c.level;
    }
}

TEST_F(ObjectTransformTest, FailingRewriteRollsEverythingBack)
{
    std::unique_ptr<CObjectLayer> object = Make(200, 100, 0);
    object->SetSourceFile(nullptr, FILE_FORMAT_LRG, 0, 0);
    AppendGradient(object.get(), CRealPoint(3, 4), CRealPoint(5, 6));
    // A stroke whose brush is not in the table: the rewrite must fail.
    std::uint8_t stroke[56] = {};
    const std::int16_t brush = 5;
    std::memcpy(stroke + 32, &brush, 2);
    ASSERT_TRUE(object->GetJournal()->Append(
        static_cast<std::int16_t>(m_registry->FindPosition(OP_STROKE_PARAMS)), stroke, 56));
    object->SetAnchorA(CIntPoint(7, 8), 0);
    object->SetHasAnchorA(1);
    CTiledImage* level = object->GetLevel0();
    const std::vector<std::uint8_t> before = Record(object.get(), 0);
    int cancelled = 0;
    EXPECT_FALSE(object->TransformObjectLevels(CLOCKWISE, 0, &cancelled));
    EXPECT_EQ(object->GetLevel0(), level);
    EXPECT_TRUE(object->GetTransform().IsIdentity());
    EXPECT_EQ(object->GetUntransformedCopy(), nullptr);
    EXPECT_EQ(object->GetSize(), CIntPoint(200, 100));
    EXPECT_EQ(Record(object.get(), 0), before);
    EXPECT_EQ(object->GetAnchorAAtLevel(0), CIntPoint(7, 8));
    EXPECT_EQ(LevelPixel(level, 150, 99, 0), Source(150, 99));
}

TEST_F(ObjectTransformTest, TransformObjectRescalesTheGeometryOnly)
{
    std::unique_ptr<CObjectLayer> object = Make(100, 50, 0);
    object->SetSourceFile(nullptr, FILE_FORMAT_LRG, 0, 0);
    AppendGradient(object.get(), CRealPoint(10, 10), CRealPoint(90, 40));
    ASSERT_TRUE(object->TransformObject(CIntPoint(200, 100), CRealPoint(2, 2), 1));
    EXPECT_EQ(object->GetSize(), CIntPoint(200, 100));
    EXPECT_TRUE(object->GetTransform().IsIdentity());
    EXPECT_EQ(object->GetUntransformedCopy(), nullptr);
    const std::vector<std::uint8_t> r = Record(object.get(), 0);
    // A pure scale keeps the frames' origin: every point is doubled.
    EXPECT_EQ(GradientPoint(r, 88), CRealPoint(20, 20));
    EXPECT_EQ(GradientPoint(r, 104), CRealPoint(180, 80));
}

TEST_F(ObjectTransformTest, TransformFromOriginalMakesLevelZeroAndHandsBackTheBackup)
{
    std::unique_ptr<CObjectLayer> object = Make(140, 60, 0);
    int cancelled = 0;
    CObjectLayer* backup = reinterpret_cast<CObjectLayer*>(1);
    EXPECT_FALSE(
        object->TransformFromOriginal(CMatrix2x2(0, 0, 0, 0), 0, nullptr, &cancelled, &backup));
    EXPECT_EQ(backup, nullptr) << "cleared on a failure";
    ASSERT_TRUE(object->TransformObjectLevels(CMatrix2x2(-1, 0, 0, 1), 0, &cancelled));
    CTiledImage* flipped = object->GetLevel0();
    ASSERT_TRUE(object->TransformFromOriginal(CLOCKWISE, 0, nullptr, &cancelled, &backup));
    std::unique_ptr<CObjectLayer> kept(backup);
    ASSERT_NE(backup, nullptr);
    EXPECT_EQ(backup->GetLevel0(), flipped);
    EXPECT_EQ(object->GetSize(), CIntPoint(60, 140));
    // A flip then a clockwise turn: target (X, Y) shows source (139 - Y, 59 - X).
    int wrong = 0;
    for (int Y = 0; Y < 140; ++Y)
        for (int X = 0; X < 60; ++X)
            wrong += LevelPixel(object->GetLevel0(), X, Y, 0) != Source(139 - Y, 59 - X);
    EXPECT_EQ(wrong, 0);
}

TEST_F(ObjectTransformTest, AnObjectNeverTransformedIsTurnedFromAFlattenedCopyOfItself)
{
    std::unique_ptr<CObjectLayer> object = Make(140, 60, 0);
    CTiledImage* original = object->GetLevel0();
    int cancelled = 0;
    CObjectLayer* backup = nullptr;
    ASSERT_TRUE(object->TransformFromOriginal(CLOCKWISE, 0, nullptr, &cancelled, &backup));
    std::unique_ptr<CObjectLayer> kept(backup);
    ASSERT_NE(backup, nullptr);
    EXPECT_EQ(backup->GetLevel0(), original);
    ASSERT_NE(object->GetUntransformedCopy(), nullptr);
    EXPECT_EQ(object->GetSize(), CIntPoint(60, 140));
    int wrong = 0;
    for (int Y = 0; Y < 140; ++Y)
        for (int X = 0; X < 60; ++X)
            wrong += LevelPixel(object->GetLevel0(), X, Y, 0) != Source(Y, 59 - X);
    EXPECT_EQ(wrong, 0);
}

// A brush is its size: a nib is the descriptor itself, the dabs are stored at level 0, half a
// dab is (2, 2) whatever the matrix and the footprint 4 x 4.
struct CFakeBrush
{
    CMatrix2x2 matrix;
};

class CFakeBrushes final : public IBrushEngine, public IBrushFootprint
{
public:
    CBrushNib* MakeNib(const CBrushDescriptor* d, int) override
    {
        return reinterpret_cast<CBrushNib*>(
            new CFakeBrush(*reinterpret_cast<const CFakeBrush*>(d)));
    }
    void DeleteNib(CBrushNib* nib) override { delete reinterpret_cast<CFakeBrush*>(nib); }
    int BuildDabCaches(CBrushNib*) override { return 1; }
    void ReleaseDabCaches(CBrushNib*) override {}
    CBrushDescriptor* GetDescriptor(CBrushNib* nib) override
    {
        return reinterpret_cast<CBrushDescriptor*>(nib);
    }
    int DescriptorsEqual(const CBrushDescriptor*, const CBrushDescriptor*) override { return 0; }
    void PremultiplyTransform(CBrushDescriptor* d, const CMatrix2x2& m) override
    {
        auto* brush = reinterpret_cast<CFakeBrush*>(d);
        brush->matrix = CMatrix2x2::Multiply(m, brush->matrix);
    }
    long DabCacheTiles(CBrushNib*) override { return 0; }
    CBrushDescriptor* NewDescriptor() override
    {
        return reinterpret_cast<CBrushDescriptor*>(new CFakeBrush);
    }
    void DeleteDescriptor(CBrushDescriptor* d) override { delete reinterpret_cast<CFakeBrush*>(d); }
    int ReadDescriptor(CBrushDescriptor*, int) override { return 0; }
    int WriteDescriptor(const CBrushDescriptor*, int) override { return 0; }

    int GetSizeScaleExponent(CBrushNib*) override { return 0; }
    CRealPoint GetDabHalfExtent(CBrushNib*, const CMatrix2x2&, int) override
    {
        return CRealPoint(2, 2);
    }
    CIntPoint GetFootprint(CBrushNib*, int) override { return CIntPoint(4, 4); }
};

TEST_F(ObjectTransformTest, StrokeDabsAndBoundsMoveIntoTheNewFrame)
{
    CFakeBrushes brushes;
    g_brushEngineService.Install(&brushes);
    g_brushFootprintService.Install(&brushes);
    {
        std::unique_ptr<CObjectLayer> object = Make(300, 200, 0);
        object->SetSourceFile(nullptr, FILE_FORMAT_LRG, 0, 0);
        CFakeBrush brush;
        ASSERT_EQ(object->GetBrushTable()->Add(reinterpret_cast<CBrushDescriptor*>(&brush)), 0);
        COperationJournal* journal = object->GetJournal();
        auto position = [&](int id) { return static_cast<std::int16_t>(m_registry->FindPosition(id)); };
        // Params (count 2: one bounds group of one dab), bounds, the dab, then the extent.
        std::uint8_t params[56] = {};
        const std::int32_t count = 2;
        std::memcpy(params + 16, &count, 4);
        ASSERT_TRUE(journal->Append(position(OP_STROKE_PARAMS), params, 56));
        std::uint8_t bounds[20] = {};
        const std::int32_t dabs = 1;
        std::memcpy(bounds + 16, &dabs, 4);
        ASSERT_TRUE(journal->Append(position(OP_STROKE_BOUNDS), bounds, 20));
        // The dab at (10.5, -1.5): x = 10 * 256 + 128, y = -384 = -2 * 256 + 128.
        std::uint8_t dab[6] = {};
        const std::int16_t hx = 10, hy = -2;
        std::memcpy(dab, &hx, 2);
        dab[2] = 128;
        std::memcpy(dab + 3, &hy, 2);
        dab[5] = 128;
        ASSERT_TRUE(journal->Append(position(OP_STROKE), dab, 6));
        std::uint8_t extent[24] = {};
        ASSERT_TRUE(journal->Append(position(OP_STROKE_EXTENT), extent, 24));

        // A horizontal flip of the 300-wide object: x -> 299 - x, so the dab's centre
        // (12.5, 0.5) goes to (286.5, 0.5) and its corner to (284.5, -1.5).
        int cancelled = 0;
        ASSERT_TRUE(object->TransformObjectLevels(CMatrix2x2(-1, 0, 0, 1), 0, &cancelled));
        const std::vector<std::uint8_t> moved = Record(object.get(), 2);
        std::int16_t nx = 0, ny = 0;
        std::memcpy(&nx, moved.data(), 2);
        std::memcpy(&ny, moved.data() + 3, 2);
        EXPECT_EQ(nx * 256 + moved[2], 284 * 256 + 128);
        EXPECT_EQ(ny, -2) << "-1.5 is stored as high part -2";
        EXPECT_EQ(moved[5], 128) << "and low part 128";
        // The group's rectangle: the 4 x 4 footprint at (284.5, -1.5), outwards.
        const std::vector<std::uint8_t> group = Record(object.get(), 1);
        std::int32_t r[4];
        std::memcpy(r, group.data(), 16);
        EXPECT_EQ(r[0], 284); // left
        EXPECT_EQ(r[1], -2);  // top
        EXPECT_EQ(r[2], 3);   // bottom
        EXPECT_EQ(r[3], 289); // right
        const std::vector<std::uint8_t> stroke = Record(object.get(), 0);
        EXPECT_EQ(std::memcmp(stroke.data(), group.data(), 16), 0) << "the stroke's union";
        const std::vector<std::uint8_t> after = Record(object.get(), 3);
        EXPECT_EQ(std::memcmp(after.data(), group.data(), 16), 0) << "the extent that follows";
        EXPECT_EQ(reinterpret_cast<CFakeBrush*>(object->GetBrushTable()->GetAt(0))->matrix,
                  CMatrix2x2(-1, 0, 0, 1))
            << "the brush follows the transform";
    }
    g_brushFootprintService.Remove();
    g_brushEngineService.Remove();
}

// The formats' reopening of a source file: a painted object of the given size, or nothing.
class CFakeSourceFiles final : public IPxdSourceFiles
{
public:
    int RelinkPxdSources(CPxdRecord*, const char*) override { return 1; }
    CObjectLayer* OpenImageFileAsObject(const char*, int, int undoDepth, int, int kilnMode) override
    {
        ++m_opened;
        if (m_refuse)
            return nullptr;
        auto* object = new CObjectLayer(120, 80, COLOR_MODE_GRAY, CColor(), 1, undoDepth, kilnMode);
        PaintLevel(object->GetLevel0(), 0, Source);
        return object;
    }
    bool m_refuse = false;
    int m_opened = 0;
};

TEST_F(ObjectTransformTest, WithAHistoryTheCopyIsTheSourceFileOpenedAgain)
{
    CFakeSourceFiles files;
    g_pxdSourceFilesService.Install(&files);
    {
        std::unique_ptr<CObjectLayer> object(
            new CObjectLayer(120, 80, COLOR_MODE_GRAY, CColor(), 1, 2, 0));
        ASSERT_TRUE(object->SetSourceFile("/pictures/base.tif", 3, 0, 80));
        AppendGradient(object.get(), CRealPoint(1, 2), CRealPoint(3, 4));
        CTiledImage* level = object->GetLevel0();
        int cancelled = 0;
        files.m_refuse = true;
        EXPECT_FALSE(object->TransformObjectLevels(CLOCKWISE, 0, &cancelled));
        EXPECT_EQ(object->GetLevel0(), level);
        EXPECT_EQ(object->GetUntransformedCopy(), nullptr);
        EXPECT_EQ(GradientPoint(Record(object.get(), 0), 88), CRealPoint(1, 2));

        files.m_refuse = false;
        ASSERT_TRUE(object->TransformObjectLevels(CLOCKWISE, 0, &cancelled));
        EXPECT_EQ(files.m_opened, 2);
        ASSERT_EQ(object->GetSize(), CIntPoint(80, 120));
        int wrong = 0;
        for (int Y = 0; Y < 120; ++Y)
            for (int X = 0; X < 80; ++X)
                wrong += LevelPixel(object->GetLevel0(), X, Y, 0) != Source(Y, 79 - X);
        EXPECT_EQ(wrong, 0) << "the turn reads the reopened base image";
    }
    g_pxdSourceFilesService.Remove();
}

} // namespace
