#include "kiln/document/path_collection.h"
#include "kiln/document/path_view.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/point_containers.h"
#include "kiln/testing/files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using kiln_test::CScratchFolder;

namespace
{

// A document window at view level 0 without zoom or scroll that records what is inverted.
class CFakeWindow : public IPathView
{
public:
    CIntPoint DocumentPointToView(CRealPoint p) const override
    {
        return CIntPoint(static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y));
    }
    CIntRect GetContentRect() const override { return CIntRect(0, 0, 1000, 1000); }
    CIntRect GetClientRect() const override { return CIntRect(0, 0, 1000, 1000); }
    void BeginPathDrawing() override { ++m_depth; }
    void EndPathDrawing() override { --m_depth; }
    void SaveDrawState() override { ++m_saves; }
    void RestoreDrawState() override { --m_saves; }
    void SetClip(const CIntRect&) override {}
    void IntersectClip(const CIntRect&) override {}
    void ExcludeClip(const CIntRect&) override {}
    void DrawXorLine(CIntPoint, CIntPoint) override { ++m_lines; }
    void DrawXorRect(const CIntRect&) override { ++m_rects; }
    void InvertRectAt(const CIntRect&) override { ++m_inverts; }
    void DrawXorEllipsePen(const CIntRect&, int) override { ++m_ellipses; }
    void DrawXorPolyline(const CIntPoint* points, int n) override
    {
        m_polylines.push_back(std::vector<CIntPoint>(points, points + n));
    }

    int m_depth = 0, m_saves = 0, m_lines = 0, m_rects = 0, m_inverts = 0, m_ellipses = 0;
    std::vector<std::vector<CIntPoint>> m_polylines;
};

CPath* MakePath(std::initializer_list<CRealPoint> points, bool closed = false)
{
    auto* path = new CPath;
    int i = 0;
    for (CRealPoint p : points)
        EXPECT_TRUE(path->AddAnchor(p, &i));
    path->SetClosed(closed);
    return path;
}

class PathFileTest : public ::testing::Test
{
protected:
    std::vector<std::uint8_t> WriteRecord(const CPathCollection& collection, double resolution)
    {
        const std::string path = m_scratch.File("record.bin");
        int file = NO_FILE;
        EXPECT_TRUE(FileOpen(&file, path.c_str(), OPEN_CREATE));
        const int ok = collection.Write(file, resolution);
        FileClose(file);
        EXPECT_TRUE(ok);
        return Bytes(path);
    }
    static std::vector<std::uint8_t> Bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    int ReadRecord(CPathCollection* collection, const std::vector<std::uint8_t>& bytes,
                   double resolution)
    {
        const std::string path = m_scratch.File("read.bin");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
        int file = NO_FILE;
        EXPECT_TRUE(FileOpen(&file, path.c_str(), OPEN_READ));
        const int ok = collection->Read(file, resolution);
        FileClose(file);
        return ok;
    }
    static std::int32_t Int32At(const std::vector<std::uint8_t>& b, std::size_t at)
    {
        return static_cast<std::int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                         static_cast<std::uint32_t>(b[at + 3]) << 24);
    }
    static void PutInt32(std::vector<std::uint8_t>* b, std::size_t at, std::int32_t v)
    {
        for (int k = 0; k < 4; ++k)
            (*b)[at + k] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * k));
    }
    // A named collection of an open three-anchor curve and a closed two-anchor one.
    static void Fill(CPathCollection* c)
    {
        ASSERT_TRUE(c->SetName("Outline"));
        CPath* a = MakePath({CRealPoint(10, 20), CRealPoint(110, 20), CRealPoint(60, 90)});
        a->GetAnchor(0)->SetOutHandle(CRealPoint(30, -5));
        a->GetAnchor(1)->SetInHandle(CRealPoint(-30, 4));
        a->GetAnchor(1)->SetKind(ANCHOR_SYMMETRICAL);
        a->GetAnchor(2)->SetShown(1);
        a->GetAnchor(2)->SetSelected(1);
        ASSERT_TRUE(c->AppendPath(a));
        CPath* b = MakePath({CRealPoint(-7, 3), CRealPoint(200, 300)}, true);
        b->SetEnded(1);
        ASSERT_TRUE(c->AppendPath(b));
    }

    CScratchFolder m_scratch;
};

TEST_F(PathFileTest, RecordLaysOutNameCountsAnchorsAndFlags)
{
    CPathCollection c;
    Fill(&c);
    const std::vector<std::uint8_t> b = WriteRecord(c, PATH_RECORD_RESOLUTION);
    // name, count, path 1 (3 anchors), path 2 (2 anchors)
    ASSERT_EQ(b.size(), 4u + 7 + 4 + (4 + 3 * ANCHOR_RECORD_BYTES + 8) +
                            (4 + 2 * ANCHOR_RECORD_BYTES + 8));
    EXPECT_EQ(Int32At(b, 0), 7);
    EXPECT_EQ(std::string(b.begin() + 4, b.begin() + 11), "Outline");
    EXPECT_EQ(Int32At(b, 11), 2);
    EXPECT_EQ(Int32At(b, 15), 3);
    const std::size_t a0 = 19;
    EXPECT_EQ(Int32At(b, a0 + 0), 10 * 65536);
    EXPECT_EQ(Int32At(b, a0 + 4), 20 * 65536);
    EXPECT_EQ(Int32At(b, a0 + 16), 30 * 65536);
    EXPECT_EQ(Int32At(b, a0 + 20), -5 * 65536);
    EXPECT_EQ(Int32At(b, a0 + 32), ANCHOR_CUSP);
    const std::size_t a1 = a0 + ANCHOR_RECORD_BYTES;
    EXPECT_EQ(Int32At(b, a1 + 8), -30 * 65536);
    EXPECT_EQ(Int32At(b, a1 + 32), ANCHOR_SYMMETRICAL);
    const std::size_t a2 = a1 + ANCHOR_RECORD_BYTES;
    EXPECT_EQ(Int32At(b, a2 + 24), 1);
    EXPECT_EQ(Int32At(b, a2 + 28), 1);
    const std::size_t flags = a2 + ANCHOR_RECORD_BYTES;
    EXPECT_EQ(Int32At(b, flags), 0);
    EXPECT_EQ(Int32At(b, flags + 4), 0);
    const std::size_t second = flags + 8;
    EXPECT_EQ(Int32At(b, second), 2);
    EXPECT_EQ(Int32At(b, second + 4), -7 * 65536);
    EXPECT_EQ(Int32At(b, second + 4 + 2 * ANCHOR_RECORD_BYTES), 1);
    EXPECT_EQ(Int32At(b, second + 8 + 2 * ANCHOR_RECORD_BYTES), 1);
}

TEST_F(PathFileTest, CoordinatesAreScaledByResolutionAndTruncated)
{
    struct Case
    {
        double v, resolution;
        std::int32_t stored;
        double back;
    } cases[] = {
        {150.7, 300.0, 625 * 65536, 150.0},
        {150.7, 72.0, 150 * 65536, 150.0},
        {-1.5, 72.0, -1 * 65536, -1.0},
        {32767.9, 72.0, 32767 * 65536, 32767.0},
    };
    for (const Case& c : cases)
    {
        std::int32_t stored = 0;
        ASSERT_TRUE(PathCoordinateToRecord(c.v, c.resolution, &stored)) << c.v;
        EXPECT_EQ(stored, c.stored) << c.v;
        EXPECT_DOUBLE_EQ(PathCoordinateFromRecord(stored, c.resolution), c.back) << c.v;
    }
    std::int32_t stored = 0;
    EXPECT_FALSE(PathCoordinateToRecord(32768.0, 72.0, &stored)) << "past 16.16";
    EXPECT_FALSE(PathCoordinateToRecord(-40000.0, 72.0, &stored));
    EXPECT_FALSE(PathCoordinateToRecord(1e300, 72.0, &stored));
    EXPECT_FALSE(PathCoordinateToRecord(std::nan(""), 72.0, &stored));
}

TEST_F(PathFileTest, WriteOutOfRangeFails)
{
    CPathCollection c;
    ASSERT_TRUE(c.AppendPath(MakePath({CRealPoint(0, 0), CRealPoint(40000, 10)})));
    const std::string path = m_scratch.File("far.bin");
    int file = NO_FILE;
    ASSERT_TRUE(FileOpen(&file, path.c_str(), OPEN_CREATE));
    EXPECT_FALSE(c.Write(file, PATH_RECORD_RESOLUTION));
    FileClose(file);
    EXPECT_FALSE(c.WritePathFile(m_scratch.File("far.pth").c_str()));
    EXPECT_FALSE(FileExists(m_scratch.File("far.pth").c_str()));
}

TEST_F(PathFileTest, RoundTripsThroughPathFileAndRecordsEqual)
{
    CPathCollection c;
    Fill(&c);
    const std::string file = m_scratch.File("outline.pth");
    ASSERT_TRUE(c.WritePathFile(file.c_str()));
    CPathCollection back;
    ASSERT_TRUE(back.ReadPathFile(file.c_str()));
    EXPECT_TRUE(back.Equals(c));
    EXPECT_STREQ(back.GetName(), "Outline");
    EXPECT_EQ(back.GetPath(1)->IsEnded(), 1);
    EXPECT_EQ(back.GetPath(1)->IsClosed(), 1);
    EXPECT_EQ(back.GetPath(0)->GetAnchor(2)->IsSelected(), 1);
    EXPECT_EQ(back.GetPath(0)->GetAnchor(1)->GetKind(), ANCHOR_SYMMETRICAL);
    // The file is exactly the record.
    EXPECT_EQ(Bytes(file), WriteRecord(c, PATH_RECORD_RESOLUTION));
}

TEST_F(PathFileTest, UnnamedCollectionWritesZeroLength)
{
    CPathCollection c;
    const std::vector<std::uint8_t> b = WriteRecord(c, PATH_RECORD_RESOLUTION);
    ASSERT_EQ(b.size(), 8u);
    EXPECT_EQ(Int32At(b, 0), 0);
    CPathCollection back;
    ASSERT_TRUE(ReadRecord(&back, b, PATH_RECORD_RESOLUTION));
    EXPECT_EQ(back.GetName(), nullptr);
    EXPECT_EQ(back.GetCount(), 0);
}

TEST_F(PathFileTest, EveryTruncationFailsAndLeavesNoPaths)
{
    CPathCollection c;
    Fill(&c);
    const std::vector<std::uint8_t> b = WriteRecord(c, PATH_RECORD_RESOLUTION);
    for (std::size_t n = 0; n < b.size(); ++n)
    {
        CPathCollection back;
        ASSERT_TRUE(back.AppendNewPath());
        EXPECT_FALSE(ReadRecord(&back, std::vector<std::uint8_t>(b.begin(), b.begin() + n),
                                PATH_RECORD_RESOLUTION))
            << n;
        EXPECT_EQ(back.GetCount(), 0) << n;
        EXPECT_EQ(back.GetName(), nullptr) << n;
    }
}

TEST_F(PathFileTest, DamagedLengthsAndCountsAreRefused)
{
    CPathCollection c;
    Fill(&c);
    const std::vector<std::uint8_t> good = WriteRecord(c, PATH_RECORD_RESOLUTION);
    struct Damage
    {
        const char* what;
        std::size_t at;
        std::int32_t value;
    } damages[] = {
        {"negative name length", 0, -1},
        {"name beyond the file", 0, 0x7fffffff},
        {"name of 65536", 0, 65536},
        {"path count beyond the bytes left", 11, 0x10000000},
        {"negative path count", 11, -2},
        {"three paths where two follow", 11, 3},
        {"anchor count beyond the bytes left", 15, 0x7ffffff0},
        {"negative anchor count", 15, -1},
        {"unknown anchor kind", 19 + 32, 7},
    };
    for (const Damage& d : damages)
    {
        std::vector<std::uint8_t> bad = good;
        PutInt32(&bad, d.at, d.value);
        CPathCollection back;
        EXPECT_FALSE(ReadRecord(&back, bad, PATH_RECORD_RESOLUTION)) << d.what;
        EXPECT_EQ(back.GetCount(), 0) << d.what;
    }
}

TEST_F(PathFileTest, PathFileWithTrailingBytesIsRefused)
{
    CPathCollection c;
    Fill(&c);
    std::vector<std::uint8_t> b = WriteRecord(c, PATH_RECORD_RESOLUTION);
    b.push_back(0);
    const std::string file = m_scratch.File("long.pth");
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
    CPathCollection back;
    EXPECT_FALSE(back.ReadPathFile(file.c_str()));
    EXPECT_EQ(back.GetCount(), 0);
    EXPECT_FALSE(back.ReadPathFile(m_scratch.File("missing.pth").c_str()));
}

TEST_F(PathFileTest, CollectionListsRoundTripThroughTheListTemplates)
{
    CPointerList list;
    auto* first = new CPathCollection;
    Fill(first);
    auto* second = new CPathCollection;
    ASSERT_TRUE(second->AppendPath(MakePath({CRealPoint(1, 2), CRealPoint(3, 4)})));
    ASSERT_TRUE(list.Append(first));
    ASSERT_TRUE(list.Append(second));
    const std::string path = m_scratch.File("list.bin");
    int file = NO_FILE;
    ASSERT_TRUE(FileOpen(&file, path.c_str(), OPEN_CREATE));
    ASSERT_TRUE(list.WritePathCollectionList<CPathCollection>(file, PATH_RECORD_RESOLUTION));
    FileClose(file);

    CPointerList back;
    ASSERT_TRUE(FileOpen(&file, path.c_str(), OPEN_READ));
    ASSERT_TRUE(back.ReadPathCollectionList<CPathCollection>(file, PATH_RECORD_RESOLUTION));
    FileClose(file);
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_TRUE(back.GetPathCollectionAt<CPathCollection>(0)->Equals(*first));
    EXPECT_TRUE(back.GetPathCollectionAt<CPathCollection>(1)->Equals(*second));

    CPointerList copy;
    ASSERT_TRUE(copy.CopyPathCollectionList<CPathCollection>(back));
    EXPECT_TRUE(copy.GetPathCollectionAt<CPathCollection>(0)->Equals(*first));
    EXPECT_STREQ(copy.GetPathCollectionAt<CPathCollection>(0)->GetName(), "Outline");

    CPointerList paths, pathCopies;
    ASSERT_TRUE(paths.Append(first->GetPath(0)));
    ASSERT_TRUE(pathCopies.CopyPathList<CPath>(paths));
    EXPECT_TRUE(pathCopies.GetPathAt<CPath>(0)->Equals(*first->GetPath(0)));
    EXPECT_NE(pathCopies.GetPathAt<CPath>(0), first->GetPath(0));
    paths.RemoveAll(false);
    pathCopies.RemoveAll(true);
    list.RemoveAll(true);
    back.RemoveAll(true);
    copy.RemoveAll(true);
}

TEST_F(PathFileTest, EpsClipTextOfAnOpenPathIsClosedAndNormalised)
{
    CPathCollection c;
    CPath* path = MakePath({CRealPoint(0, 0), CRealPoint(500, 0), CRealPoint(500, 250)});
    path->GetAnchor(0)->SetOutHandle(CRealPoint(100, 0));
    ASSERT_TRUE(c.AppendPath(path));
    ASSERT_TRUE(c.AppendPath(new CPath)); // no anchors: writes nothing
    const std::string file = m_scratch.File("clip.eps");
    int handle = NO_FILE;
    ASSERT_TRUE(FileOpen(&handle, file.c_str(), OPEN_CREATE));
    ASSERT_TRUE(c.WriteEpsClip(handle, 1000, 500));
    FileClose(handle);
    const std::vector<std::uint8_t> b = Bytes(file);
    const std::string text(b.begin(), b.end());
    EXPECT_EQ(text, "0.00000 0.99800 m\r"
                    "0.10000 0.99800 0.50000 0.99800 0.50000 0.99800 c\r"
                    "0.50000 0.99800 0.50000 0.49800 0.50000 0.49800 c\r"
                    "0.50000 0.49800 0.00000 0.99800 0.00000 0.99800 c\r");
    EXPECT_EQ(text.find('\n'), std::string::npos);
}

TEST_F(PathFileTest, EpsClipStopsAtTheFirstFailedWrite)
{
    CPathCollection c;
    ASSERT_TRUE(c.AppendPath(MakePath({CRealPoint(0, 0), CRealPoint(5, 5)})));
    const std::string file = m_scratch.File("readonly.eps");
    std::ofstream(file).put('x');
    const int handle = ::open(file.c_str(), O_RDONLY);
    ASSERT_GE(handle, 0);
    EXPECT_FALSE(c.WriteEpsClip(handle, 100, 100));
    ::close(handle);
    int writable = NO_FILE;
    ASSERT_TRUE(FileOpen(&writable, m_scratch.File("ok.eps").c_str(), OPEN_CREATE));
    EXPECT_FALSE(c.WriteEpsClip(writable, 0, 100)) << "no size to normalise by";
    FileClose(writable);
}

TEST(PathGeometry, PiecesFollowTheDistance)
{
    CFakeWindow window;
    struct Case
    {
        double length;
        int view, level1;
    } cases[] = {{60, 12, 10}, {40, 10, 10}, {120, 24, 12}, {1000, 200, 100}};
    for (const Case& c : cases)
    {
        CAnchorPoint a(CRealPoint(0, 0)), b(CRealPoint(c.length, 0));
        a.SetOutHandle(CRealPoint(1, 1));
        EXPECT_EQ(a.GetViewSteps(b, &window, true), c.view) << c.length;
        EXPECT_EQ(a.GetLevelSteps(b, 1), c.level1) << c.length;
    }
    CAnchorPoint a(CRealPoint(0, 0)), b(CRealPoint(60, 0));
    EXPECT_EQ(a.GetViewSteps(b, &window, true), 1) << "straight";
    EXPECT_EQ(a.GetViewSteps(b, &window, false), 12) << "hit tests always sample";
    EXPECT_EQ(a.GetLevelSteps(b, 0), 1);
    a.SetOutHandle(CRealPoint(1e-9, 0));
    EXPECT_EQ(a.GetLevelSteps(b, 0), 12);
}

TEST(PathGeometry, FlatteningStraightCurvedAndInTiles)
{
    CPath* path = MakePath({CRealPoint(10, 10), CRealPoint(70, 10), CRealPoint(70, 90)});
    CPolygon straight;
    ASSERT_TRUE(path->Flatten(&straight));
    ASSERT_EQ(straight.GetCount(), 3) << "one piece a straight segment";
    EXPECT_EQ(straight.GetRealPoint(2), CRealPoint(70, 90));

    CPolygon level1;
    ASSERT_TRUE(path->FlattenAtLevel(&level1, nullptr, 1));
    EXPECT_EQ(level1.GetRealPoint(0), CRealPoint(5, 5));
    EXPECT_EQ(level1.GetRealPoint(2), CRealPoint(35, 45));

    CPolygon tile;
    ASSERT_TRUE(path->FlattenInTile(&tile, nullptr, CIntPoint(0, 0), 0));
    ASSERT_EQ(tile.GetCount(), 4) << "three segments of an open path, back to anchor 0";
    EXPECT_EQ(tile.GetRealPoint(3), CRealPoint(10, 10));

    path->GetAnchor(1)->SetOutHandle(CRealPoint(20, 0));
    CPolygon curved;
    ASSERT_TRUE(path->Flatten(&curved));
    const int steps = path->GetAnchor(1)->GetLevelSteps(*path->GetAnchor(2), 0);
    EXPECT_EQ(curved.GetCount(), 3 + steps - 1);
    EXPECT_EQ(curved.GetRealPoint(curved.GetCount() - 1), CRealPoint(70, 90));

    // A curved segment far from the tile becomes its chord.
    CPath* far = MakePath({CRealPoint(1000, 1000), CRealPoint(1100, 1000)});
    far->GetAnchor(0)->SetOutHandle(CRealPoint(30, 30));
    CPolygon chord;
    ASSERT_TRUE(far->FlattenInTile(&chord, nullptr, CIntPoint(0, 0), 0));
    EXPECT_EQ(chord.GetCount(), 3);
    delete path;
    delete far;
}

TEST(PathGeometry, BoundsAndThumbnail)
{
    CPathCollection single;
    ASSERT_TRUE(single.AddAnchorToLastPath(CRealPoint(5, 5)));
    ASSERT_TRUE(single.UpdateBounds(nullptr));
    EXPECT_EQ(single.GetBounds().Width(), 0.0);
    ASSERT_TRUE(single.UpdateThumbnail());
    for (int y = 0; y < CPathThumbnail::SIDE; ++y)
        for (int x = 0; x < CPathThumbnail::SIDE; ++x)
            ASSERT_EQ(single.GetThumbnail()->GetPixel(x, y, 0), 255);

    CPathCollection c;
    ASSERT_TRUE(c.AppendPath(MakePath({CRealPoint(0, 0), CRealPoint(2, 100)})));
    ASSERT_TRUE(c.AppendPath(MakePath({CRealPoint(50, 20), CRealPoint(40, 30)})));
    ASSERT_TRUE(c.UpdateBounds(nullptr));
    EXPECT_DOUBLE_EQ(c.GetBounds().left, 0.0);
    EXPECT_DOUBLE_EQ(c.GetBounds().right, 50.0);
    EXPECT_DOUBLE_EQ(c.GetBounds().bottom, 100.0);
    ASSERT_TRUE(c.UpdateThumbnail());
    // The first path is vertical in the thumbnail (x stays in column 4, y runs 4 to 28): it is
    // drawn as a line, not only as its two ends.
    const CPathThumbnail* t = c.GetThumbnail();
    EXPECT_EQ(t->GetPixel(4, 4, 1), 64);
    EXPECT_EQ(t->GetPixel(4, 28, 2), 64);
    for (int y = 5; y < 28; ++y)
        EXPECT_EQ(t->GetPixel(4, y, 0), 64) << y;
    c.Offset(CRealPoint(5, 5));
    EXPECT_DOUBLE_EQ(c.GetBounds().left, 5.0);
}

TEST(PathGeometry, TransformMapsAnchorsAndHandleEnds)
{
    CAnchorPoint a(CRealPoint(10, 0));
    a.SetInHandle(CRealPoint(0, 2));
    a.SetOutHandle(CRealPoint(3, 0));
    CMatrix2x2 turn(0, -1, 1, 0); // (x, y) -> (-y, x)
    a.Transform(turn, CRealPoint(1, 1), CMatrix2x2(), CRealPoint(100, 0));
    EXPECT_EQ(a.GetAnchor(), CRealPoint(101, 11));
    EXPECT_EQ(a.GetInHandle(), CRealPoint(-2, 0));
    EXPECT_EQ(a.GetOutHandle(), CRealPoint(0, 3));
}

TEST(PathGeometry, ReshapeAndSplitFitting)
{
    CAnchorPoint a(CRealPoint(0, 0)), b(CRealPoint(100, 0));
    a.SetOutHandle(CRealPoint(30, 30));
    b.SetInHandle(CRealPoint(-30, 30));
    const CRealPoint target(40, 50);
    a.ReshapeThrough(b, 0.4, target, false);
    const CRealPoint on = a.PointOnSegment(b, 0.4);
    EXPECT_NEAR(on.x, target.x, 1e-9);
    EXPECT_NEAR(on.y, target.y, 1e-9);

    CAnchorPoint c(CRealPoint(0, 0)), d(CRealPoint(100, 0));
    c.SetOutHandle(CRealPoint(10, 0));
    d.SetInHandle(CRealPoint(-10, 0)); // collinear: det 0
    c.ReshapeThrough(d, 0.5, CRealPoint(50, 40), false);
    EXPECT_EQ(c.GetOutHandle(), CRealPoint(25, 40));
    EXPECT_EQ(d.GetInHandle(), CRealPoint(-25, 40));

    CPath* closed = MakePath({CRealPoint(0, 0), CRealPoint(90, 0), CRealPoint(90, 90)}, true);
    closed->FitSplitHandles(2, CRealPoint(60, 60), CRealPoint(30, 30));
    // D = (0,0) - (90,90); in-handle of anchor 0 = 3 (30,30) - 1.5 (-30,-30) + D
    EXPECT_EQ(closed->GetAnchor(0)->GetInHandle(), CRealPoint(45, 45));
    EXPECT_EQ(closed->GetAnchor(2)->GetOutHandle(), CRealPoint(-45, -45));
    delete closed;
}

TEST(PathHitTests, AnchorsHandlesAndCurves)
{
    CFakeWindow window;
    CPath* path = MakePath({CRealPoint(100, 100), CRealPoint(200, 100)});
    path->GetAnchor(0)->SetOutHandle(CRealPoint(0.0, 0.0));
    int index = -1;
    AnchorPart part = PART_IN_HANDLE;
    EXPECT_TRUE(path->HitAnchor(CIntPoint(103, 103), &window, true, &index, &part));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(part, PART_ANCHOR);
    EXPECT_TRUE(path->HitAnchor(CIntPoint(103, 103), &window, false, &index, &part));
    EXPECT_EQ(part, PART_OUT_HANDLE) << "a zero handle end lies under the anchor";
    EXPECT_FALSE(path->HitAnchor(CIntPoint(104, 100), &window, true, &index, &part));

    int segment = -1;
    double t = -1;
    EXPECT_TRUE(path->HitCurve(CIntPoint(150, 104), &window, &segment, &t));
    EXPECT_EQ(segment, 0);
    EXPECT_FALSE(path->HitCurve(CIntPoint(153, 105), &window, &segment, &t)) << "4.24 away";

    CPath* open = MakePath({CRealPoint(0, 0), CRealPoint(100, 0), CRealPoint(100, 100)});
    EXPECT_FALSE(open->HitCurve(CIntPoint(50, 50), &window, &segment, &t)) << "no closing chord";
    open->SetClosed(1);
    EXPECT_TRUE(open->HitCurve(CIntPoint(50, 50), &window, &segment, &t));
    EXPECT_EQ(segment, 2);
    delete path;
    delete open;
}

TEST(PathEditing, DeletingAndSelectingKeepTheEndExtendable)
{
    CFakeWindow window;
    const CIntRect clip(0, 0, 1000, 1000);
    CPath* path = MakePath({CRealPoint(0, 0), CRealPoint(10, 0), CRealPoint(20, 0),
                            CRealPoint(30, 0), CRealPoint(40, 0)});
    path->GetAnchor(4)->SetSelected(1);
    path->DeleteSelectedAnchors(&window, clip);
    ASSERT_EQ(path->GetCount(), 4);
    EXPECT_TRUE(path->OnlyLastSelected());
    EXPECT_TRUE(path->CanExtend());
    EXPECT_EQ(window.m_depth, 0);
    EXPECT_EQ(window.m_saves, 0);

    CPath* two = MakePath({CRealPoint(0, 0), CRealPoint(10, 0)});
    two->GetAnchor(1)->SetSelected(1);
    window.m_polylines.clear();
    two->DeleteSelectedAnchors(&window, clip);
    EXPECT_EQ(two->GetCount(), 1);
    EXPECT_EQ(window.m_polylines.size(), 1u) << "only the erase of the whole path";

    // A new anchor goes before a selected first anchor.
    CPath* front = MakePath({CRealPoint(0, 0), CRealPoint(10, 0)});
    front->GetAnchor(0)->SetSelected(1);
    int at = -1;
    ASSERT_TRUE(front->AddAnchor(CRealPoint(-10, 0), &at));
    EXPECT_EQ(at, 0);

    CPathCollection c;
    ASSERT_TRUE(c.AppendPath(path));
    ASSERT_TRUE(c.AppendPath(two));
    ASSERT_TRUE(c.AppendPath(front));
    int pi = -1, ai = -1;
    ASSERT_TRUE(c.AddAnchorToExtendablePath(CRealPoint(50, 0), &pi, &ai));
    EXPECT_EQ(pi, 0);
    EXPECT_EQ(ai, 4);
    // Delete: path 0 has a selected anchor and keeps four; path 1 (one anchor, active) goes.
    c.DeleteSelection(&window, clip);
    EXPECT_EQ(c.GetCount(), 2);
}

TEST(PathEditing, SymmetricalKindAndSelectionQueries)
{
    CFakeWindow window;
    const CIntRect clip(0, 0, 1000, 1000);
    CPath* path = MakePath({CRealPoint(0, 0), CRealPoint(50, 0), CRealPoint(100, 0)});
    CAnchorPoint* m = path->GetAnchor(1);
    m->SetSelected(1);
    m->SetInHandle(CRealPoint(5, 0));
    m->SetOutHandle(CRealPoint(7, 7));
    path->MakeSelectedSymmetrical(&window, clip);
    EXPECT_EQ(m->GetKind(), ANCHOR_SYMMETRICAL);
    EXPECT_EQ(m->GetOutHandle(), CRealPoint(7, 7)) << "a zero coordinate keeps the handles";
    m->SetInHandle(CRealPoint(-3, -4));
    m->SetOutHandle(CRealPoint(8, 6));
    path->MakeSelectedSymmetrical(&window, clip);
    EXPECT_NEAR(m->GetOutHandle().x, 6.0, 1e-12);
    EXPECT_NEAR(m->GetOutHandle().y, 8.0, 1e-12);

    int kind = -1;
    EXPECT_TRUE(path->GetSelectedKind(&kind));
    EXPECT_EQ(kind, ANCHOR_SYMMETRICAL);
    path->GetAnchor(0)->SetSelected(1);
    EXPECT_TRUE(path->GetSelectedKind(&kind));
    EXPECT_EQ(kind, 0);
    EXPECT_FALSE(path->CanExtend());

    CPathCollection c;
    ASSERT_TRUE(c.AppendPath(path));
    auto* clone = c.Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->Equals(c));
    EXPECT_EQ(clone->GetPath(0)->GetAnchor(1)->GetShowInHandle(), 0);
    EXPECT_EQ(clone->GetPath(0)->GetAnchor(0)->IsSelected(), 1);
    delete clone;
}

} // namespace
