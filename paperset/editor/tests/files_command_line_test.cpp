// The command line: the file named by the first argument, quotes, the extension test and its
// message, the program and artwork folders; the help context filter.
#include "files_support.h"

#include "paperset/editor/command_line.h"
#include "paperset/model/filename.h"
#include "paperset/resources/resource_ids.h"
#include "paperset/resources/string_table.h"

#include "platform/win32/testing/headless_screen.h"
#include "platform/win32/testing/message_box_script.h"

#include <win32_harness.h>

#include <algorithm>
#include <unistd.h>

using namespace files_test;

namespace
{

class CommandLineTest : public FilesTest {
protected:
    void SetUp() override
    {
        w32::HarnessUseVirtualClock(true);
        w32::HarnessReset();
        FilesTest::SetUp();
        w32test::ScriptMessageBoxes(&m_boxes);
        char cwd[4096] = "";
        ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
        m_cwd = cwd;
    }
    void TearDown() override
    {
        SetCurrentDirectoryA(m_cwd.c_str());
        FilesTest::TearDown();
        w32::HarnessReset();
    }

    BOOL Run(std::vector<std::string> args)
    {
        std::vector<const char*> argv;
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        return ProcessCommandLine(int(argv.size()), argv.data());
    }
    std::string CurrentFile()
    {
        return static_cast<const char*>(m_app->GetProfileString("Settings", "CurrentFile", "<none>"));
    }

    std::vector<std::string> m_boxes;
    std::string m_cwd;
};

struct ArgumentCase {
    const char* name;
    const char* argument;   // after the program path
    BOOL runs;
    const char* currentFile; // relative to the scratch folder; "" for none
};

TEST_F(CommandLineTest, TheFileIsTheFirstArgumentWithItsQuotesRemoved)
{
    const ArgumentCase cases[] = {
        {"quoted mixed case card", "\"Cards/My Card.BUS\"", TRUE, "Cards/My Card.BUS"},
        {"plain letterhead", "letter.ppz", TRUE, "letter.ppz"},
        {"inner quotes", "\"sig\"n.sgn\"", TRUE, "sign.sgn"},
        {"extension inside the name", "a.bus.txt", TRUE, "a.bus.txt"},
        {"upper-case logo", "LOGO.LGO", TRUE, "LOGO.LGO"},
        {"no argument", nullptr, TRUE, ""},
        {"empty argument", "", TRUE, ""},
    };
    std::string program = Path("bin/paperset");
    for (const ArgumentCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetCurrentDirectoryA(m_folder.Path().c_str());
        m_app->WriteProfileString("Settings", "CurrentFile", "old.ppz");
        std::vector<std::string> args{"\"" + program + "\""};
        if (c.argument)
            args.push_back(c.argument);
        EXPECT_EQ(Run(args), c.runs);
        std::string expected = *c.currentFile ? Path(c.currentFile) : std::string();
        EXPECT_EQ(CurrentFile(), expected);
        EXPECT_EQ(std::string(g_programDir), Path("bin"));
        EXPECT_TRUE(m_boxes.empty());
    }
}

TEST_F(CommandLineTest, AFileOfNoProjectTypeEndsTheProgramWithMessage5031)
{
    for (const char* argument : {"notes.txt", "\"Readme.WEB\"", "ppz"})
    {
        SCOPED_TRACE(argument);
        m_boxes.clear();
        std::string shown = argument;
        shown.erase(std::remove(shown.begin(), shown.end(), '"'), shown.end());
        EXPECT_FALSE(Run({Path("paperset"), argument}));
        ASSERT_EQ(m_boxes.size(), 1u);
        CString expected;
        expected.Format(PapersetString(IDS_BAD_COMMAND_LINE_FILE).c_str(), shown.c_str(), "Paperset");
        EXPECT_FALSE(PapersetString(IDS_BAD_COMMAND_LINE_FILE).empty());
        EXPECT_EQ(m_boxes[0], std::string(expected));
        EXPECT_EQ(CurrentFile(), "");
    }
}

TEST_F(CommandLineTest, SaveFileNameKeepsTheLastProjectWhenNoneIsNamed)
{
    m_app->WriteProfileInt("Debug", "SaveFileName", 1);
    m_app->WriteProfileString("Settings", "CurrentFile", "/p/last.ppz");
    EXPECT_TRUE(Run({Path("paperset")}));
    EXPECT_EQ(CurrentFile(), "/p/last.ppz");
}

TEST_F(CommandLineTest, ProgramFolderIsCutAtTheLastSeparatorAndBecomesCurrent)
{
    m_folder.MakeFolder("prog");
    EXPECT_TRUE(Run({Path("prog/paperset")}));
    EXPECT_EQ(std::string(g_programDir), Path("prog"));
    char cwd[4096] = "";
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    EXPECT_EQ(std::string(cwd), Path("prog"));

    // A bare program name (found through the search path) keeps the current folder.
    EXPECT_TRUE(Run({"paperset"}));
    EXPECT_EQ(std::string(g_programDir), Path("prog"));
}

TEST_F(CommandLineTest, ArtworkFolderLosesItsTrailingSeparatorAndMustBeAbsolute)
{
    EXPECT_TRUE(Run({Path("paperset")}));
    EXPECT_EQ(std::string(g_artworkDir), std::string(g_programDir));
    EXPECT_TRUE(m_boxes.empty());

    m_app->WriteProfileString("Install", "Artwork", "/Shared/ART/");
    EXPECT_TRUE(Run({Path("paperset")}));
    EXPECT_EQ(std::string(g_artworkDir), "/Shared/ART");
    EXPECT_TRUE(m_boxes.empty());

    m_app->WriteProfileString("Install", "Artwork", "art");
    EXPECT_TRUE(Run({Path("paperset")}));
    EXPECT_EQ(std::string(g_artworkDir), "art");
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "Warning: Registry entry Install:Artwork must contian a drive specifier.");
}

class HelpFilterTest : public editor_test::EditorTest {};

TEST_F(HelpFilterTest, ContextsOutsideTheListBecomeTheMainFramesAndTraceUnderDebugHelp)
{
    CWinApp& app = *AfxGetApp();
    struct HelpCase {
        int mode;
        DWORD context;
        DWORD shown;
        BOOL callHelp;
        const char* trace;
    };
    const HelpCase cases[] = {
        {0, 0x200B7, 0x200B7, TRUE, ""},
        {0, 0x20083, 0x20080, TRUE, ""},
        {1, 0x22222, 0x22222, TRUE, "help context: 0x00022222(139810)"},
        {2, 0x200C3, 0x20080, FALSE, "help context: 0x000200c3(131267) Converted to 0x00020080"},
    };
    for (const HelpCase& c : cases)
    {
        SCOPED_TRACE(c.context);
        app.WriteProfileInt("Debug", "Help", c.mode);
        CHelpRequest request = FilterHelpRequest(c.context);
        EXPECT_EQ(request.m_context, c.shown);
        EXPECT_EQ(request.m_callHelp, c.callHelp);
        EXPECT_EQ(request.m_showTrace, c.mode != 0);
        EXPECT_EQ(std::string(request.m_trace), c.trace);
    }
}

} // namespace
