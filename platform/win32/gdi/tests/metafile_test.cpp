// Metafile handles and playback: headers, every record kind against the call it stands for,
// the record callback, the placeable-picture flow of the clipart, and damaged metafiles.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <win32.h>

#include "platform/win32/gdi/tests/core_test_support.h"
#include "platform/win32/gdi/tests/metafile_writer.h"

namespace
{

using mftest::MetafileWriter;

HMETAFILE Load(const std::vector<uint8_t>& bytes)
{
    return SetMetaFileBitsEx(static_cast<UINT>(bytes.size()), bytes.data());
}

class MetafileTest : public w32test::CanvasTest
{
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        MakeCanvas(64, 48);
        m_metafilesBefore = w32::LiveMetafileCount();
    }
    void TearDown() override
    {
        EXPECT_EQ(w32::LiveMetafileCount(), m_metafilesBefore);
        CanvasTest::TearDown();
    }

    // Plays the metafile once and gives the result.
    BOOL Play(const MetafileWriter& w, WORD objects)
    {
        HMETAFILE mf = Load(w.Bytes(objects));
        EXPECT_NE(mf, nullptr);
        BOOL ok = PlayMetaFile(m_dc, mf);
        DeleteMetaFile(mf);
        return ok;
    }
    void Clear() { PatBlt(m_dc, 0, 0, m_width, m_height, WHITENESS); }

    size_t m_metafilesBefore = 0;
};

TEST_F(MetafileTest, HeadersAreCheckedBeforeAHandleIsMade)
{
    MetafileWriter w;
    w.Box(META_RECTANGLE, 1, 1, 5, 5);
    std::vector<uint8_t> good = w.Bytes(0);
    struct Case
    {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        bool accepted;
    } cases[] = {
        {"good", [](std::vector<uint8_t>&) {}, true},
        {"disk type", [](std::vector<uint8_t>& b) { b[0] = 2; }, true},
        {"unknown type", [](std::vector<uint8_t>& b) { b[0] = 3; }, false},
        {"header size", [](std::vector<uint8_t>& b) { b[2] = 8; }, false},
        {"size past the data", [](std::vector<uint8_t>& b) { b[6] += 1; }, false},
        {"size below the header", [](std::vector<uint8_t>& b) { b[6] = 4, b[7] = 0; }, false},
        {"shorter than a header", [](std::vector<uint8_t>& b) { b.resize(17); }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        HMETAFILE mf = Load(bytes);
        EXPECT_EQ(mf != nullptr, c.accepted);
        if (mf)
        {
            EXPECT_TRUE(DeleteMetaFile(mf));
        }
    }
    EXPECT_EQ(SetMetaFileBitsEx(100, nullptr), nullptr);
    EXPECT_FALSE(DeleteMetaFile(nullptr));
}

TEST_F(MetafileTest, BitsComeBackAsGiven)
{
    MetafileWriter w;
    w.Box(META_ELLIPSE, 1, 2, 30, 40);
    std::vector<uint8_t> bytes = w.Bytes(0);
    // Bytes after the size the header gives are not part of the metafile.
    std::vector<uint8_t> padded = bytes;
    padded.push_back(0xAB);
    HMETAFILE mf = Load(padded);
    ASSERT_NE(mf, nullptr);
    EXPECT_EQ(GetMetaFileBitsEx(mf, 0, nullptr), bytes.size());
    std::vector<uint8_t> back(bytes.size());
    EXPECT_EQ(GetMetaFileBitsEx(mf, 4, back.data()), 0u);
    EXPECT_EQ(GetMetaFileBitsEx(mf, static_cast<UINT>(back.size()), back.data()), bytes.size());
    EXPECT_EQ(back, bytes);
    EXPECT_TRUE(DeleteMetaFile(mf));
    EXPECT_FALSE(DeleteMetaFile(mf));
    EXPECT_EQ(GetMetaFileBitsEx(mf, 0, nullptr), 0u);
    EXPECT_FALSE(PlayMetaFile(m_dc, mf));
}

// Each drawing record against the call it stands for, with a blue brush and a 1-pixel red pen
// made and selected by records (and by calls).
TEST_F(MetafileTest, RecordsDrawWhatTheirCallsDraw)
{
    struct Case
    {
        const char* name;
        std::function<void(MetafileWriter&)> record;
        std::function<void(HDC)> call;
    } cases[] = {
        {"rectangle", [](MetafileWriter& w) { w.Box(META_RECTANGLE, 3, 4, 30, 20); },
         [](HDC dc) { Rectangle(dc, 3, 4, 30, 20); }},
        {"ellipse", [](MetafileWriter& w) { w.Box(META_ELLIPSE, 3, 4, 40, 30); },
         [](HDC dc) { Ellipse(dc, 3, 4, 40, 30); }},
        {"round rect",
         [](MetafileWriter& w) { w.Record(META_ROUNDRECT, {10, 12, 30, 40, 4, 3}); },
         [](HDC dc) { RoundRect(dc, 3, 4, 40, 30, 12, 10); }},
        {"pie",
         [](MetafileWriter& w) { w.Record(META_PIE, {0, 20, 20, 40, 40, 40, 2, 2}); },
         [](HDC dc) { Pie(dc, 2, 2, 40, 40, 40, 20, 20, 0); }},
        {"chord",
         [](MetafileWriter& w) { w.Record(META_CHORD, {0, 20, 20, 40, 40, 40, 2, 2}); },
         [](HDC dc) { Chord(dc, 2, 2, 40, 40, 40, 20, 20, 0); }},
        {"arc",
         [](MetafileWriter& w) { w.Record(META_ARC, {40, 20, 0, 20, 40, 40, 2, 2}); },
         [](HDC dc) { Arc(dc, 2, 2, 40, 40, 20, 0, 20, 40); }},
        {"polygon",
         [](MetafileWriter& w) { w.Points(META_POLYGON, {{2, 2}, {50, 10}, {10, 40}}); },
         [](HDC dc)
         {
             POINT p[] = {{2, 2}, {50, 10}, {10, 40}};
             Polygon(dc, p, 3);
         }},
        {"polyline",
         [](MetafileWriter& w) { w.Points(META_POLYLINE, {{2, 2}, {50, 10}, {10, 40}}); },
         [](HDC dc)
         {
             POINT p[] = {{2, 2}, {50, 10}, {10, 40}};
             Polyline(dc, p, 3);
         }},
        {"poly polygon",
         [](MetafileWriter& w)
         { w.Record(META_POLYPOLYGON, {2, 3, 3, 2, 2, 20, 2, 2, 20, 30, 30, 50, 30, 30, 45}); },
         [](HDC dc)
         {
             POINT p[] = {{2, 2}, {20, 2}, {2, 20}, {30, 30}, {50, 30}, {30, 45}};
             INT counts[] = {3, 3};
             PolyPolygon(dc, p, counts, 2);
         }},
        {"move and line",
         [](MetafileWriter& w)
         {
             w.XY(META_MOVETO, 5, 40);
             w.XY(META_LINETO, 60, 3);
         },
         [](HDC dc)
         {
             MoveToEx(dc, 5, 40, nullptr);
             LineTo(dc, 60, 3);
         }},
        {"pixel and pattern blit",
         [](MetafileWriter& w)
         {
             w.Record(META_SETPIXEL, MetafileWriter::Join({MetafileWriter::Color(RGB(0, 255, 0)),
                                                           {7, 9}}));
             w.Record(META_PATBLT, MetafileWriter::Join({MetafileWriter::Color(PATCOPY),
                                                         {10, 20, 30, 40}}));
         },
         [](HDC dc)
         {
             SetPixel(dc, 9, 7, RGB(0, 255, 0));
             PatBlt(dc, 40, 30, 20, 10, PATCOPY);
         }},
        {"fill modes and mix modes",
         [](MetafileWriter& w)
         {
             w.Record(META_SETPOLYFILLMODE, {WINDING});
             w.Record(META_SETROP2, {R2_XORPEN});
             w.Points(META_POLYGON, {{2, 2}, {60, 2}, {2, 40}, {60, 40}});
         },
         [](HDC dc)
         {
             SetPolyFillMode(dc, WINDING);
             SetROP2(dc, R2_XORPEN);
             POINT p[] = {{2, 2}, {60, 2}, {2, 40}, {60, 40}};
             Polygon(dc, p, 4);
         }},
        {"window origin and clip",
         [](MetafileWriter& w)
         {
             w.XY(META_SETWINDOWORG, -5, -3);
             w.Box(META_INTERSECTCLIPRECT, 0, 0, 30, 30);
             w.Box(META_EXCLUDECLIPRECT, 10, 10, 15, 15);
             w.Box(META_RECTANGLE, 0, 0, 50, 50);
         },
         [](HDC dc)
         {
             SetWindowOrgEx(dc, -5, -3, nullptr);
             IntersectClipRect(dc, 0, 0, 30, 30);
             ExcludeClipRect(dc, 10, 10, 15, 15);
             Rectangle(dc, 0, 0, 50, 50);
         }},
        {"flood fill",
         [](MetafileWriter& w)
         {
             w.Box(META_RECTANGLE, 5, 5, 30, 30);
             w.Record(META_EXTFLOODFILL,
                      MetafileWriter::Join({{FLOODFILLSURFACE},
                                            MetafileWriter::Color(RGB(255, 255, 255)),
                                            {1, 1}}));
         },
         [](HDC dc)
         {
             Rectangle(dc, 5, 5, 30, 30);
             ExtFloodFill(dc, 1, 1, RGB(255, 255, 255), FLOODFILLSURFACE);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Clear();
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
        HGDIOBJ oldBrush = SelectObject(m_dc, blue);
        HGDIOBJ oldPen = SelectObject(m_dc, red);
        SaveDC(m_dc);
        c.call(m_dc);
        RestoreDC(m_dc, -1);
        SelectObject(m_dc, oldBrush);
        SelectObject(m_dc, oldPen);
        DeleteObject(blue);
        DeleteObject(red);
        std::vector<uint32_t> expected = Snapshot();
        ASSERT_NE(Art().find_first_not_of(".|"), std::string::npos);

        Clear();
        MetafileWriter w;
        w.Brush(BS_SOLID, RGB(0, 0, 255)).Select(0);
        w.Pen(PS_SOLID, 1, RGB(255, 0, 0)).Select(1);
        c.record(w);
        SaveDC(m_dc);
        EXPECT_TRUE(Play(w, 2));
        RestoreDC(m_dc, -1);
        EXPECT_EQ(Snapshot(), expected);
    }
}

TEST_F(MetafileTest, PlaybackLeavesTheDcsObjectsAndDeletesItsOwn)
{
    HGDIOBJ pen = GetCurrentObject(m_dc, OBJ_PEN);
    HGDIOBJ brush = GetCurrentObject(m_dc, OBJ_BRUSH);
    HGDIOBJ font = GetCurrentObject(m_dc, OBJ_FONT);
    size_t objects = w32::LiveGdiObjectCount();
    MetafileWriter w;
    w.Brush(BS_SOLID, RGB(255, 0, 0)).Select(0);
    w.Pen(PS_SOLID, 3, RGB(0, 0, 0)).Select(1);
    w.Font(-12, "Arial").Select(2);
    w.Box(META_RECTANGLE, 5, 5, 20, 20);
    w.Delete(0); // selected: deleted all the same
    w.Brush(BS_SOLID, RGB(0, 255, 0)).Select(0);
    w.Box(META_RECTANGLE, 30, 5, 45, 20);
    w.Brush(BS_SOLID, RGB(0, 0, 255)); // no slot left: dropped
    EXPECT_TRUE(Play(w, 3));
    EXPECT_EQ(At(10, 10), 0xFF0000u);
    EXPECT_EQ(At(35, 10), 0x00FF00u);
    EXPECT_EQ(GetCurrentObject(m_dc, OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(m_dc, OBJ_BRUSH), brush);
    EXPECT_EQ(GetCurrentObject(m_dc, OBJ_FONT), font);
    EXPECT_EQ(w32::LiveGdiObjectCount(), objects);
}

TEST_F(MetafileTest, AttributeRecordsSetTheDc)
{
    MetafileWriter w;
    w.Record(META_SETBKMODE, {TRANSPARENT});
    w.Record(META_SETBKCOLOR, MetafileWriter::Color(RGB(1, 2, 3)));
    w.Record(META_SETTEXTCOLOR, MetafileWriter::Color(RGB(4, 5, 6)));
    w.Record(META_SETTEXTALIGN, {TA_BASELINE | TA_CENTER});
    w.Record(META_SETMAPMODE, {MM_ANISOTROPIC});
    w.XY(META_SETWINDOWEXT, 200, 100);
    w.XY(META_SETVIEWPORTEXT, 50, -50);
    w.XY(META_SETVIEWPORTORG, 7, 8);
    w.Record(META_SCALEWINDOWEXT, {2, 1, 1, 1}); // y halved: 200 x 50
    w.Record(META_SETSTRETCHBLTMODE, {COLORONCOLOR});
    w.Record(META_ESCAPE, {15, 0});
    EXPECT_TRUE(Play(w, 0));
    EXPECT_EQ(GetBkMode(m_dc), TRANSPARENT);
    EXPECT_EQ(GetBkColor(m_dc), RGB(1, 2, 3));
    EXPECT_EQ(GetTextColor(m_dc), RGB(4, 5, 6));
    EXPECT_EQ(GetTextAlign(m_dc), UINT(TA_BASELINE | TA_CENTER));
    EXPECT_EQ(GetMapMode(m_dc), MM_ANISOTROPIC);
    SIZE e;
    GetWindowExtEx(m_dc, &e);
    EXPECT_EQ(e.cx, 200);
    EXPECT_EQ(e.cy, 50);
    GetViewportExtEx(m_dc, &e);
    EXPECT_EQ(e.cy, -50);
    POINT o;
    GetViewportOrgEx(m_dc, &o);
    EXPECT_EQ(o.x, 7);
    EXPECT_EQ(GetStretchBltMode(m_dc), COLORONCOLOR);
    SetMapMode(m_dc, MM_TEXT);
}

TEST_F(MetafileTest, TextRecordsDrawWithTheirFont)
{
    MetafileWriter w;
    w.Font(-20, "Arial").Select(0);
    w.Record(META_SETBKMODE, {TRANSPARENT});
    w.TextRecord(4, 4, "Hi");
    // Ext text out with an opaque rectangle: the rectangle in the background colour.
    w.Record(META_SETBKCOLOR, MetafileWriter::Color(RGB(0, 0, 255)));
    w.Record(META_EXTTEXTOUT,
             MetafileWriter::Join({{30, 34, 1, ETO_OPAQUE, 34, 30, 60, 46},
                                   MetafileWriter::Text("x"),
                                   {10}}));
    EXPECT_TRUE(Play(w, 1));
    int inked = 0;
    for (int y = 4; y < 28; ++y)
        for (int x = 4; x < 30; ++x)
            inked += At(x, y) == 0;
    EXPECT_GT(inked, 20);
    EXPECT_EQ(At(2, 30), 0xFFFFFFu);
    EXPECT_EQ(At(58, 31), 0x0000FFu);
    int glyph = 0;
    for (int y = 30; y < 46; ++y)
        for (int x = 34; x < 60; ++x)
            glyph += At(x, y) == 0;
    EXPECT_GT(glyph, 5);
}

TEST_F(MetafileTest, DibRecordsStretchTheirPictures)
{
    // A 2 x 2 24-bit DIB, bottom-up: red green / blue white on screen.
    std::vector<WORD> dib;
    auto put32 = [&](DWORD v)
    {
        dib.push_back(static_cast<WORD>(v & 0xFFFF));
        dib.push_back(static_cast<WORD>(v >> 16));
    };
    put32(40);
    put32(2);
    put32(2);
    dib.push_back(1);
    dib.push_back(24);
    put32(BI_RGB);
    put32(16);
    put32(0);
    put32(0);
    put32(0);
    put32(0);
    // Rows of 8 bytes (6 used): bottom row blue, white; top row red, green (B, G, R order).
    const uint8_t rows[16] = {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0};
    for (int i = 0; i < 16; i += 2)
        dib.push_back(static_cast<WORD>(rows[i] | (rows[i + 1] << 8)));

    struct Case
    {
        const char* name;
        WORD function;
        std::vector<WORD> head;
    } cases[] = {
        {"stretch dib", META_STRETCHDIB,
         MetafileWriter::Join({MetafileWriter::Color(SRCCOPY), {DIB_RGB_COLORS, 2, 2, 0, 0, 20,
                                                                 20, 4, 4}})},
        {"dib stretch blt", META_DIBSTRETCHBLT,
         MetafileWriter::Join({MetafileWriter::Color(SRCCOPY), {2, 2, 0, 0, 20, 20, 4, 4}})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Clear();
        MetafileWriter w;
        w.Record(c.function, MetafileWriter::Join({c.head, dib}));
        EXPECT_TRUE(Play(w, 0));
        EXPECT_EQ(At(8, 8), 0xFF0000u);
        EXPECT_EQ(At(20, 8), 0x00FF00u);
        EXPECT_EQ(At(8, 20), 0x0000FFu);
        EXPECT_EQ(At(20, 20), 0xFFFFFFu);
        EXPECT_EQ(At(4, 4), 0xFF0000u);
        EXPECT_EQ(At(3, 3), 0xFFFFFFu);
        EXPECT_EQ(At(24, 8), 0xFFFFFFu);

        // The same record with its picture cut short draws nothing.
        Clear();
        MetafileWriter cut;
        std::vector<WORD> params = MetafileWriter::Join({c.head, dib});
        params.resize(params.size() - 3);
        cut.Record(c.function, params);
        EXPECT_TRUE(Play(cut, 0));
        EXPECT_EQ(At(8, 8), 0xFFFFFFu);
    }
}

TEST_F(MetafileTest, HatchedBrushesHonourTheBackgroundMode)
{
    for (int mode : {TRANSPARENT, OPAQUE})
    {
        SCOPED_TRACE(mode);
        Clear();
        MetafileWriter w;
        w.Record(META_SETBKMODE, {MetafileWriter::W(mode)});
        w.Record(META_SETBKCOLOR, MetafileWriter::Color(RGB(0, 255, 0)));
        w.Record(META_CREATEPENINDIRECT, {PS_NULL, 0, 0, 0, 0});
        w.Select(0);
        w.Brush(BS_HATCHED, RGB(0, 0, 0), HS_BDIAGONAL).Select(1);
        w.Box(META_RECTANGLE, 0, 0, 17, 17);
        EXPECT_TRUE(Play(w, 2));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
            {
                uint32_t expected = (x + y) % 8 == 7 ? 0 : (mode == OPAQUE ? 0x00FF00u : 0xFFFFFFu);
                ASSERT_EQ(At(x, y), expected) << x << "," << y;
            }
        SetBkMode(m_dc, OPAQUE);
    }
}

// The clipart's own player: a placeable picture stretched into a content rectangle with the
// anisotropic mapping, every record through the callback and PlayMetaFileRecord.
struct ClipartPlayback
{
    int records = 0;
    std::vector<WORD> functions;
    int angleShift = 0; // added to every polygon x, as a rotation would move it
    int stopAfter = -1;
};

int CALLBACK PlayThrough(HDC dc, HANDLETABLE* table, METARECORD* record, int objects,
                         LPARAM data)
{
    auto* p = reinterpret_cast<ClipartPlayback*>(data);
    ++p->records;
    p->functions.push_back(record->rdFunction);
    if (record->rdFunction == META_POLYGON && p->angleShift)
    {
        WORD* parm = record->rdParm;
        for (int i = 0; i < static_cast<short>(parm[0]); ++i)
            parm[1 + 2 * i] = static_cast<WORD>(parm[1 + 2 * i] + p->angleShift);
    }
    PlayMetaFileRecord(dc, table, record, static_cast<UINT>(objects));
    return p->stopAfter >= 0 && p->records >= p->stopAfter ? 0 : 1;
}

BOOL PlayPlaceable(HDC dc, const std::vector<uint8_t>& file, const RECT& content,
                   ClipartPlayback* playback)
{
    auto s16 = [&](size_t at) { return static_cast<short>(file[at] | (file[at + 1] << 8)); };
    short l = s16(6), t = s16(8), r = s16(10), b = s16(12);
    HMETAFILE mf = SetMetaFileBitsEx(static_cast<UINT>(file.size() - 22), file.data() + 22);
    if (!mf)
        return FALSE;
    SaveDC(dc);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, r - l, b - t, nullptr);
    SetWindowOrgEx(dc, l, t, nullptr);
    SetViewportExtEx(dc, content.right - content.left, content.bottom - content.top, nullptr);
    SetViewportOrgEx(dc, content.left, content.top, nullptr);
    BOOL ok = EnumMetaFile(dc, mf, PlayThrough, reinterpret_cast<LPARAM>(playback));
    DeleteMetaFile(mf);
    SetMapMode(dc, MM_TEXT);
    RestoreDC(dc, -1);
    return ok;
}

TEST_F(MetafileTest, APlaceablePictureFillsItsContentRectangle)
{
    for (RECT box : {RECT{100, 50, 300, 250}, RECT{0, 0, 200, 200}})
    {
        SCOPED_TRACE(box.left);
        Clear();
        MetafileWriter w;
        w.Brush(BS_SOLID, RGB(0, 0, 0)).Select(0);
        w.Box(META_RECTANGLE, box.left, box.top, box.right, box.bottom);
        ClipartPlayback playback;
        RECT content{10, 8, 50, 28};
        ASSERT_TRUE(PlayPlaceable(m_dc, w.Placeable(1, box.left, box.top, box.right, box.bottom),
                                  content, &playback));
        EXPECT_EQ(playback.functions,
                  (std::vector<WORD>{META_CREATEBRUSHINDIRECT, META_SELECTOBJECT, META_RECTANGLE}));
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
            {
                bool inside = x >= 10 && x < 50 && y >= 8 && y < 28;
                ASSERT_EQ(At(x, y), inside ? 0u : 0xFFFFFFu) << x << "," << y;
            }
        EXPECT_EQ(GetMapMode(m_dc), MM_TEXT);
        POINT org;
        GetWindowOrgEx(m_dc, &org);
        EXPECT_EQ(org.x, 0);
    }
}

TEST_F(MetafileTest, TheCallbackMayChangeRecordsAndStopTheEnumeration)
{
    MetafileWriter w;
    w.Brush(BS_SOLID, RGB(0, 0, 0)).Select(0);
    w.Points(META_POLYGON, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    w.Box(META_RECTANGLE, 40, 30, 50, 40);
    std::vector<uint8_t> bytes = w.Bytes(1);
    HMETAFILE mf = Load(bytes);
    ASSERT_NE(mf, nullptr);

    ClipartPlayback moved;
    moved.angleShift = 20;
    EXPECT_TRUE(EnumMetaFile(m_dc, mf, PlayThrough, reinterpret_cast<LPARAM>(&moved)));
    EXPECT_EQ(moved.records, 4);
    EXPECT_EQ(At(25, 5), 0u);
    EXPECT_EQ(At(5, 5), 0xFFFFFFu);
    // The metafile itself is unchanged.
    std::vector<uint8_t> back(bytes.size());
    GetMetaFileBitsEx(mf, static_cast<UINT>(back.size()), back.data());
    EXPECT_EQ(back, bytes);

    Clear();
    ClipartPlayback stopped;
    stopped.stopAfter = 3;
    EXPECT_FALSE(EnumMetaFile(m_dc, mf, PlayThrough, reinterpret_cast<LPARAM>(&stopped)));
    EXPECT_EQ(stopped.records, 3);
    EXPECT_EQ(At(5, 5), 0u);
    EXPECT_EQ(At(45, 35), 0xFFFFFFu);
    EXPECT_FALSE(EnumMetaFile(m_dc, mf, nullptr, 0));
    DeleteMetaFile(mf);
}

TEST_F(MetafileTest, DamagedRecordsStopOrAreRefusedCleanly)
{
    auto shapeThenDamage = [](std::function<void(MetafileWriter&)> damage)
    {
        MetafileWriter w;
        w.Brush(BS_SOLID, RGB(0, 0, 0)).Select(0);
        w.Box(META_RECTANGLE, 2, 2, 12, 12);
        damage(w);
        w.Box(META_RECTANGLE, 40, 30, 50, 40);
        return w;
    };
    struct Case
    {
        const char* name;
        std::function<void(MetafileWriter&)> damage;
        bool playsToTheEnd; // the rectangle after the damage is drawn
        BOOL result;
    } cases[] = {
        {"polygon count past the record",
         [](MetafileWriter& w) { w.Record(META_POLYGON, {500, 1, 1, 30, 1}); }, true, TRUE},
        {"negative polygon count",
         [](MetafileWriter& w) { w.Record(META_POLYGON, {MetafileWriter::W(-3), 1, 1}); }, true,
         TRUE},
        {"poly polygon counts past the record",
         [](MetafileWriter& w) { w.Record(META_POLYPOLYGON, {2, 3, 30000, 1, 1, 5, 5, 9, 1}); },
         true, TRUE},
        {"text count past the record",
         [](MetafileWriter& w) { w.Record(META_TEXTOUT, {40, 0x4141, 3, 3}); }, true, TRUE},
        {"ext text out rectangle missing",
         [](MetafileWriter& w) { w.Record(META_EXTTEXTOUT, {3, 3, 1, ETO_OPAQUE, 1}); }, true,
         TRUE},
        {"font record short", [](MetafileWriter& w) { w.Record(META_CREATEFONTINDIRECT, {1, 2}); },
         true, TRUE},
        {"select of an empty slot", [](MetafileWriter& w) { w.Select(5); }, true, TRUE},
        {"select past the table", [](MetafileWriter& w) { w.Select(60000); }, true, TRUE},
        {"delete of an empty slot", [](MetafileWriter& w) { w.Delete(7); }, true, TRUE},
        {"unknown record", [](MetafileWriter& w) { w.Record(0x0999, {1, 2, 3}); }, true, TRUE},
        {"rectangle without parameters", [](MetafileWriter& w) { w.Record(META_RECTANGLE, {}); },
         true, TRUE},
        {"record size past the end",
         [](MetafileWriter& w) { w.Raw({0xFF, 0x00, 0x00, 0x00, 0x1B, 0x04}); }, false, FALSE},
        {"record size below its own header",
         [](MetafileWriter& w) { w.Raw({0x02, 0x00, 0x00, 0x00, 0x1B, 0x04}); }, false, FALSE},
        {"record size zero",
         [](MetafileWriter& w) { w.Raw({0x00, 0x00, 0x00, 0x00, 0x1B, 0x04}); }, false, FALSE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Clear();
        size_t objects = w32::LiveGdiObjectCount();
        EXPECT_EQ(Play(shapeThenDamage(c.damage), 1), c.result);
        EXPECT_EQ(At(5, 5), 0u);
        EXPECT_EQ(At(45, 35), c.playsToTheEnd ? 0u : 0xFFFFFFu);
        EXPECT_EQ(w32::LiveGdiObjectCount(), objects);
    }
}

TEST_F(MetafileTest, APlaybackUnwindsOnlyTheStatesItSaved)
{
    struct Case
    {
        const char* name;
        std::function<void(MetafileWriter&)> records;
    } cases[] = {
        {"restore past its own saves",
         [](MetafileWriter& w)
         {
             w.Record(META_SAVEDC, {});
             w.Record(META_RESTOREDC, {MetafileWriter::W(-1)});
             w.Record(META_RESTOREDC, {MetafileWriter::W(-1)});
             w.Record(META_RESTOREDC, {1});
         }},
        {"saves left behind",
         [](MetafileWriter& w)
         {
             for (int i = 0; i < 3; ++i)
                 w.Record(META_SAVEDC, {});
         }},
        {"saves without end",
         [](MetafileWriter& w)
         {
             for (int i = 0; i < 3000; ++i)
                 w.Record(META_SAVEDC, {});
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(SaveDC(m_dc), 1); // the caller's own state, as the clipart player keeps it
        SetMapMode(m_dc, MM_ANISOTROPIC);
        MetafileWriter w;
        w.Record(META_SETMAPMODE, {MM_ISOTROPIC});
        c.records(w);
        w.Record(META_SETBKMODE, {TRANSPARENT});
        HMETAFILE mf = Load(w.Bytes(0));
        ClipartPlayback playback;
        EXPECT_TRUE(EnumMetaFile(m_dc, mf, PlayThrough, reinterpret_cast<LPARAM>(&playback)));
        DeleteMetaFile(mf);
        // The caller's saved state is still there and the only one.
        EXPECT_EQ(SaveDC(m_dc), 2);
        RestoreDC(m_dc, -1);
        ASSERT_TRUE(RestoreDC(m_dc, -1));
        EXPECT_FALSE(RestoreDC(m_dc, -1));
        EXPECT_EQ(GetMapMode(m_dc), MM_TEXT);
    }
}

TEST_F(MetafileTest, ARecordCutShortAtTheEndOfTheMetafileIsNotRead)
{
    MetafileWriter w;
    w.Brush(BS_SOLID, RGB(0, 0, 0)).Select(0);
    w.Box(META_RECTANGLE, 2, 2, 12, 12);
    std::vector<uint8_t> bytes = w.Bytes(1);
    // Drop the end record and half of the rectangle's, keeping the header's size honest.
    bytes.resize(bytes.size() - 6 - 8);
    DWORD words = static_cast<DWORD>(bytes.size() / 2);
    bytes[6] = static_cast<uint8_t>(words & 0xFF);
    bytes[7] = static_cast<uint8_t>((words >> 8) & 0xFF);
    HMETAFILE mf = Load(bytes);
    ASSERT_NE(mf, nullptr);
    EXPECT_FALSE(PlayMetaFile(m_dc, mf));
    EXPECT_EQ(At(5, 5), 0xFFFFFFu);
    DeleteMetaFile(mf);
}

TEST_F(MetafileTest, PlayMetaFileRecordChecksItsArguments)
{
    MetafileWriter w;
    w.Brush(BS_SOLID, RGB(0, 0, 0));
    std::vector<uint8_t> bytes = w.Bytes(1);
    // The record alone, as a caller might hand it over.
    std::vector<DWORD> storage(8, 0);
    auto* record = reinterpret_cast<METARECORD*>(storage.data());
    record->rdSize = 7;
    record->rdFunction = META_CREATEBRUSHINDIRECT;
    WORD* parm = record->rdParm;
    parm[0] = BS_SOLID;
    HGDIOBJ slots[2] = {nullptr, nullptr};
    auto* table = reinterpret_cast<HANDLETABLE*>(slots);
    EXPECT_FALSE(PlayMetaFileRecord(nullptr, table, record, 2));
    EXPECT_FALSE(PlayMetaFileRecord(m_dc, table, nullptr, 2));
    EXPECT_FALSE(PlayMetaFileRecord(m_dc, nullptr, record, 2)); // nowhere to keep the brush
    EXPECT_TRUE(PlayMetaFileRecord(m_dc, table, record, 2));
    ASSERT_NE(slots[0], nullptr);
    EXPECT_EQ(GetObjectType(slots[0]), static_cast<DWORD>(OBJ_BRUSH));
    EXPECT_TRUE(PlayMetaFileRecord(m_dc, table, record, 2));
    EXPECT_NE(slots[1], nullptr);
    EXPECT_FALSE(PlayMetaFileRecord(m_dc, table, record, 2)); // table full
    DeleteObject(slots[0]);
    DeleteObject(slots[1]);
}

} // namespace

namespace
{

// Writes the fuzz target's seed metafiles into $GDI_WMF_SEED_DIR (run by hand:
// --gtest_also_run_disabled_tests --gtest_filter=MetafileSeeds.*).
TEST(MetafileSeeds, DISABLED_WriteFuzzSeeds)
{
    const char* dir = std::getenv("GDI_WMF_SEED_DIR");
    ASSERT_NE(dir, nullptr);
    auto save = [&](const char* name, const std::vector<uint8_t>& bytes)
    {
        std::string path = std::string(dir) + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    };
    using W = MetafileWriter;
    {
        W w;
        w.Brush(BS_SOLID, RGB(200, 30, 30)).Select(0);
        w.Pen(PS_SOLID, 2, RGB(0, 0, 0)).Select(1);
        w.Box(META_RECTANGLE, 100, 50, 200, 150);
        w.Box(META_ELLIPSE, 150, 100, 300, 250);
        w.Points(META_POLYGON, {{100, 250}, {200, 60}, {300, 250}});
        w.Points(META_POLYLINE, {{100, 50}, {300, 250}, {100, 250}});
        w.Record(META_ROUNDRECT, {20, 30, 240, 280, 120, 110});
        w.Record(META_PIE, {50, 300, 150, 300, 250, 300, 50, 100});
        w.Delete(0);
        save("shapes.wmf", w.Placeable(2, 100, 50, 300, 250));
    }
    {
        W w;
        w.Font(-40, "Arial").Select(0);
        w.Record(META_SETBKMODE, {TRANSPARENT});
        w.Record(META_SETTEXTCOLOR, W::Color(RGB(0, 0, 128)));
        w.Record(META_SETTEXTALIGN, {TA_BASELINE});
        w.TextRecord(10, 60, "Letterhead");
        w.Record(META_EXTTEXTOUT,
                 W::Join({{90, 10, 3, ETO_OPAQUE, 10, 70, 120, 95}, W::Text("abc"), {20, 20, 20}}));
        save("text.wmf", w.Placeable(1, 0, 0, 200, 100));
    }
    {
        W w;
        w.Record(META_SAVEDC, {});
        w.Record(META_SETMAPMODE, {MM_ANISOTROPIC});
        w.XY(META_SETWINDOWORG, -10, -10);
        w.XY(META_SETWINDOWEXT, 100, -100);
        w.XY(META_SETVIEWPORTEXT, 40, 28);
        w.Brush(BS_HATCHED, RGB(0, 128, 0), HS_DIAGCROSS).Select(0);
        w.Record(META_SETPOLYFILLMODE, {WINDING});
        w.Record(META_POLYPOLYGON, {2, 4, 3, 0, 0, 80, 0, 80, 80, 0, 80, 10, 10, 70, 10, 40, 70});
        w.Record(META_SETROP2, {R2_XORPEN});
        w.XY(META_MOVETO, 0, 0);
        w.XY(META_LINETO, 90, 90);
        w.Record(META_RESTOREDC, {W::W(-1)});
        w.Record(META_ESCAPE, {15, 2, 0});
        save("mapping.wmf", w.Bytes(1));
    }
    {
        std::vector<WORD> dib{40, 0, 2, 0, 2, 0, 1, 24, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                              0x00FF, 0xFF00, 0xFFFF, 0, 0, 0xFF00, 0x00FF, 0};
        W w;
        w.Record(META_STRETCHDIB,
                 W::Join({W::Color(SRCCOPY), {DIB_RGB_COLORS, 2, 2, 0, 0, 20, 30, 4, 4}, dib}));
        w.Record(META_DIBSTRETCHBLT, W::Join({W::Color(SRCCOPY), {2, 2, 0, 0, 10, 10, 0, 0}, dib}));
        w.Record(META_DIBCREATEPATTERNBRUSH, W::Join({{BS_DIBPATTERN, DIB_RGB_COLORS}, dib}));
        w.Select(0);
        w.Box(META_RECTANGLE, 30, 0, 48, 32);
        save("pictures.wmf", w.Bytes(1));
    }
    {
        W w;
        w.Brush(BS_SOLID, RGB(0, 0, 0)).Select(0);
        w.Record(META_POLYGON, {500, 1, 1, 30, 1});
        w.Raw({0xFF, 0x00, 0x00, 0x00, 0x1B, 0x04, 1, 2});
        save("damaged.wmf", w.Placeable(1, 0, 0, 48, 32));
    }
}

} // namespace
