#include <algorithm>
#include <cstring>
#include <string>

#include "drawables_support.h"
#include "paperset/model/text_object.h"

using namespace drawables_test;

namespace {

const COLORREF WHITE = RGB(255, 255, 255);

class TextTest : public DrawablesTest {};

int TenPerByte(const char*, int length, void*) { return 10 * length; }

struct Line {
    int consumed;
    int width;
    bool operator==(const Line& o) const { return consumed == o.consumed && width == o.width; }
};

std::vector<Line> Break(const char* text, int maxWidth)
{
    TextLineTable table;
    BreakTextLines(CString(text), maxWidth, TenPerByte, nullptr, TenPerByte, nullptr, table);
    std::vector<Line> lines;
    for (int i = 0; i < table.count; ++i)
        lines.push_back({table.lines[i].consumed, table.lines[i].width});
    return lines;
}

struct BreakCase {
    const char* text;
    int maxWidth;
    std::vector<Line> expected;
};

TEST_F(TextTest, LineBreakingTable)
{
    const BreakCase cases[] = {
        {"ab  cd", 100, {{6, 60}}},                        // both spaces stay in the one line
        {"ab\r\ncd", 100, {{4, 20}, {2, 20}}},             // a hard break consumes its two characters
        {"\r\n\r\nx", 100, {{2, 0}, {2, 0}, {1, 10}}},
        {"hello world foo", 75, {{6, 60}, {6, 60}, {3, 30}}},
        {"ab cd", 45, {{3, 30}, {2, 20}}},
        {"abcdefghij kl", 45, {{4, 40}}},                   // a word wider than the box ends the text
        {"abc", 0, {{1, 10}, {1, 10}, {1, 10}}},            // no width: one character per line
        {"abc", -5, {{1, 10}, {1, 10}, {1, 10}}},
        {"", 100, {}},
    };
    for (const BreakCase& c : cases)
        EXPECT_EQ(Break(c.text, c.maxWidth), c.expected) << '"' << c.text << "\" in " << c.maxWidth;
}

TEST_F(TextTest, LineTableStopsAtItsSize)
{
    std::string many(500, 'x');
    std::vector<Line> lines = Break(many.c_str(), 0);
    EXPECT_EQ(lines.size(), (size_t)TEXT_MAX_LINES);
    std::string breaks;
    for (int i = 0; i < 200; ++i)
        breaks += "a\r\n";
    EXPECT_EQ(Break(breaks.c_str(), 100).size(), (size_t)TEXT_MAX_LINES);
}

TEST_F(TextTest, NarrowBoxKeepsMultiByteCharactersWhole)
{
    std::vector<Line> lines = Break("\xC3\xA9\xC3\xA8", 0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].consumed, 2);
    EXPECT_EQ(lines[1].consumed, 2);
}

std::vector<uint8_t> TextPart(const char* field, const char* dflt, const char* text)
{
    Bytes b;
    b.str(field).str(dflt).str(text);
    b.u32(2).u32(2).u8(0).u8(0).u8(text[0] == 0 ? 1 : 0);
    b.u32(0).u32(0).u32(400).u8(0).u8(2).str("Arial");
    b.u32(20).u32(0).u8(0).u8(0).u8(0).u8(3).u8(2).u8(2).u32(20);
    return b.data;
}

TEST_F(TextTest, ArchiveFieldOrder)
{
    CText t;
    t.SetText("Hi");
    std::vector<uint8_t> bytes = StoreObject(&t);
    std::vector<uint8_t> part = TextPart("", "", "Hi");
    ASSERT_GT(bytes.size(), part.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - part.size(), bytes.end()), part);
    EXPECT_EQ(bytes.size(), 6 + 5 + 249 + part.size());
    std::unique_ptr<CObject> back(LoadObject(bytes, RUNTIME_CLASS(CDrawable)));
    EXPECT_EQ(StoreObject(back.get()), bytes);

    CAnnotationText a;
    std::vector<uint8_t> ab = StoreObject(&a);
    EXPECT_EQ(std::string(ab.begin() + 6, ab.begin() + 21), "CAnnotationText");
    std::unique_ptr<CObject> aback(LoadObject(ab, RUNTIME_CLASS(CText)));
    EXPECT_TRUE(aback->IsKindOf(RUNTIME_CLASS(CAnnotationText)));
    EXPECT_EQ(static_cast<CText*>(aback.get())->m_font.lfItalic, 1);
}

TEST_F(TextTest, LongStringsUseTheLongerLengthForms)
{
    CText t;
    std::string text(300, 'q');
    t.SetText(text.c_str());
    std::vector<uint8_t> bytes = StoreObject(&t);
    std::unique_ptr<CObject> back(LoadObject(bytes, RUNTIME_CLASS(CText)));
    EXPECT_EQ(std::string((const char*)static_cast<CText*>(back.get())->m_text), text);
    EXPECT_EQ(StoreObject(back.get()), bytes);
}

struct FieldCase {
    const char* field;
    const char* dflt;
    const char* text;
    const char* fieldAfter;
    const char* dfltAfter;
    const char* textAfter;
    int limit;
};

TEST_F(TextTest, LoadingMendsOldFieldsAndSetsLimits)
{
    const FieldCase cases[] = {
        {"Slogon", "Slogon", "Slogon", "Message", "Message", "Message", 80},
        {"Slogon", "x", "y", "Message", "x", "y", 80},
        {"EMail", "", "a@b", "EMail", "", "a@b", 80},
        {"Address", "", "", "Address", "", "", 120},
        {"YourName", "Name", "Jo", "YourName", "Name", "Jo", 30},
        {"", "", "free", "", "", "free", -1},
    };
    for (const FieldCase& c : cases) {
        CText t;
        t.m_fieldName = c.field;
        t.m_defaultText = c.dflt;
        t.SetText(c.text);
        std::unique_ptr<CObject> back(LoadObject(StoreObject(&t), RUNTIME_CLASS(CText)));
        CText* b = static_cast<CText*>(back.get());
        EXPECT_STREQ((const char*)b->m_fieldName, c.fieldAfter);
        EXPECT_STREQ((const char*)b->m_defaultText, c.dfltAfter);
        EXPECT_STREQ((const char*)b->m_text, c.textAfter);
        EXPECT_EQ(b->m_maxLength, c.limit) << c.field;
    }
}

TEST_F(TextTest, LongFaceNamesAreCut)
{
    CText t;
    std::vector<uint8_t> bytes = StoreObject(&t);
    // Replace "Arial" by a 40-character face name.
    std::string face(40, 'F');
    const uint8_t arial[] = {5, 'A', 'r', 'i', 'a', 'l'};
    auto at = std::search(bytes.begin(), bytes.end(), arial, arial + 6);
    ASSERT_NE(at, bytes.end());
    size_t offset = at - bytes.begin();
    bytes.erase(bytes.begin() + offset, bytes.begin() + offset + 6);
    std::vector<uint8_t> longer = Bytes().str(face).data;
    bytes.insert(bytes.begin() + offset, longer.begin(), longer.end());
    std::unique_ptr<CObject> back(LoadObject(bytes, RUNTIME_CLASS(CText)));
    EXPECT_EQ(strlen(static_cast<CText*>(back.get())->m_font.lfFaceName), 31u);
}

TEST_F(TextTest, ScalingSetsTheFontHeightWithAFloor)
{
    CText t;
    t.SetBounds(CDoubleRect(0, 0, 2, 1));
    t.ScaleBy(CDoublePoint(0.1, 0.1));
    EXPECT_EQ(t.m_font.lfHeight, 4);
    CText u;
    u.ScaleBy(CDoublePoint(1.5, 1.5));
    EXPECT_EQ(u.m_font.lfHeight, 30);
    EXPECT_EQ(u.m_basePointSize, 20);
}

TEST_F(TextTest, TypeAttributesCopyEverythingButTheBaseSize)
{
    CText from;
    from.SetFaceName("Times New Roman");
    from.SetPointSize(33);
    from.SetBold(TRUE);
    from.SetItalic(1);
    from.SetTextColor(RGB(1, 2, 3));
    from.SetAlignment(1, 3);
    CText to;
    to.CopyTypeAttributes(&from);
    EXPECT_STREQ(to.m_font.lfFaceName, "Times New Roman");
    EXPECT_EQ(to.m_font.lfHeight, 33);
    EXPECT_EQ(to.m_basePointSize, 20);
    EXPECT_EQ(to.m_font.lfWeight, 700);
    EXPECT_EQ(to.m_font.lfItalic, 1);
    EXPECT_EQ(to.GetTextColor(), RGB(1, 2, 3));
    EXPECT_EQ(to.GetVerticalAlignment(), 1);
    EXPECT_EQ(to.GetHorizontalAlignment(), 3);
}

TEST_F(TextTest, BlankAndPersonalFields)
{
    CText t;
    EXPECT_TRUE(t.IsBlank());
    t.SetText("   ");
    EXPECT_TRUE(t.IsBlank());
    t.SetText(" a ");
    EXPECT_FALSE(t.IsBlank());
    t.SetPersonalField("Personal", "YourName", "Name");
    EXPECT_STREQ((const char*)t.GetText(), "Name");
    t.SetText("Pat Doe");
    t.SavePersonalField("Personal");
    CText other;
    other.SetPersonalField("Personal", "YourName", "Name");
    EXPECT_STREQ((const char*)other.GetText(), "Pat Doe");
    other.ClearBinding();
    EXPECT_EQ(other.m_maxLength, -1);
    other.SetText("x");
    other.LoadPersonalField("Personal");
    EXPECT_STREQ((const char*)other.GetText(), "x");
}

TEST_F(TextTest, ShownTextOfBoundFields)
{
    Canvas canvas(300, 100);
    CText t;
    t.m_outputRect = CDoubleRect(0, 0, 300, 100);
    t.m_fieldName = "EMail";
    t.SetText("x");
    CDrawContext ctx(canvas.dc(), TRUE);
    t.DrawShape(&ctx);
    EXPECT_EQ(CText::GetLastLineTable().lines[0].consumed, 1);
    SetProfileInt("Settings", "ShowFieldNames", 1);
    t.DrawShape(&ctx);
    EXPECT_EQ(CText::GetLastLineTable().count, 1);
    EXPECT_EQ(CText::GetLastLineTable().lines[0].consumed, (int)strlen("<<EMail/Internet>>"));
    CText free;
    free.m_outputRect = t.m_outputRect;
    free.SetText("abc");
    free.DrawShape(&ctx);
    EXPECT_EQ(CText::GetLastLineTable().lines[0].consumed, 3);
}

TEST_F(TextTest, WideAddressIsJoinedAndKeepsItsSize)
{
    Canvas canvas(400, 100);
    CText t;
    t.m_fieldName = "Address";
    t.SetBounds(CDoubleRect(0.5, 0.5, 4.5, 1.0));  // 4 inches: wider than 3.5
    t.SetText("1 Main St\r\nTown");
    t.m_outputRect = CDoubleRect(0, 0, 400, 100);
    CDrawContext ctx(canvas.dc(), TRUE);
    t.DrawShape(&ctx);
    EXPECT_EQ(CText::GetLastLineTable().count, 1);
    EXPECT_STREQ((const char*)t.GetText(), "1 Main St\r\nTown");
    CDoubleRect before = t.m_bounds;
    t.Refit(0);
    EXPECT_EQ(t.m_bounds, before);
}

TEST_F(TextTest, DrawnTextStaysInItsBoxAndCentres)
{
    Canvas canvas(300, 120);
    CText t;
    t.m_outputRect = CDoubleRect(50, 20, 250, 100);
    t.SetText("Centre");
    CDrawContext ctx(canvas.dc(), TRUE);
    t.Draw(&ctx);
    CRect ink = canvas.BoundsNot(WHITE);
    ASSERT_GT(ink.Width(), 10);
    EXPECT_GE(ink.left, 50);
    EXPECT_LE(ink.right, 250);
    EXPECT_GE(ink.top, 20);
    EXPECT_LE(ink.bottom, 100);
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 150, 6);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 60, 10);

    Canvas right(300, 120);
    t.SetAlignment(TEXT_VALIGN_TOP, TEXT_HALIGN_RIGHT);
    CDrawContext rctx(right.dc(), TRUE);
    t.Draw(&rctx);
    CRect rink = right.BoundsNot(WHITE);
    EXPECT_NEAR(rink.right, 250, 6);
    EXPECT_LT(rink.top, 35);
}

TEST_F(TextTest, JustifiedLineReachesTheRightEdge)
{
    Canvas canvas(300, 60);
    CText t;
    t.m_outputRect = CDoubleRect(10, 0, 290, 60);
    t.SetText("a b");
    t.SetAlignment(TEXT_VALIGN_TOP, TEXT_HALIGN_JUSTIFY);
    CDrawContext ctx(canvas.dc(), TRUE);
    t.Draw(&ctx);
    CRect ink = canvas.BoundsNot(WHITE);
    EXPECT_LT(ink.left, 20);
    EXPECT_GT(ink.right, 260);
}

TEST_F(TextTest, TextTallerThanItsBoxDrawsOnlyTheFirstLineFromTheTop)
{
    Canvas canvas(200, 100);
    CText t;
    t.m_outputRect = CDoubleRect(0, 40, 200, 45);
    t.SetText("Ay\r\nAy\r\nAy");
    t.SetAlignment(TEXT_VALIGN_BOTTOM, TEXT_HALIGN_LEFT);
    CDrawContext ctx(canvas.dc(), TRUE);
    t.Draw(&ctx);
    CRect ink = canvas.BoundsNot(WHITE);
    EXPECT_GE(ink.top, 40);
    EXPECT_LT(ink.Height(), 30);  // one 20-point line, not three
}

TEST_F(TextTest, NarrowBoxEndsInsteadOfLoopingForEver)
{
    Canvas canvas(50, 50);
    CText t;
    t.m_outputRect = CDoubleRect(10, 10, 11, 40);
    t.SetText("a long text that cannot fit anywhere");
    CDrawContext ctx(canvas.dc(), TRUE);
    t.Draw(&ctx);
    EXPECT_LE(CText::GetLastLineTable().count, TEXT_MAX_LINES);
    EXPECT_GE(CText::GetLastLineTable().count, 1);
}

TEST_F(TextTest, RefitKeepsTheAnchorOfTheAlignment)
{
    CText t;
    t.SetText("Some words");
    t.SetBounds(CDoubleRect(2, 1, 2.2, 1.1));
    t.SetAlignment(TEXT_VALIGN_CENTER, TEXT_HALIGN_RIGHT);
    t.Refit(0);
    EXPECT_GT(t.m_bounds.right, 0.5);
    EXPECT_NEAR(t.m_offset.x + t.m_bounds.right, 2.2, 1e-9);
    EXPECT_EQ(t.GetVerticalAlignment(), TEXT_VALIGN_TOP);

    CText c;
    c.SetText("Some words");
    c.SetBounds(CDoubleRect(2, 1, 2.2, 1.1));
    c.Refit(0);
    EXPECT_NEAR(c.m_offset.x + c.m_bounds.right / 2, 2.1, 1e-9);

    CText blank;
    blank.SetBounds(CDoubleRect(2, 1, 2.2, 1.1));
    blank.Refit(0);
    EXPECT_NEAR(blank.m_bounds.right, 0.2, 1e-12);
    EXPECT_NEAR(blank.m_bounds.bottom, 0.1, 1e-12);
    EXPECT_EQ(blank.m_offset, CDoublePoint(2, 1));
}

TEST_F(TextTest, AnnotationsAreNeverHitAndKeepTheirPlace)
{
    CAnnotationText a;
    a.m_outputRect = CDoubleRect(0, 0, 100, 100);
    EXPECT_EQ(a.HitTest(CPoint(50, 50)), nullptr);
    EXPECT_EQ(a.GetTextColor(), RGB(128, 128, 128));
    EXPECT_EQ(a.GetPointSize(), 10);
    a.ApplyMarginMap(CDoublePoint(0.5, 0.5), CDoublePoint(10, 10));
    EXPECT_EQ(a.m_outputRect, CDoubleRect(0, 0, 100, 100));
    CText t;
    t.m_outputRect = CDoubleRect(0, 0, 100, 100);
    t.ApplyMarginMap(CDoublePoint(0.5, 0.5), CDoublePoint(10, 10));
    EXPECT_EQ(t.m_outputRect, CDoubleRect(10, 10, 60, 60));
    EXPECT_EQ(t.m_font.lfHeight, 10);
}

}  // namespace

namespace {

TEST_F(TextTest, RotatedTextTurnsWithTheObject)
{
    Canvas flat(200, 200), turned(200, 200);
    CText t;
    t.m_outputRect = CDoubleRect(20, 80, 180, 120);
    t.SetText("Sideways");
    CDrawContext c1(flat.dc(), TRUE);
    t.Draw(&c1);
    t.m_angle = 90;
    CDrawContext c2(turned.dc(), TRUE);
    t.Draw(&c2);
    CRect a = flat.BoundsNot(RGB(255, 255, 255));
    CRect b = turned.BoundsNot(RGB(255, 255, 255));
    ASSERT_GT(a.Width(), a.Height());
    EXPECT_GT(b.Height(), b.Width());
    EXPECT_NEAR(b.Height(), a.Width(), 6);
    EXPECT_NEAR((b.top + b.bottom) / 2.0, 100, 10);  // turned about the box's centre
    EXPECT_NEAR((b.left + b.right) / 2.0, 100, 10);
}

}  // namespace
