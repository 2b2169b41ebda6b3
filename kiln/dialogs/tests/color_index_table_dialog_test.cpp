// The Color Index Table dialog on an indexed document, driven through its cells, boxes, buttons
// and the eyedropper callback with the stand-in shells; and its colour table files, against
// bytes worked out by hand and a table of damaged files.
#include <win32.h>
#include <win32_harness.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "color_pick_shell_stand_in.h"
#include "editor_dialog_shell_stand_in.h"
#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/dialogs/color_dialog_shell.h"
#include "kiln/dialogs/color_index_table_dialog.h"
#include "kiln/dialogs/editor_dialog_shell.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/testing/files.h"
#include "kiln/testing/image_document_fixture.h"
#include "kiln/ui/dialog_items.h"
#include "kiln/ui/ui_colors.h"

using namespace w32;

namespace
{

class CIndexShell final : public kiln_test::CColorPickShellStandIn
{
public:
    std::vector<int> m_asked;

protected:
    void RecordFileAsked(int type, int save) override { m_asked.push_back(type * 10 + save); }
};

void NoPick(int, const CColor&, const CColor&, int) {}

std::vector<std::uint8_t> Le32(std::int32_t v)
{
    auto u = static_cast<std::uint32_t>(v);
    return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
            static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
}

// A record of the file form: void, matte, then entry i = (i, 255 - i, i / 2).
std::vector<std::uint8_t> Record(std::int32_t voidIndex, std::int32_t matteIndex)
{
    std::vector<std::uint8_t> bytes = Le32(voidIndex);
    std::vector<std::uint8_t> matte = Le32(matteIndex);
    bytes.insert(bytes.end(), matte.begin(), matte.end());
    for (int i = 0; i < 256; ++i)
    {
        bytes.push_back(static_cast<std::uint8_t>(i));
        bytes.push_back(static_cast<std::uint8_t>(255 - i));
        bytes.push_back(static_cast<std::uint8_t>(i / 2));
    }
    return bytes;
}

std::vector<int> Entry(const CColorTable& table, int i)
{
    const std::uint8_t* e = table.GetEntry(i);
    return {e[0], e[1], e[2]};
}

class ColorIndexTableDialogTest : public CImageDocumentFixture
{
protected:
    void SetUp() override
    {
        CImageDocumentFixture::SetUp();
        HarnessUseVirtualClock(true);
        HarnessResetDialogs();
        HarnessSetScreenSize(800, 600);
        LoadUiColorScheme();
        g_colorDialogShellService.Install(&m_shell);
        g_editorDialogShellService.Install(&m_editor);
        CompositionPtr c = MakeComposition(40, 30, COLOR_MODE_INDEXED);
        auto* table = new CColorTable;
        table->SetGrayRamp();
        table->SetVoidIndex(255);
        c->SetColorTable(table);
        m_document = DocumentPtr(new CImageDocument(c.release(), CIntPoint(400, 300), nullptr, 19));
        AddObject(m_document.get(), 20, 10);
    }
    void TearDown() override
    {
        if (HWND d = GetColorIndexTableWindow())
        {
            SendMessageA(d, WM_COMMAND, IDCANCEL, 0);
            HarnessPumpUntilIdle();
        }
        m_document.reset();
        g_editorDialogShellService.Remove();
        g_colorDialogShellService.Install(&GetNoDocumentColorDialogShell());
        HarnessResetDialogs();
        CImageDocumentFixture::TearDown();
    }
    const CColorTable& DocumentTable() const
    {
        return *m_document->GetComposition()->GetColorTable();
    }
    HWND Open()
    {
        EXPECT_EQ(ShowColorIndexTableDialog(m_document.get()), 1);
        HarnessPumpUntilIdle();
        HWND d = GetColorIndexTableWindow();
        EXPECT_NE(d, nullptr);
        return d;
    }
    static void ClickCell(HWND dialog, int index)
    {
        CIntRect r;
        ASSERT_TRUE(GetColorIndexCellRect(index, &r));
        // The middle of the cell lies outside its overlapping neighbours.
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(dialog, &p);
        HarnessClick(p.x, p.y);
        HarnessPumpUntilIdle();
    }
    static void Press(HWND dialog, int id)
    {
        HarnessClickItem(dialog, id);
        HarnessPumpUntilIdle();
    }
    static void Type(HWND dialog, int id, const char* text)
    {
        HarnessTypeIntoItem(dialog, id, text);
        HarnessPumpUntilIdle();
    }
    std::string Path(const char* name) const { return m_folder.Path() + "/" + name; }
    void WriteBytes(const char* name, const std::vector<std::uint8_t>& bytes) const
    {
        std::FILE* f = std::fopen(Path(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }

    CIndexShell m_shell;
    kiln_test::CEditorDialogShellStandIn m_editor;
    DocumentPtr m_document;
    kiln_test::CScratchFolder m_folder{"ctb"};
};

TEST_F(ColorIndexTableDialogTest, TheFileIsTheVoidTheMatteAndTheEntriesLittleEndian)
{
    CColorTable table;
    for (int i = 0; i < 256; ++i)
        table.SetEntry(i, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                       static_cast<std::uint8_t>(i / 2));
    table.SetVoidIndex(7);
    table.SetMatteIndex(NO_MATTE_INDEX);
    ASSERT_EQ(WriteColorTableFile(Path("out.ctb").c_str(), table), 1);
    std::vector<std::uint8_t> written = kiln_test::ReadFileBytes(Path("out.ctb"));
    ASSERT_EQ(written.size(), 776u);
    EXPECT_EQ(written, Record(7, -1));
    EXPECT_EQ((std::vector<int>{written[0], written[1], written[4], written[7]}),
              (std::vector<int>{7, 0, 0xFF, 0xFF}));
    EXPECT_EQ((std::vector<int>{written[8 + 3 * 200], written[9 + 3 * 200], written[10 + 3 * 200]}),
              (std::vector<int>{200, 55, 100}));

    WriteBytes("in.ctb", Record(255, 12));
    CColorTable back;
    ASSERT_EQ(ReadColorTableFile(Path("in.ctb").c_str(), &back), 1);
    EXPECT_EQ(back.GetVoidIndex(), 255);
    EXPECT_EQ(back.GetMatteIndex(), 12);
    EXPECT_EQ(Entry(back, 201), (std::vector<int>{201, 54, 100}));
}

TEST_F(ColorIndexTableDialogTest, ADamagedFileIsRefusedAndLeavesTheTableAsItWas)
{
    std::vector<std::uint8_t> good = Record(3, 4);
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"indexes only", std::vector<std::uint8_t>(good.begin(), good.begin() + 8)},
        {"one byte short", std::vector<std::uint8_t>(good.begin(), good.end() - 1)},
        {"void 256", Record(256, 4)},
        {"void -1", Record(-1, 4)},
        {"matte 256", Record(3, 256)},
        {"matte -2", Record(3, -2)},
        {"huge void", Record(0x7FFFFFFF, 4)},
    };
    for (const Case& c : cases)
    {
        WriteBytes("bad.ctb", c.bytes);
        CColorTable table;
        table.SetCube666();
        table.SetVoidIndex(9);
        table.SetMatteIndex(8);
        CColorTable before;
        before.SetCube666();
        EXPECT_EQ(ReadColorTableFile(Path("bad.ctb").c_str(), &table), 0) << c.name;
        EXPECT_TRUE(table.Equals(before)) << c.name;
        EXPECT_EQ(table.GetVoidIndex(), 9) << c.name;
        EXPECT_EQ(table.GetMatteIndex(), 8) << c.name;
    }
    CColorTable table;
    EXPECT_EQ(ReadColorTableFile(Path("missing.ctb").c_str(), &table), 0);
    WriteBytes("edges.ctb", Record(0, 255));
    EXPECT_EQ(ReadColorTableFile(Path("edges.ctb").c_str(), &table), 1) << "the edges are in range";
}

TEST_F(ColorIndexTableDialogTest, EditsStayInTheWorkingCopyAndCancelChangesNothing)
{
    m_shell.m_pick = NoPick;
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(m_editor.m_dialog, d) << "the modeless dialog is the loop's";
    EXPECT_EQ(m_shell.m_tool, 12) << "the eyedropper while the dialog is open";
    EXPECT_NE(m_shell.m_pick, NoPick);
    EXPECT_EQ(GetColorIndexSelection(), 0);
    EXPECT_EQ(HarnessItemText(d, INDEX_RED), "0");

    ClickCell(d, 40);
    EXPECT_EQ(GetColorIndexSelection(), 40);
    EXPECT_EQ(HarnessItemText(d, INDEX_GREEN), "40");
    Type(d, INDEX_RED, "200");
    Type(d, INDEX_BLUE, "7");
    EXPECT_EQ(Entry(*GetColorIndexWorkingTable(), 40), (std::vector<int>{200, 40, 7}));
    Press(d, INDEX_SET_MATTE);
    ClickCell(d, 17);
    Press(d, INDEX_SET_VOID);
    EXPECT_EQ(GetColorIndexWorkingTable()->GetMatteIndex(), 40);
    EXPECT_EQ(GetColorIndexWorkingTable()->GetVoidIndex(), 17);
    EXPECT_EQ(GetColorIndexMatteShown(), RGB(200, 40, 7));
    EXPECT_EQ(GetColorIndexVoidShown(), RGB(17, 17, 17));
    EXPECT_EQ(Entry(DocumentTable(), 40), (std::vector<int>{40, 40, 40})) << "only the copy";
    EXPECT_TRUE(m_document->GetComposition()->GetObject(0)->IsSelected());

    Press(d, IDCANCEL);
    EXPECT_EQ(GetColorIndexTableWindow(), nullptr);
    EXPECT_FALSE(IsWindow(d));
    EXPECT_EQ(m_editor.m_dialog, nullptr);
    EXPECT_EQ(m_editor.m_dialogStateLeaves, 1);
    EXPECT_EQ(m_shell.m_tool, 4) << "the tool is given back";
    EXPECT_EQ(m_shell.m_pick, NoPick);
    CColorTable ramp;
    ramp.SetGrayRamp();
    EXPECT_TRUE(DocumentTable().Equals(ramp));
    EXPECT_EQ(DocumentTable().GetVoidIndex(), 255);
    EXPECT_EQ(DocumentTable().GetMatteIndex(), NO_MATTE_INDEX);
    EXPECT_FALSE(m_document->CanUndo()) << "no undo record";
    EXPECT_TRUE(m_editor.m_colorTableRedraws.empty());
}

TEST_F(ColorIndexTableDialogTest, OkWritesTheTableWithAnUndoRecordThatUndoTakesBack)
{
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    ClickCell(d, 255);
    EXPECT_EQ(GetColorIndexSelection(), 255);
    Type(d, INDEX_GREEN, "0");
    ClickCell(d, 3);
    Press(d, INDEX_SET_VOID);
    Press(d, IDOK);
    EXPECT_EQ(GetColorIndexTableWindow(), nullptr);
    EXPECT_EQ(Entry(DocumentTable(), 255), (std::vector<int>{255, 0, 255}));
    EXPECT_EQ(DocumentTable().GetVoidIndex(), 3);
    EXPECT_EQ(m_document->GetComposition()->GetBackgroundColor().GetChannel(0), 3)
        << "the background takes the void index";
    ASSERT_EQ(m_editor.m_colorTableRedraws.size(), 1u);
    EXPECT_EQ(m_editor.m_colorTableRedraws[0], m_document.get());
    EXPECT_EQ(m_shell.m_tool, 4);

    ASSERT_TRUE(m_document->CanUndo());
    EXPECT_EQ(m_document->Undo(), 1);
    EXPECT_EQ(Entry(DocumentTable(), 255), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(DocumentTable().GetVoidIndex(), 255);
}

TEST_F(ColorIndexTableDialogTest, DraggingASliderRecoloursTheSelectedEntry)
{
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    ClickCell(d, 3);
    int x = 0, y = 0, width = 0;
    GetSliderPlacement(d, INDEX_BLUE_LABEL, INDEX_BLUE, &x, &y, &width);
    POINT from{x + 1, y + 2};
    POINT to{x + width + 20, y + 2};
    ClientToScreen(d, &from);
    ClientToScreen(d, &to);
    HarnessMouseMove(from.x, from.y);
    HarnessMouseDown(from.x, from.y);
    for (int i = 0; i < 4; ++i)
        HarnessMouseMove(to.x, to.y);
    HarnessMouseUp(to.x, to.y);
    HarnessPumpUntilIdle();
    EXPECT_EQ(HarnessItemText(d, INDEX_BLUE), "255");
    EXPECT_EQ(Entry(*GetColorIndexWorkingTable(), 3), (std::vector<int>{3, 3, 255}));
    EXPECT_EQ(GetColorIndexSelection(), 3) << "a press on a slider selects no cell";
    Type(d, INDEX_GREEN, "300");
    EXPECT_EQ(Entry(*GetColorIndexWorkingTable(), 3), (std::vector<int>{3, 255, 255}))
        << "held to the slider's range";
}

TEST_F(ColorIndexTableDialogTest, TheEyedropperSelectsTheLowerOfEqualEntries)
{
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    ClickCell(d, 20);
    Type(d, INDEX_RED, "1");
    Type(d, INDEX_GREEN, "2");
    Type(d, INDEX_BLUE, "3");
    ClickCell(d, 10);
    Type(d, INDEX_RED, "1");
    Type(d, INDEX_GREEN, "2");
    Type(d, INDEX_BLUE, "3");
    ClickCell(d, 0);
    ASSERT_NE(m_shell.m_pick, nullptr);
    m_shell.m_pick(COLOR_MODE_RGB, CColor(1, 2, 3, 0), CColor(), 0);
    EXPECT_EQ(GetColorIndexSelection(), 0) << "a hover does not count";
    m_shell.m_pick(COLOR_MODE_RGB, CColor(1, 2, 4, 0), CColor(), 1);
    EXPECT_EQ(GetColorIndexSelection(), 10);
    EXPECT_EQ(HarnessItemText(d, INDEX_BLUE), "3") << "the sliders follow";
    m_shell.m_pick(COLOR_MODE_RGB, CColor(129, 129, 128, 0), CColor(), 1);
    EXPECT_EQ(GetColorIndexSelection(), 129);
}

TEST_F(ColorIndexTableDialogTest, LoadTakesAWholeFileOnlyAndSaveWritesTheWorkingTable)
{
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    ClickCell(d, 6);
    Press(d, INDEX_SET_MATTE);
    EXPECT_EQ(GetColorIndexMatteShown(), RGB(6, 6, 6));

    // A file without a matte index keeps the matte swatch as it was.
    WriteBytes("nomatte.ctb", Record(2, -1));
    m_shell.m_choice = Path("nomatte.ctb");
    Press(d, INDEX_LOAD);
    EXPECT_EQ(m_shell.m_asked.back(), 240);
    EXPECT_EQ(Entry(*GetColorIndexWorkingTable(), 6), (std::vector<int>{6, 249, 3}));
    EXPECT_EQ(GetColorIndexWorkingTable()->GetMatteIndex(), NO_MATTE_INDEX);
    EXPECT_EQ(GetColorIndexMatteShown(), RGB(6, 6, 6));
    EXPECT_EQ(GetColorIndexVoidShown(), RGB(2, 253, 1));
    EXPECT_EQ(HarnessItemText(d, INDEX_GREEN), "249");

    // A damaged file is reported and changes nothing.
    WriteBytes("short.ctb", std::vector<std::uint8_t>(100, 1));
    m_shell.m_choice = Path("short.ctb");
    Press(d, INDEX_LOAD);
    EXPECT_EQ(Entry(*GetColorIndexWorkingTable(), 6), (std::vector<int>{6, 249, 3}));
    EXPECT_EQ(GetColorIndexWorkingTable()->GetVoidIndex(), 2);
    ASSERT_FALSE(m_boxes.empty());

    Press(d, INDEX_CLEAR_MATTE);
    EXPECT_EQ(GetColorIndexMatteShown(), g_uiFaceColor);
    Type(d, INDEX_RED, "77");
    m_shell.m_choice = Path("saved.ctb");
    Press(d, INDEX_SAVE);
    EXPECT_EQ(m_shell.m_asked.back(), 241);
    std::vector<std::uint8_t> expected = Record(2, -1);
    expected[8 + 3 * 6] = 77;
    EXPECT_EQ(kiln_test::ReadFileBytes(Path("saved.ctb")), expected);

    // A cancelled file dialog changes nothing.
    m_shell.m_choice.clear();
    Press(d, INDEX_LOAD);
    EXPECT_EQ(Entry(*GetColorIndexWorkingTable(), 6), (std::vector<int>{77, 249, 3}));
}

TEST_F(ColorIndexTableDialogTest, ADocumentThatIsNotIndexedOpensNothing)
{
    DocumentPtr rgb = MakeDocument(20, 20);
    EXPECT_EQ(ShowColorIndexTableDialog(rgb.get()), 0);
    EXPECT_EQ(GetColorIndexTableWindow(), nullptr);
    EXPECT_EQ(m_shell.m_tool, 4);
    EXPECT_EQ(m_editor.m_dialogStateEnters, 0);
    HWND d = Open();
    EXPECT_EQ(ShowColorIndexTableDialog(m_document.get()), 0) << "one at a time";
    EXPECT_EQ(GetColorIndexTableWindow(), d);
}

TEST_F(ColorIndexTableDialogTest, TheCellsRunInRowsThatOverlapByTwoPixels)
{
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    CIntRect first, second;
    ASSERT_TRUE(GetColorIndexCellRect(0, &first));
    ASSERT_TRUE(GetColorIndexCellRect(1, &second));
    EXPECT_EQ(second.left - first.left, first.Width() - 2);
    EXPECT_EQ(second.top, first.top);
    int perRow = 1;
    CIntRect r;
    while (GetColorIndexCellRect(perRow, &r) && r.top == first.top)
        ++perRow;
    EXPECT_EQ(r.top - first.top, first.Height() - 2);
    EXPECT_EQ(r.left, first.left);
    CIntRect last;
    ASSERT_TRUE(GetColorIndexCellRect(255, &last));
    EXPECT_FALSE(GetColorIndexCellRect(256, &last));
    std::filesystem::create_directories("screenshots");
    EXPECT_TRUE(HarnessSaveScreenshot("screenshots/color_index_table_dialog.png"));
}

} // namespace
