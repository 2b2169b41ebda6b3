#include <sys/stat.h>

#include <win32_harness.h>

#include "drawables_support.h"
#include "paperset/model/clipart.h"

using namespace drawables_test;

namespace {

const COLORREF WHITE = RGB(255, 255, 255);
const COLORREF RED = RGB(255, 0, 0);

// A placeable metafile: the 22-byte header with the box, the standard header and the records
// (each given as its function and parameter words), ended by an end-of-file record.
std::vector<uint8_t> MakeMetafile(short left, short top, short right, short bottom,
                                  const std::vector<std::pair<uint16_t, std::vector<int16_t>>>& records)
{
    Bytes body;
    uint32_t maxRecord = 3;
    for (const auto& r : records) {
        uint32_t words = 3 + (uint32_t)r.second.size();
        maxRecord = std::max(maxRecord, words);
        body.u32(words).u16(r.first);
        for (int16_t p : r.second)
            body.u16((uint16_t)p);
    }
    body.u32(3).u16(0);
    const uint32_t totalWords = 9 + (uint32_t)body.data.size() / 2;
    Bytes file;
    file.u32(0x9AC6CDD7).u16(0).u16((uint16_t)left).u16((uint16_t)top).u16((uint16_t)right).u16((uint16_t)bottom);
    file.u16(1440).u32(0).u16(0);
    file.u16(1).u16(9).u16(0x0300).u32(totalWords).u16(0).u32(maxRecord).u16(0);
    file.raw(body.data);
    return file.data;
}

std::vector<int16_t> PolygonParams(std::initializer_list<int16_t> xy)
{
    std::vector<int16_t> p;
    p.push_back((int16_t)(xy.size() / 2));
    p.insert(p.end(), xy);
    return p;
}

class ClipartTest : public DrawablesTest {
protected:
    void SetUp() override
    {
        DrawablesTest::SetUp();
        mkdir(ScratchPath("artwork").c_str(), 0755);
        mkdir(ScratchPath("artwork/clipart").c_str(), 0755);
        SetProfileInt("Preference", "WarnMissingClipart", 0);
    }

    // Plays the file through a clipart object into a red-brushed canvas.
    void DrawFile(Canvas& canvas, const std::vector<uint8_t>& file, const CDoubleRect& out, double angle = 0)
    {
        std::string path = ScratchPath("artwork/clipart/" + UniqueName("test.wmf"));
        WriteBytes(path, file);
        CClipart c(path.c_str());
        ASSERT_EQ(c.m_kind, CLIPART_METAFILE);
        c.m_outputRect = out;
        c.m_angle = angle;
        HBRUSH brush = CreateSolidBrush(RED);
        HGDIOBJ old = SelectObject(canvas.dc()->GetSafeHdc(), brush);
        CDrawContext ctx(canvas.dc(), FALSE);
        c.Draw(&ctx);
        SelectObject(canvas.dc()->GetSafeHdc(), old);
        DeleteObject(brush);
        std::remove(path.c_str());
    }
};

TEST_F(ClipartTest, MetafileFillsTheContentRectangleWhateverItsBox)
{
    for (short origin : {0, 100}) {
        Canvas canvas(220, 120);
        std::vector<uint8_t> file = MakeMetafile(
            origin, origin / 2, origin + 100, origin / 2 + 100,
            {{META_POLYGON, PolygonParams({(int16_t)(origin + 10), (int16_t)(origin / 2 + 10), (int16_t)(origin + 90),
                                           (int16_t)(origin / 2 + 10), (int16_t)(origin + 90), (int16_t)(origin / 2 + 90),
                                           (int16_t)(origin + 10), (int16_t)(origin / 2 + 90)})}});
        DrawFile(canvas, file, CDoubleRect(0, 0, 200, 100));
        EXPECT_EQ(canvas.Pixel(100, 50), RED) << origin;
        EXPECT_EQ(canvas.Pixel(30, 50), RED) << origin;   // stretched: 10% of 200 is 20
        EXPECT_EQ(canvas.Pixel(15, 50), WHITE) << origin;
        EXPECT_EQ(canvas.Pixel(190, 50), WHITE) << origin;
        EXPECT_EQ(canvas.Pixel(100, 5), WHITE) << origin;
        EXPECT_EQ(canvas.Pixel(210, 50), WHITE) << origin;
    }
}

TEST_F(ClipartTest, RotatedMetafileTurnsItsPolygonsAboutTheBoxCentre)
{
    Canvas canvas(120, 120);
    std::vector<uint8_t> file =
        MakeMetafile(0, 0, 100, 100, {{META_POLYGON, PolygonParams({10, 45, 90, 45, 90, 55, 10, 55})}});
    DrawFile(canvas, file, CDoubleRect(0, 0, 100, 100), 90);
    EXPECT_EQ(canvas.Pixel(50, 20), RED);
    EXPECT_EQ(canvas.Pixel(50, 80), RED);
    EXPECT_EQ(canvas.Pixel(20, 50), WHITE);
    EXPECT_EQ(canvas.Pixel(80, 50), WHITE);
}

TEST_F(ClipartTest, EmptyBoxOrTargetDrawsNothing)
{
    std::vector<uint8_t> flat = MakeMetafile(0, 0, 100, 0, {{META_POLYGON, PolygonParams({0, 0, 50, 0, 50, 0})}});
    Canvas a(60, 60);
    DrawFile(a, flat, CDoubleRect(0, 0, 50, 50), 30);
    EXPECT_EQ(a.CountNot(WHITE), 0);
    std::vector<uint8_t> square = MakeMetafile(0, 0, 100, 100, {{META_POLYGON, PolygonParams({10, 10, 90, 10, 90, 90})}});
    Canvas b(60, 60);
    DrawFile(b, square, CDoubleRect(10, 10, 50, 10), 30);
    EXPECT_EQ(b.CountNot(WHITE), 0);
}

TEST_F(ClipartTest, DamagedMetafilesAreRefusedOrSkipped)
{
    std::vector<uint8_t> good = MakeMetafile(0, 0, 100, 100, {{META_POLYGON, PolygonParams({10, 10, 90, 10, 90, 90})}});
    PlaceableMetafile mf;
    EXPECT_EQ(ReadPlaceableMetafile(good.data(), good.size(), mf), 0);
    EXPECT_EQ(mf.right, 100);
    EXPECT_EQ(mf.bits.size(), good.size() - 22);

    EXPECT_EQ(ReadPlaceableMetafile(good.data(), 30, mf), -4);  // header cut short
    std::vector<uint8_t> bigSize = good;
    bigSize[22 + 6] = 0xFF;  // declared size beyond the file
    EXPECT_EQ(ReadPlaceableMetafile(bigSize.data(), bigSize.size(), mf), -5);
    std::vector<uint8_t> bigRecord = good;
    bigRecord[22 + 18 + 2] = 0x7F;  // first record claims more than is left
    EXPECT_EQ(ReadPlaceableMetafile(bigRecord.data(), bigRecord.size(), mf), -5);
    std::vector<uint8_t> zeroRecord = good;
    zeroRecord[22 + 18] = 0;  // a record of no size would never advance
    EXPECT_EQ(ReadPlaceableMetafile(zeroRecord.data(), zeroRecord.size(), mf), -5);
    std::vector<uint8_t> noEnd(good.begin(), good.end() - 6);
    noEnd[22 + 6] -= 3;
    EXPECT_EQ(ReadPlaceableMetafile(noEnd.data(), noEnd.size(), mf), -5);
    std::vector<uint8_t> notMeta = good;
    notMeta[22 + 2] = 7;
    EXPECT_EQ(ReadPlaceableMetafile(notMeta.data(), notMeta.size(), mf), -4);

    // A polygon whose count runs past its record is skipped, rotated or not.
    std::vector<uint8_t> liar = MakeMetafile(0, 0, 100, 100, {{META_POLYGON, {200, 10, 10, 90, 10, 90, 90}}});
    for (double angle : {0.0, 45.0}) {
        Canvas canvas(100, 100);
        DrawFile(canvas, liar, CDoubleRect(0, 0, 100, 100), angle);
        EXPECT_EQ(canvas.CountNot(WHITE), 0) << angle;
    }
    // Damaged files draw nothing and do not crash.
    for (const std::vector<uint8_t>* bad : {&bigSize, &bigRecord, &zeroRecord}) {
        Canvas canvas(60, 60);
        DrawFile(canvas, *bad, CDoubleRect(0, 0, 50, 50));
        EXPECT_EQ(canvas.CountNot(WHITE), 0);
    }
}

TEST_F(ClipartTest, PathsInsideTheArtworkFolderAreStoredRelativeAndLowerCase)
{
    WriteBytes(ScratchPath("artwork/clipart/logo.wmf"), MakeMetafile(0, 0, 10, 10, {}));
    std::string given = ScratchPath("artwork/CLIPART/Logo.WMF");
    CClipart c(given.c_str());
    EXPECT_STREQ((const char*)c.m_path, "./clipart/logo.wmf");
    EXPECT_EQ(c.m_kind, CLIPART_METAFILE);
    EXPECT_STREQ((const char*)c.GetFullPath(), ScratchPath("artwork/clipart/logo.wmf").c_str());
    EXPECT_EQ(c.m_flags & DRAWABLE_NO_ROTATE, 0u);
}

TEST_F(ClipartTest, KindComesFromTheName)
{
    WriteBytes(ScratchPath("artwork/pic.wm1.jpg"), {1});
    WriteBytes(ScratchPath("artwork/pic.jpg"), {1});
    CClipart meta(ScratchPath("artwork/pic.wm1.jpg").c_str());
    EXPECT_EQ(meta.m_kind, CLIPART_METAFILE);
    CClipart raster(ScratchPath("artwork/pic.jpg").c_str());
    EXPECT_EQ(raster.m_kind, CLIPART_RASTER);
    EXPECT_NE(raster.m_flags & DRAWABLE_NO_ROTATE, 0u);
}

TEST_F(ClipartTest, MissingPictureIsReplacedWithOrWithoutAWarning)
{
    CClipart quiet(ScratchPath("artwork/gone.wmf").c_str());
    EXPECT_STREQ((const char*)quiet.m_path, (const char*)host.missing);
    EXPECT_TRUE(w32::HarnessMessageBoxLog().empty());

    SetProfileInt("Preference", "WarnMissingClipart", 1);
    w32::HarnessQueueMessageBoxAnswer(IDOK);
    CClipart warned(ScratchPath("artwork/gone.wmf").c_str());
    ASSERT_FALSE(w32::HarnessMessageBoxLog().empty());
    const std::string text = w32::HarnessMessageBoxLog().back().m_text;
    EXPECT_EQ(text, "Could not open clipart file: " + ScratchPath("artwork/gone.wmf") + ".");
    EXPECT_NE(w32::HarnessMessageBoxLog().back().m_type & MB_ICONEXCLAMATION, 0u);
}

TEST_F(ClipartTest, ArchiveStoresPathAndKindAndClearsTheStamp)
{
    CClipart c;
    c.m_path = "./clipart/a.wmf";
    c.m_kind = CLIPART_METAFILE;
    c.SetUseStamp(TRUE);
    std::vector<uint8_t> bytes = StoreObject(&c);
    std::vector<uint8_t> tail = Bytes().str("./clipart/a.wmf").u32(1).data;
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - tail.size(), bytes.end()), tail);
    EXPECT_EQ(bytes.size(), 6 + 8 + 249 + tail.size());
    std::unique_ptr<CObject> back(LoadObject(bytes, RUNTIME_CLASS(CDrawable)));
    CClipart* b = static_cast<CClipart*>(back.get());
    EXPECT_EQ(b->m_useStamp, 0u);
    EXPECT_EQ(b->m_kind, CLIPART_METAFILE);
    EXPECT_EQ(StoreObject(b), StoreObject(&c));
    CClipart none;
    std::unique_ptr<CObject> n(LoadObject(StoreObject(&none), RUNTIME_CLASS(CClipart)));
    EXPECT_EQ(static_cast<CClipart*>(n.get())->m_kind, CLIPART_NONE);
}

std::vector<uint8_t> BlueBmp(int w, int h)
{
    const int stride = (w * 3 + 3) & ~3;
    Bytes b;
    b.u8('B').u8('M').u32(54 + stride * h).u32(0).u32(54);
    b.u32(40).u32(w).u32(h).u16(1).u16(24).u32(0).u32(stride * h).u32(2835).u32(2835).u32(0).u32(0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            b.u8(255).u8(0).u8(0);
        for (int p = w * 3; p < stride; ++p)
            b.u8(0);
    }
    return b.data;
}

TEST_F(ClipartTest, RasterPicturePaintsStretchedIntoTheContent)
{
    std::string path = ScratchPath("artwork/" + UniqueName("blue.bmp"));
    WriteBytes(path, BlueBmp(4, 4));
    CClipart c(path.c_str());
    ASSERT_EQ(c.m_kind, CLIPART_RASTER);
    c.m_outputRect = CDoubleRect(10, 10, 50, 40);
    Canvas canvas(60, 60);
    CDrawContext ctx(canvas.dc(), FALSE);
    c.Draw(&ctx);
    EXPECT_EQ(canvas.Pixel(30, 25), RGB(0, 0, 255));
    EXPECT_EQ(canvas.Pixel(5, 5), WHITE);
    EXPECT_EQ(canvas.Pixel(55, 45), WHITE);
    EXPECT_EQ(GetPictureColorDepth(path.c_str()), 24);
    EXPECT_TRUE(IsLoadablePicture(path.c_str()));
    WriteBytes(path, {'B', 'M', 1, 2});
    EXPECT_FALSE(IsLoadablePicture(path.c_str()));
    Canvas broken(60, 60);
    CDrawContext bctx(broken.dc(), FALSE);
    c.Draw(&bctx);  // an unreadable picture draws nothing
    EXPECT_EQ(broken.CountNot(WHITE), 0);
    EXPECT_EQ(GetPictureColorDepth(ScratchPath("artwork/none.bmp").c_str()), 0);
    std::remove(path.c_str());
}

TEST_F(ClipartTest, CreateClipartPlacesTheCopy)
{
    WriteBytes(ScratchPath("artwork/clipart/logo.wmf"), MakeMetafile(0, 0, 10, 10, {}));
    std::unique_ptr<CClipart> c(
        CreateClipart(ScratchPath("artwork/clipart/logo.wmf").c_str(), CDoubleRect(0, 0, 2, 1), CDoublePoint(3, 4)));
    EXPECT_EQ(c->m_bounds, CDoubleRect(0, 0, 2, 1));
    EXPECT_EQ(c->m_offset, CDoublePoint(3, 4));
    EXPECT_EQ(c->Edit(&host, TRUE), nullptr);
    EXPECT_EQ(host.editKind, 3);
}

}  // namespace

namespace {

TEST_F(ClipartTest, FuzzSeedsAreAcceptedMetafiles)
{
    std::string root = TEST_DATA_DIR;  // <source>/paperset/model/tests/data
    root = root.substr(0, root.rfind("/paperset/model/tests/data"));
    const std::string folder = root + "/fuzz/corpus/paperset_clipart_wmf/";
    for (const char* name : {"square.wmf", "offset_box_polyline.wmf", "shapes.wmf"}) {
        std::vector<uint8_t> bytes = ReadBytes(folder + name);
        ASSERT_FALSE(bytes.empty()) << name;
        PlaceableMetafile mf;
        EXPECT_EQ(ReadPlaceableMetafile(bytes.data(), bytes.size(), mf), 0) << name;
        Canvas canvas(64, 64);
        DrawFile(canvas, bytes, CDoubleRect(0, 0, 64, 64), 20);
        EXPECT_GT(canvas.CountNot(WHITE), 0) << name;
    }
}

}  // namespace
