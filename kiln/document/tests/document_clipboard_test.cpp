// Cut, Copy, Paste and Duplicate of objects through an object clipboard, the conversion of
// object lists between document modes, and the colour-mode and work-mode commands, on
// documents of the headless harness.
#include "kiln/testing/image_document_fixture.h"
#include "kiln_mode_fakes.h"

#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/document/composition.h"
#include "kiln/document/document_modes.h"
#include "kiln/document/document_undo.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/system_clipboard.h"
#include "kiln/foundation/units.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/operations/operation_journal.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/plain_window.h"
#include "kiln/tiles/swap_files.h"

#include <win32.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

using kiln_test::LevelPixel;

// Answers the LRG dialogs from a script of paths ("" cancels) and notes what it was shown.
class CScriptedFileDialog final : public IObjectFileDialog
{
public:
    int AskLrgFilePath(const char* title, char* path) override
    {
        m_titles.emplace_back(title);
        m_proposed.emplace_back(path);
        if (m_answers.empty() || m_answers.front().empty())
            return 0;
        std::snprintf(path, 256, "%s", m_answers.front().c_str());
        m_answers.erase(m_answers.begin());
        return 1;
    }
    std::vector<std::string> m_answers;
    std::vector<std::string> m_titles;
    std::vector<std::string> m_proposed;
};

class DocumentClipboardTest : public CImageDocumentFixture
{
protected:
    void SetUp() override
    {
        CImageDocumentFixture::SetUp();
        m_frame = kiln_test::MakePlainWindow("Owner");
        ASSERT_NE(m_frame, nullptr);
        kiln_test::TestServices().m_frameWindow.m_frame = m_frame;
        g_objectFileDialogService.Install(&m_dialog);
        g_kilnModeFilesService.Install(&m_files);
        g_pxdSourceFilesService.Install(&m_opener);
    }
    void TearDown() override
    {
        m_clipboard.RemoveAll(true);
        g_objectFileDialogService.Remove();
        g_kilnModeFilesService.Remove();
        kiln_test::TestServices().m_frameWindow.m_frame = nullptr;
        DestroyWindow(m_frame);
        CImageDocumentFixture::TearDown();
    }
    // An object of the size whose channel 0 is `value` everywhere, added selected.
    CObjectLayer* AddFilled(CImageDocument* d, int w, int h, CIntPoint at, int value)
    {
        CObjectLayer* o = AddObject(d, w, h, at);
        PaintLevel(o->GetLevel0(), 0, [value](int, int) { return value; });
        return o;
    }
    static int Pixel(CObjectLayer* o, int x, int y, int channel = 0)
    {
        EXPECT_TRUE(UpdateLevelTiles(o, 0));
        return LevelPixel(o->GetLevel0(), x, y, channel);
    }
    // The colour mode of the object's first tile as it is now.
    static int TileMode(CObjectLayer* o)
    {
        EXPECT_TRUE(UpdateLevelTiles(o, 0));
        CTileStateStack* stack = o->GetLevel0()->GetTileStackAt(CIntPoint(0, 0));
        return stack ? stack->GetColorMode(0) : -1;
    }
    static std::vector<CIntPoint> Positions(const CObjectList& list)
    {
        std::vector<CIntPoint> p;
        for (int i = 0; i < list.GetCount(); ++i)
            p.push_back(list.GetObjectAt(i)->GetPosition());
        return p;
    }
    // The composition's objects from index first on.
    static std::vector<CIntPoint> PositionsFrom(CComposition* c, int first)
    {
        std::vector<CIntPoint> p;
        for (int i = first; i < c->GetObjectCount(); ++i)
            p.push_back(c->GetObject(i)->GetPosition());
        return p;
    }

    HWND m_frame = nullptr;
    CObjectList m_clipboard;
    int m_clipboardMode = -1;
    CScriptedFileDialog m_dialog;
    CScriptedKilnFiles m_files;
    COpeningSourceFiles m_opener;
};

TEST_F(DocumentClipboardTest, CopyTakesTheSelectedObjectsWholeFromTheOrigin)
{
    DocumentPtr d = MakeDocument(300, 200);
    AddFilled(d.get(), 40, 30, CIntPoint(10, 20), 60);
    AddFilled(d.get(), 20, 20, CIntPoint(30, 5), 90);
    CObjectLayer* left = AddObject(d.get(), 10, 10, CIntPoint(200, 100));
    left->SetSelected(0);
    m_clipboard.Append(NewObject(5, 5)); // replaced

    ASSERT_EQ(d->CopyToClipboard(&m_clipboard, &m_clipboardMode), 1);
    ASSERT_EQ(m_clipboard.GetCount(), 2);
    EXPECT_EQ(Positions(m_clipboard), (std::vector<CIntPoint>{{0, 15}, {20, 0}}));
    EXPECT_EQ(m_clipboardMode, COLOR_MODE_RGB);
    EXPECT_EQ(Pixel(m_clipboard.GetObjectAt(0), 3, 3), 60);
    EXPECT_EQ(Pixel(m_clipboard.GetObjectAt(1), 3, 3), 90);
    EXPECT_EQ(d->GetComposition()->GetObjectCount(), 3) << "the document keeps its objects";
    EXPECT_NE(m_clipboard.GetObjectAt(0), d->GetComposition()->GetObject(0));
    // The Direct mode also puts the first one on the system clipboard.
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
}

// The system clipboard's picture gives its resolution per metre from a document counted in
// either unit: 300 per inch and 118.11 per centimetre are both 11,811.
TEST_F(DocumentClipboardTest, TheSystemClipboardsPictureIsMeasuredFromEitherUnit)
{
    struct CCase
    {
        double resolution;
        int unit;
    };
    for (const CCase k : {CCase{300, RES_PER_INCH}, CCase{118.11, RES_PER_CM}})
    {
        SCOPED_TRACE(k.unit);
        DocumentPtr d = MakeDocument(60, 40);
        d->GetComposition()->SetResolution(k.resolution);
        d->GetComposition()->SetResolutionUnit(k.unit);
        AddFilled(d.get(), 20, 10, CIntPoint(0, 0), 60);
        ASSERT_EQ(d->CopyToClipboard(&m_clipboard, &m_clipboardMode), 1);
        ASSERT_TRUE(OpenClipboard(m_frame));
        HANDLE dib = GetClipboardData(CF_DIB);
        ASSERT_NE(dib, nullptr);
        BITMAPINFOHEADER header;
        std::memcpy(&header, GlobalLock(dib), sizeof header);
        GlobalUnlock(dib);
        CloseClipboard();
        EXPECT_NEAR(header.biXPelsPerMeter, 11811, 1);
        EXPECT_EQ(header.biYPelsPerMeter, header.biXPelsPerMeter);
        m_clipboard.RemoveAll(true);
    }
}

TEST_F(DocumentClipboardTest, CopyingNothingEmptiesBothClipboardsWithoutAFailure)
{
    DocumentPtr d = MakeDocument(300, 200);
    AddObject(d.get(), 40, 30, CIntPoint(10, 20));
    ASSERT_EQ(d->CopyToClipboard(&m_clipboard, &m_clipboardMode), 1);
    ASSERT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    d->GetComposition()->SetAllSelected(0);
    EXPECT_EQ(d->CopyToClipboard(&m_clipboard, &m_clipboardMode), 1);
    EXPECT_EQ(m_clipboard.GetCount(), 0);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
}

TEST_F(DocumentClipboardTest, CopyWithAMaskTakesOnlyTheMaskedPixelsUnlessInFastMask)
{
    struct Case
    {
        const char* what;
        int maskMode;
        CIntPoint size;
    };
    const Case cases[] = {
        {"a mask in view", 0, CIntPoint(40, 40)},
        {"fast mask mode", 1, CIntPoint(200, 200)},
    };
    for (const Case& k : cases)
    {
        DocumentPtr d = MakeDocument(400, 400);
        CObjectLayer* o = AddObject(d.get(), 200, 200, CIntPoint(100, 100));
        PaintLevel(o->GetLevel0(), 0, [](int x, int y) { return x + y; });
        PaintLevel(o->GetLevel0(), -1, [](int x, int y)
                              { return x >= 10 && x < 50 && y >= 20 && y < 60 ? 255 : 0; });
        d->GetComposition()->SetMaskMode(k.maskMode);
        m_windows.m_visibleRect = CIntRect(0, 0, 400, 400);
        ASSERT_EQ(d->CopyToClipboard(&m_clipboard, &m_clipboardMode), 1) << k.what;
        ASSERT_EQ(m_clipboard.GetCount(), 1) << k.what;
        CObjectLayer* copy = m_clipboard.GetObjectAt(0);
        EXPECT_EQ(copy->GetSize(), k.size) << k.what;
        EXPECT_EQ(copy->GetPosition(), CIntPoint(0, 0)) << k.what;
        // Pixel (0, 0) of the copy is source pixel (10, 20) with the mask, (0, 0) without.
        EXPECT_EQ(Pixel(copy, 0, 0), k.maskMode ? 0 : 30) << k.what;
        m_clipboard.RemoveAll(true);
    }
}

TEST_F(DocumentClipboardTest, KilnMaskedCopiesKeepTheirPlacesRelativeToEachOther)
{
    DocumentPtr d = MakeDocument(800, 800, 1);
    CObjectLayer* a = AddObject(d.get(), 200, 200, CIntPoint(100, 100));
    CObjectLayer* b = AddObject(d.get(), 200, 200, CIntPoint(400, 300));
    ASSERT_TRUE(a->RecordMaskFromRectangle(CRealRect(10, 20, 50, 60), 0));
    ASSERT_TRUE(b->RecordMaskFromRectangle(CRealRect(0, 0, 30, 30), 0));
    ASSERT_TRUE(UpdateLevelTiles(a, 0));
    ASSERT_TRUE(UpdateLevelTiles(b, 0));
    m_windows.m_visibleRect = CIntRect(0, 0, 800, 800);
    ASSERT_EQ(d->CopyToClipboard(&m_clipboard, &m_clipboardMode), 1);
    ASSERT_EQ(m_clipboard.GetCount(), 2);
    EXPECT_EQ(m_clipboard.GetObjectAt(0)->GetSize(), CIntPoint(40, 40));
    // The masks start at (110, 120) and (400, 300): the union's corner is (110, 120).
    EXPECT_EQ(Positions(m_clipboard), (std::vector<CIntPoint>{{0, 0}, {290, 180}}));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB)) << "the Kiln mode keeps to its own clipboard";
}

TEST_F(DocumentClipboardTest, AMaskOutsideTheVisibleAreaCopiesTheObjectWhole)
{
    DocumentPtr d = MakeDocument(400, 400);
    CObjectLayer* o = AddObject(d.get(), 200, 200, CIntPoint(100, 100));
    PaintLevel(o->GetLevel0(), -1, [](int x, int y)
                          { return x >= 10 && x < 50 && y >= 20 && y < 60 ? 255 : 0; });
    m_windows.m_visibleRect = CIntRect(0, 0, 50, 50);
    ASSERT_EQ(d->CopyToClipboard(&m_clipboard, &m_clipboardMode), 1);
    ASSERT_EQ(m_clipboard.GetCount(), 1);
    EXPECT_EQ(m_clipboard.GetObjectAt(0)->GetSize(), CIntPoint(200, 200));
}

TEST_F(DocumentClipboardTest, PastingTwiceAddsTwoSetsAtTheTopLeftOfTheVisibleArea)
{
    DocumentPtr d = MakeDocument(300, 200);
    AddFilled(d.get(), 40, 30, CIntPoint(10, 20), 60);
    AddFilled(d.get(), 20, 20, CIntPoint(30, 5), 90);
    ASSERT_EQ(d->CopyToClipboard(&m_clipboard, &m_clipboardMode), 1);
    CComposition* c = d->GetComposition();
    m_windows.m_visibleRect = CIntRect(50, 40, 250, 190);

    for (int round = 0; round < 2; ++round)
    {
        const int before = c->GetObjectCount();
        m_windows.m_calls.clear();
        ASSERT_EQ(d->Paste(&m_clipboard, m_clipboardMode, nullptr), 1);
        ASSERT_EQ(c->GetObjectCount(), before + 2) << round;
        EXPECT_EQ(PositionsFrom(c, before), (std::vector<CIntPoint>{{50, 55}, {70, 40}}))
            << round;
        for (int i = 0; i < c->GetObjectCount(); ++i)
            EXPECT_EQ(c->GetObject(i)->IsSelected(), i >= before ? 1 : 0) << round << " " << i;
        EXPECT_EQ(Pixel(c->GetObject(before + 1), 0, 0), 90);
        EXPECT_TRUE(m_windows.Called("restart render"));
    }
    EXPECT_EQ(m_clipboard.GetCount(), 2) << "the clipboard keeps its objects";
    EXPECT_NE(c->GetObject(2), c->GetObject(4));
}

TEST_F(DocumentClipboardTest, PasteAtALevelPlacesAtTheVisibleAreaOfThatLevel)
{
    DocumentPtr d = MakeDocument(800, 800, 1);
    AddObject(d.get(), 64, 64, CIntPoint(128, 128));
    ASSERT_EQ(d->CopyToClipboard(&m_clipboard, &m_clipboardMode), 1);
    d->GetComposition()->SetFitLevel(3);
    d->GetComposition()->SetViewLevelRaw(2);
    m_windows.m_visibleRect = CIntRect(10, 20, 100, 100);
    ASSERT_EQ(d->Paste(&m_clipboard, m_clipboardMode, nullptr), 1);
    CComposition* c = d->GetComposition();
    ASSERT_EQ(c->GetObjectCount(), 2);
    EXPECT_EQ(c->GetObject(1)->GetPositionAtLevel(2), CIntPoint(10, 20));
    EXPECT_EQ(c->GetObject(1)->GetPosition(), CIntPoint(40, 80));
}

TEST_F(DocumentClipboardTest, CopyAndPasteBetweenDocumentsFitsTheObjectsToTheOther)
{
    // From an indexed document into an RGB one and into a grey one.
    DocumentPtr from = MakeDocument(100, 100, 0, nullptr, COLOR_MODE_INDEXED);
    auto* table = new CColorTable;
    table->SetCube666();
    from->GetComposition()->SetColorTable(table);
    AddFilled(from.get(), 16, 16, CIntPoint(5, 5), 5); // index 5: red 255, green 0, blue 0
    ASSERT_EQ(from->CopyToClipboard(&m_clipboard, &m_clipboardMode), 1);
    ASSERT_EQ(m_clipboardMode, COLOR_MODE_INDEXED);

    DocumentPtr rgb = MakeDocument(100, 100);
    ASSERT_EQ(rgb->Paste(&m_clipboard, m_clipboardMode, table), 1);
    CObjectLayer* pasted = rgb->GetComposition()->GetObject(0);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(Pixel(pasted, 2, 2, 0), 255);
    EXPECT_EQ(Pixel(pasted, 2, 2, 1), 0);
    EXPECT_EQ(Pixel(pasted, 2, 2, 2), 0);
    EXPECT_NE(pasted, m_clipboard.GetObjectAt(0));
    EXPECT_EQ(TileMode(m_clipboard.GetObjectAt(0)), COLOR_MODE_INDEXED)
        << "the clipboard's own object is not changed";
}

// Each row of the conversion table: what the copy is made of and holds afterwards. Kiln
// objects are defined by their history, so only the record of the conversion is checked there.
TEST_F(DocumentClipboardTest, ConvertObjectsModeFollowsTheTableOfModes)
{
    CColorTable cube;
    cube.SetCube666();
    CColorTable grey;
    grey.SetGrayRamp();
    CColorTable cubeAgain;
    cubeAgain.SetCube666();
    struct Case
    {
        const char* what;
        int fromKiln, fromMode;
        const CColorTable* fromTable;
        int fill; // every channel of the source
        int toKiln, toMode;
        const CColorTable* toTable;
        int levels;
        int mode;     // of the copy's tiles once up to date; -1 not checked
        int value;    // channel 0 of the copy; -1 not checked
        int recorded; // records in the copy's history: the conversion
    };
    // White diffused to a table is taken at the 5-bit bin of 248: the grey ramp's 248, the
    // cube's white (215).
    const Case cases[] = {
        {"Kiln to Kiln, RGB to grey", 1, COLOR_MODE_RGB, nullptr, 255, 1, COLOR_MODE_GRAY,
         nullptr, 7, -1, -1, 1},
        {"Kiln to Direct indexed", 1, COLOR_MODE_RGB, nullptr, 255, 0, COLOR_MODE_INDEXED, &grey,
         1, COLOR_MODE_INDEXED, 248, 0},
        {"Kiln to Direct RGB", 1, COLOR_MODE_RGB, nullptr, 200, 0, COLOR_MODE_RGB, nullptr, 1,
         COLOR_MODE_RGB, 200, 0},
        {"indexed to indexed, equal tables", 0, COLOR_MODE_INDEXED, &cube, 5, 0,
         COLOR_MODE_INDEXED, &cubeAgain, 1, COLOR_MODE_INDEXED, 5, 0},
        {"indexed to indexed, other table", 0, COLOR_MODE_INDEXED, &cube, 215, 0,
         COLOR_MODE_INDEXED, &grey, 1, COLOR_MODE_INDEXED, 248, 0},
        // Cube entry 5 is pure red.
        {"indexed to RGB", 0, COLOR_MODE_INDEXED, &cube, 5, 0, COLOR_MODE_RGB, nullptr, 1,
         COLOR_MODE_RGB, 255, 0},
        {"RGB to indexed", 0, COLOR_MODE_RGB, nullptr, 255, 0, COLOR_MODE_INDEXED, &cube, 1,
         COLOR_MODE_INDEXED, 215, 0},
        {"RGB to grey", 0, COLOR_MODE_RGB, nullptr, 255, 0, COLOR_MODE_GRAY, nullptr, 1,
         COLOR_MODE_GRAY, 255, 1},
        {"RGB to RGB", 0, COLOR_MODE_RGB, nullptr, 17, 0, COLOR_MODE_RGB, nullptr, 1,
         COLOR_MODE_RGB, 17, 0},
    };
    DocumentPtr d = MakeDocument(100, 100);
    for (const Case& k : cases)
    {
        CObjectLayer* source = NewObject(16, 16, k.fromMode, k.fromKiln);
        const int channels = k.fromMode == COLOR_MODE_INDEXED ? 1 : 3;
        for (int ch = 0; ch < channels; ++ch)
            PaintLevel(source->GetLevel0(), ch, [&k](int, int) { return k.fill; });
        source->SetPositionAtLevel(CIntPoint(6, 8), 0);
        CObjectList list;
        list.Append(source);
        CObjectList out;
        int cancelled = 0;
        ASSERT_EQ(d->ConvertObjectsMode(&list, k.fromMode, k.fromKiln, k.fromTable, &out,
                                        k.toMode, k.toKiln, k.toTable, 1, 72.0, &cancelled,
                                        nullptr),
                  1)
            << k.what;
        ASSERT_EQ(out.GetCount(), 1) << k.what;
        CObjectLayer* copy = out.GetObjectAt(0);
        EXPECT_NE(copy, source) << k.what;
        EXPECT_EQ(copy->GetLevelCount(), k.levels) << k.what;
        EXPECT_EQ(copy->GetPosition(), CIntPoint(6, 8)) << k.what;
        EXPECT_EQ(copy->GetJournal()->GetCount(), k.recorded) << k.what;
        if (k.value >= 0)
        {
            EXPECT_EQ(Pixel(copy, 3, 3), k.value) << k.what;
        }
        if (k.mode >= 0)
        {
            EXPECT_EQ(TileMode(copy), k.mode) << k.what;
        }
        EXPECT_EQ(Pixel(source, 3, 3), k.fill) << k.what << ": the source is untouched";
        out.RemoveAll(true);
        list.RemoveAll(true);
    }
}

TEST_F(DocumentClipboardTest, DirectObjectsPastedIntoAKilnDocumentAreNamedAndBackedByLrgFiles)
{
    DocumentPtr direct = MakeDocument(100, 100);
    AddFilled(direct.get(), 64, 48, CIntPoint(10, 10), 30);
    AddFilled(direct.get(), 64, 48, CIntPoint(20, 30), 40);
    ASSERT_EQ(direct->CopyToClipboard(&m_clipboard, &m_clipboardMode), 1);

    DocumentPtr kiln = MakeDocument(400, 400, 1);
    // The second object is first given the first one's file: refused, then asked again.
    m_dialog.m_answers = {"/w/one.lrg", "/w/one.lrg", "/w/two.lrg"};
    ASSERT_EQ(kiln->Paste(&m_clipboard, m_clipboardMode, nullptr), 1);
    EXPECT_EQ(m_dialog.m_proposed, (std::vector<std::string>{"Clipboard Object 1",
                                                             "Clipboard Object 2", "one.lrg"}));
    EXPECT_EQ(m_dialog.m_titles[0], "Save 'Clipboard Object 1' As:");
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].m_text,
              "File 'one.lrg' is already chosen for another object.\nPlease select another file.");
    EXPECT_EQ(m_files.m_written, (std::vector<std::string>{"/w/one.lrg", "/w/two.lrg"}));
    CComposition* c = kiln->GetComposition();
    ASSERT_EQ(c->GetObjectCount(), 2);
    EXPECT_EQ(c->GetObject(0)->IsKilnMode(), 1);
    EXPECT_EQ(c->GetObject(0)->IsSelected(), 1);
    EXPECT_EQ(m_opener.m_opened, 2);
}

TEST_F(DocumentClipboardTest, CancellingAnLrgDialogPastesNothing)
{
    DocumentPtr direct = MakeDocument(100, 100);
    AddFilled(direct.get(), 64, 48, CIntPoint(10, 10), 30);
    ASSERT_EQ(direct->CopyToClipboard(&m_clipboard, &m_clipboardMode), 1);
    DocumentPtr kiln = MakeDocument(400, 400, 1);
    m_dialog.m_answers = {""};
    EXPECT_EQ(kiln->Paste(&m_clipboard, m_clipboardMode, nullptr), 1);
    EXPECT_EQ(kiln->GetComposition()->GetObjectCount(), 0);
    EXPECT_TRUE(m_files.m_written.empty());
}

TEST_F(DocumentClipboardTest, CutClearsTheUndoSoThatNoUndoPutsBackTheClipboardsObjects)
{
    DocumentPtr d = MakeDocument(300, 200);
    CObjectLayer* bottom = AddObject(d.get(), 10, 10, CIntPoint(0, 0));
    bottom->SetSelected(0);
    CObjectLayer* cut = AddFilled(d.get(), 40, 30, CIntPoint(50, 60), 70);
    // A stacking record keeps a shallow list of every object, the one cut included.
    ASSERT_TRUE(d->RecordStackingUndo());
    ASSERT_TRUE(d->CanUndo());

    ASSERT_EQ(d->Cut(&m_clipboard, &m_clipboardMode), 1);
    CComposition* c = d->GetComposition();
    ASSERT_EQ(c->GetObjectCount(), 1);
    ASSERT_EQ(m_clipboard.GetCount(), 1);
    EXPECT_EQ(m_clipboard.GetObjectAt(0), cut) << "the object itself moves";
    EXPECT_EQ(cut->GetPosition(), CIntPoint(0, 0));
    EXPECT_EQ(bottom->IsSelected(), 1) << "what remains: the bottom object is selected";
    EXPECT_FALSE(d->CanUndo());
    EXPECT_EQ(d->GetUndoRecord()->m_kind, 0);
    d->Undo();
    EXPECT_EQ(c->GetObjectCount(), 1) << "nothing comes back";
    EXPECT_EQ(c->GetObject(0), bottom);

    // Pasted back, it lands at the visible area's top-left as a copy.
    m_windows.m_visibleRect = CIntRect(5, 6, 100, 100);
    ASSERT_EQ(d->Paste(&m_clipboard, m_clipboardMode, nullptr), 1);
    ASSERT_EQ(c->GetObjectCount(), 2);
    EXPECT_NE(c->GetObject(1), cut);
    EXPECT_EQ(c->GetObject(1)->GetPosition(), CIntPoint(5, 6));
    EXPECT_EQ(Pixel(c->GetObject(1), 1, 1), 70);
}

TEST_F(DocumentClipboardTest, DuplicateAddsSelectedCopiesAtTheTopLeftOfTheVisibleArea)
{
    DocumentPtr d = MakeDocument(300, 200);
    AddFilled(d.get(), 40, 30, CIntPoint(10, 20), 60);
    AddFilled(d.get(), 20, 20, CIntPoint(30, 5), 90);
    CObjectLayer* other = AddObject(d.get(), 10, 10, CIntPoint(200, 100));
    other->SetSelected(0);
    m_windows.m_visibleRect = CIntRect(100, 50, 300, 200);
    CComposition* c = d->GetComposition();
    ASSERT_EQ(d->DuplicateObjects(), 1);
    ASSERT_EQ(c->GetObjectCount(), 5);
    EXPECT_EQ(PositionsFrom(c, 3), (std::vector<CIntPoint>{{100, 65}, {120, 50}}));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(c->GetObject(i)->IsSelected(), i >= 3 ? 1 : 0) << i;
    EXPECT_EQ(Pixel(c->GetObject(3), 0, 0), 60);
    EXPECT_TRUE(m_windows.Called("repaint"));
    EXPECT_EQ(m_clipboard.GetCount(), 0) << "the clipboard is not used";

    c->SetAllSelected(0);
    EXPECT_EQ(d->DuplicateObjects(), 1) << "nothing selected: nothing happens";
    EXPECT_EQ(c->GetObjectCount(), 5);
}

TEST_F(DocumentClipboardTest, AFreshlyRecordedObjectReachesTheSystemClipboardWithItsPixels)
{
    // White inverted by a recorded step that its tiles have not run yet: black.
    CObjectLayer* object = NewObject(20, 10);
    for (int c = 0; c < 3; ++c)
        PaintLevel(object->GetLevel0(), c, [](int, int) { return 255; });
    ASSERT_TRUE(object->RecordCheckpoint(0));
    ASSERT_TRUE(object->RecordInts(OP_INVERT));
    const int mode = COLOR_MODE_RGB;
    ASSERT_NE(CopyToClipboardDib(object, &mode, nullptr, 72.0), 0);
    ASSERT_TRUE(OpenClipboard(m_frame));
    HANDLE block = GetClipboardData(CF_DIB);
    ASSERT_NE(block, nullptr);
    const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[40], 0);
    EXPECT_EQ(bytes[40 + 3 * 19 + 2], 0);
    GlobalUnlock(block);
    CloseClipboard();
    delete object;
}

TEST_F(DocumentClipboardTest, ColourModeCommandsRecordTheirUndoAndSkipWhatIsAlreadySo)
{
    DocumentPtr d = MakeDocument(100, 100);
    CObjectLayer* o = AddFilled(d.get(), 16, 16, CIntPoint(0, 0), 255);
    ASSERT_TRUE(d->RecordStackingUndo());
    d->SetColorMode(COLOR_MODE_RGB);
    EXPECT_EQ(d->GetUndoRecord()->m_kind, UNDO_STACKING) << "the same mode changes nothing";
    EXPECT_EQ(d->GetColorMode(), COLOR_MODE_RGB);

    d->SetColorMode(COLOR_MODE_GRAY);
    EXPECT_EQ(d->GetColorMode(), COLOR_MODE_GRAY);
    EXPECT_EQ(d->GetUndoRecord()->m_kind, 1);
    EXPECT_EQ(m_shell.m_colorCheck, COLOR_MODE_GRAY);
    EXPECT_EQ(TileMode(o), COLOR_MODE_GRAY);
    ASSERT_TRUE(d->Undo());
    EXPECT_EQ(d->GetColorMode(), COLOR_MODE_RGB);

    d->SetColorMode(COLOR_MODE_RGB);
    d->SetColorModeIndexed(2);
    EXPECT_EQ(d->GetColorMode(), COLOR_MODE_INDEXED);
    EXPECT_EQ(d->GetUndoRecord()->m_kind, 23);
    CColorTable cube;
    cube.SetCube666();
    ASSERT_NE(d->GetComposition()->GetColorTable(), nullptr);
    EXPECT_TRUE(d->GetComposition()->GetColorTable()->Equals(cube));
    EXPECT_EQ(m_shell.m_swatchesTable, d->GetComposition()->GetColorTable());

    d->SetColorMode(COLOR_MODE_RGB);
    EXPECT_EQ(d->GetColorMode(), COLOR_MODE_RGB);
    EXPECT_EQ(d->GetUndoRecord()->m_kind, 24);
    EXPECT_EQ(Pixel(o, 4, 4), 255);
}

TEST_F(DocumentClipboardTest, IndexedModeDoesNothingInTheKilnMode)
{
    DocumentPtr d = MakeDocument(100, 100, 1);
    d->SetColorModeIndexed(1);
    EXPECT_EQ(d->GetColorMode(), COLOR_MODE_RGB);
    EXPECT_EQ(d->GetComposition()->GetColorTable(), nullptr);
}

TEST_F(DocumentClipboardTest, WorkModeMovesTheWindowsReductionIntoTheLevelAndBack)
{
    DocumentPtr d = MakeDocument(400, 300);
    AddObject(d.get(), 64, 48, CIntPoint(10, 20))->SetSelected(0);
    AddObject(d.get(), 64, 48, CIntPoint(90, 30));
    m_windows.m_viewZoom = -2;
    m_windows.m_scrollA = CIntPoint(40, 80);
    // The second object is given the first one's path: refused with 1023 and asked again.
    m_dialog.m_answers = {"/w/a.lrg", "/w/a.lrg", "/w/b.lrg"};
    ASSERT_EQ(d->ConvertWorkMode(1, nullptr), 1);
    EXPECT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_files.m_written, (std::vector<std::string>{"/w/a.lrg", "/w/b.lrg"}));
    EXPECT_TRUE(d->IsKilnMode());
    EXPECT_EQ(d->GetComposition()->GetViewLevel(), 2);
    EXPECT_EQ(m_windows.m_viewZoom, 0);
    EXPECT_EQ(m_windows.m_scrollA, CIntPoint(10, 20));
    EXPECT_EQ(d->GetUndoRecord()->m_kind, 22);
    EXPECT_EQ(m_shell.m_workCheck, 1);
    EXPECT_EQ(m_shell.m_brushLevel, 2);
    EXPECT_EQ(d->GetFilePath(), "") << "several objects: the document keeps its own path";

    ASSERT_EQ(d->ConvertWorkMode(0, nullptr), 1);
    EXPECT_FALSE(d->IsKilnMode());
    EXPECT_EQ(m_windows.m_viewZoom, -2);
    EXPECT_EQ(m_windows.m_scrollA, CIntPoint(40, 80));
    EXPECT_EQ(d->GetComposition()->GetViewLevel(), 0);
    EXPECT_EQ(d->GetUndoRecord()->m_kind, 21);
    EXPECT_EQ(m_shell.m_workCheck, 0);
    EXPECT_EQ(d->GetComposition()->GetObjectCount(), 2);
}

TEST_F(DocumentClipboardTest, CancellingANameLeavesTheDocumentInTheDirectMode)
{
    DocumentPtr d = MakeDocument(400, 300);
    AddObject(d.get(), 64, 48, CIntPoint(10, 20));
    AddObject(d.get(), 64, 48, CIntPoint(90, 30));
    m_dialog.m_answers = {"/w/a.lrg", ""};
    EXPECT_EQ(d->ConvertWorkMode(1, nullptr), 0);
    EXPECT_FALSE(d->IsKilnMode());
    EXPECT_TRUE(m_files.m_written.empty());
    EXPECT_EQ(d->ConvertWorkMode(0, nullptr), 0) << "already Direct";
}

} // namespace
