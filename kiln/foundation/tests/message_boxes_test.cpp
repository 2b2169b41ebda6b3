#include "kiln/foundation/memory.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/units.h"
#include "kiln/resources/string_table.h"
#include "kiln/testing/engine_services.h"
#include "platform/win32/testing/message_box_script.h"

#include <win32.h>
#include <win32_harness.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class MessageBoxesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        w32::HarnessReset();
        w32test::ScriptMessageBoxes(&m_boxes, &m_answers);
    }
    void TearDown() override
    {
        w32::HarnessReset();
        kiln_test::InstallTestServices();
        w32::SetTestDiskSpace(false, 0, 0);
        w32::SetTestMemoryStatus(nullptr);
        SetSwapDrive(nullptr, 1);
        SetSwapDrive(nullptr, 0);
    }

    void Answer(std::vector<int> answers) { m_answers = std::move(answers); }

    std::vector<w32::HarnessMessageBox> m_boxes;
    std::vector<int> m_answers;
};

constexpr UINT BUTTONS = 0x0F;
constexpr UINT ICONS = 0xF0;

TEST_F(MessageBoxesTest, ErrorBoxesFormatTheirTextUnderKilnError)
{
    Answer({IDOK, IDOK});
    EXPECT_EQ(ShowErrorBox(1006, "/pictures/scan.tif"), IDOK);
    ReportError(1033, 12L, 3L);
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[0].m_caption, "Kiln Error");
    EXPECT_EQ(m_boxes[0].m_text, "Cannot open /pictures/scan.tif");
    EXPECT_EQ(m_boxes[0].m_type & BUTTONS, UINT(MB_OK));
    EXPECT_EQ(m_boxes[0].m_type & ICONS, UINT(MB_ICONEXCLAMATION));
    EXPECT_EQ(m_boxes[1].m_text, "Render requires 12 MB of swap space\nOnly 3 MB are available");
}

class CRecordingCollector final : public IErrorCollector
{
public:
    void CollectError(const char* text) override { m_texts.emplace_back(text); }
    std::vector<std::string> m_texts;
};

TEST_F(MessageBoxesTest, ACollectorTakesTheErrorTextsButNotTheQuestions)
{
    CRecordingCollector outer;
    CRecordingCollector inner;
    EXPECT_EQ(SetErrorCollector(&outer), nullptr);
    EXPECT_EQ(ShowErrorBox(1006, "a.tif"), IDOK);
    EXPECT_EQ(SetErrorCollector(&inner), &outer);
    ReportError(1006, "b.tif");
    Answer({IDOK});
    EXPECT_EQ(AskOkCancel(IDS_KILN_ERROR, 1006, "c.tif"), 1);
    EXPECT_EQ(SetErrorCollector(&outer), &inner);
    EXPECT_EQ(SetErrorCollector(nullptr), &outer);
    ShowErrorBox(1006, "d.tif");
    EXPECT_EQ(outer.m_texts, std::vector<std::string>{"Cannot open a.tif"});
    EXPECT_EQ(inner.m_texts, std::vector<std::string>{"Cannot open b.tif"});
    ASSERT_EQ(m_boxes.size(), 2u) << "the question and the box after the collector went";
    EXPECT_EQ(m_boxes[0].m_text, "Cannot open c.tif");
    EXPECT_EQ(m_boxes[1].m_text, "Cannot open d.tif");
}

TEST_F(MessageBoxesTest, MessagesAreCutAt255Characters)
{
    std::string longName(400, 'n');
    ShowErrorBox(1006, longName.c_str());
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].m_text.size(), 255u);
    // A missing text id shows an empty message.
    ShowErrorBox(64999);
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[1].m_text, "");
}

TEST_F(MessageBoxesTest, Questions)
{
    struct Case
    {
        bool yesNo;
        int answer;
        int result;
    };
    const Case cases[] = {
        {false, IDOK, 1}, {false, IDCANCEL, 0}, {true, IDYES, 1}, {true, IDNO, 0}};
    for (const Case& c : cases)
    {
        m_boxes.clear();
        Answer({c.answer});
        int result = c.yesNo ? AskYesNo(3084, 1006, "x") : AskOkCancel(3084, 1006, "x");
        EXPECT_EQ(result, c.result);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].m_caption, "Close");
        EXPECT_EQ(m_boxes[0].m_text, "Cannot open x");
        EXPECT_EQ(m_boxes[0].m_type & BUTTONS, UINT(c.yesNo ? MB_YESNO : MB_OKCANCEL));
        EXPECT_EQ(m_boxes[0].m_type & ICONS, UINT(MB_ICONQUESTION));
    }
}

TEST_F(MessageBoxesTest, SaveChanges)
{
    struct Case
    {
        int answer;
        int result;
        int save;
    };
    const Case cases[] = {{IDYES, 1, 1}, {IDNO, 1, 0}, {IDCANCEL, 0, 0}};
    for (const Case& c : cases)
    {
        m_boxes.clear();
        Answer({c.answer});
        int save = 7;
        EXPECT_EQ(AskSaveChanges("Poster", &save), c.result);
        EXPECT_EQ(save, c.save);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].m_caption, "Close");
        EXPECT_EQ(m_boxes[0].m_text, "Save changes to Kiln Document 'Poster' before closing");
        EXPECT_EQ(m_boxes[0].m_type & BUTTONS, UINT(MB_YESNOCANCEL));
    }
}

TEST_F(MessageBoxesTest, DebugBoxAndSystemError)
{
    ShowDebugBox("%d tiles", 5);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].m_caption, "Debug");
    EXPECT_EQ(m_boxes[0].m_text, "5 tiles");
    EXPECT_EQ(m_boxes[0].m_type & ICONS, 0u);

    // The dialog's end code comes back.
    kiln_test::CTestSystemErrorDialog& shellDialog = kiln_test::TestServices().m_systemErrorDialog;
    EXPECT_EQ(ReportSystemError(), 0);
    shellDialog.m_result = 1;
    EXPECT_EQ(ReportSystemError(), 1);
    EXPECT_EQ(shellDialog.m_runs, 2);

    // A report while the dialog is open shows nothing more and returns 0.
    class CNestingDialog final : public ISystemErrorDialog
    {
    public:
        int Run() override
        {
            ++m_calls;
            m_nested = ReportSystemError();
            return 1;
        }
        int m_calls = 0;
        int m_nested = -1;
    } dialog;
    g_systemErrorDialogService.Install(&dialog);
    EXPECT_EQ(ReportSystemError(), 1);
    EXPECT_EQ(dialog.m_calls, 1);
    EXPECT_EQ(dialog.m_nested, 0);
    EXPECT_EQ(ReportSystemError(), 1) << "closed again: the next report opens it";
    EXPECT_EQ(dialog.m_calls, 2);
}

TEST_F(MessageBoxesTest, SizeRangeMessages)
{
    struct Case
    {
        int unit;
        const char* text;
    };
    const Case cases[] = {
        {UNIT_PIXELS, "An integer between '1' and '32767' must be entered."},
        {UNIT_POINTS, "An integer between '1' and '32767' must be entered."},
        {UNIT_INCHES, "A number between '0.014' and '455.097' must be entered."},
        {UNIT_CENTIMETERS, "A number between '0.035' and '1155.95' must be entered."},
        {UNIT_PICAS, "A number between '0.083' and '2730.58' must be entered."},
    };
    for (const Case& c : cases)
    {
        m_boxes.clear();
        ShowSizeRangeMessage(c.unit);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].m_text, c.text);
    }
    m_boxes.clear();
    ShowSizeRangeMessage(UNIT_PERCENT);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(MessageBoxesTest, RenderSwapSpaceCheck)
{
    MEMORYSTATUS status = {};
    status.dwLength = sizeof(status);
    status.dwTotalPageFile = SIZE_T(100) << 20; // 102,400 KB
    w32::SetTestMemoryStatus(&status);
    w32::SetTestDiskSpace(true, 50ull << 20, 500ull << 20); // 51,200 KB on every volume
    SetSwapDrive("C:\\swap\\", 1);
    SetSwapDrive("C:\\swap\\", 0);
    // Room for swapping: 51,200 + 102,400 KB = 9,600 tiles.

    struct Case
    {
        const char* name;
        const char* target;
        long tilesNeeded;
        long tilesOfFile;
        int result;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"room for both", "D:\\out.tif", 9600, 3200, 1, {}},
        {"swap short",
         "D:\\out.tif",
         9601,
         0,
         0,
         {"Render requires 150 MB of swap space\nOnly 150 MB are available"}},
        {"volume short",
         "D:\\out.tif",
         10,
         3201,
         0,
         {"File requires 50 MB on volume\nOnly 50 MB are available"}},
        {"both short",
         "D:\\out.tif",
         20000,
         6400,
         0,
         {"Render requires 312 MB of swap space\nOnly 150 MB are available",
          "File requires 100 MB on volume\nOnly 50 MB are available"}},
        // On the primary swap drive the file needs no room of its own.
        {"target on the swap drive", "c:\\out.tif", 10, 6400, 1, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        EXPECT_EQ(CheckRenderSwapSpace(c.target, c.tilesNeeded, c.tilesOfFile), c.result);
        ASSERT_EQ(m_boxes.size(), c.texts.size());
        for (std::size_t i = 0; i < c.texts.size(); ++i)
        {
            EXPECT_EQ(m_boxes[i].m_text, c.texts[i]);
            EXPECT_EQ(m_boxes[i].m_caption, "Kiln Error");
        }
    }
}

} // namespace
