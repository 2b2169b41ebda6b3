// The shell's answer to the colour dialogs' Load and Save of table files: the real file dialogs
// for the table's own file type, driven as a user would.
#include <gtest/gtest.h>

#include <win32.h>
#include <win32_harness.h>

#include <cstring>
#include <string>

#include "kiln/app/application.h"
#include "kiln/app/shell_services.h"
#include "kiln/dialogs/color_dialog_shell.h"
#include "kiln/formats/file_types.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/files.h"
#include "kiln/testing/headless_screen.h"

using namespace w32;

namespace
{

class ShellFileChoiceTest : public kiln_test::CDialogScreenTest
{
protected:
    void SetUp() override
    {
        CDialogScreenTest::SetUp();
        InstallCommonDialogs();
        InstallShellServices();
        for (const char* name : {"KilnRGB.kcb", "process.ink", "colors.pal"})
            m_tree.WriteFile(name, "x");
    }
    void TearDown() override
    {
        RemoveShellServices();
        kiln_test::InstallTestServices();
        CDialogScreenTest::TearDown();
    }
    // Records the dialog's caption, then types the name and presses OK (or Cancel for none).
    void Answer(const char* name)
    {
        std::string typed = name ? m_tree / name : "";
        bool cancel = name == nullptr;
        HarnessQueueDialogScript(
            [this, typed, cancel](const HarnessDialog& d)
            {
                m_caption = d.m_caption;
                if (cancel)
                    HarnessPressCancel(d.m_hwnd);
                else
                    HarnessFileDialogChoose(d.m_hwnd, typed.c_str());
            });
    }

    kiln_test::CScratchFolder m_tree{"tables"};
    std::string m_caption;
};

TEST_F(ShellFileChoiceTest, AsksTheFileDialogOfTheTablesType)
{
    struct Case
    {
        const char* what;
        int type;
        int save;
        const char* typed; // null: Cancel
        bool chosen;
        const char* result;
        const char* caption;
    };
    const Case cases[] = {
        {"load key table", FILE_FORMAT_KEY_TABLE, 0, "KilnRGB.kcb", true, "KilnRGB.kcb", "Load"},
        {"load inks", FILE_FORMAT_INKS, 0, "process.ink", true, "process.ink", "Load"},
        {"load, another type", FILE_FORMAT_INKS, 0, "colors.pal", false, nullptr, "Load"},
        {"load cancelled", FILE_FORMAT_KEY_TABLE, 0, nullptr, false, nullptr, "Load"},
        {"save key table", FILE_FORMAT_KEY_TABLE, 1, "mine", true, "mine.kcb",
         "Save Key Table as:"},
        {"save inks", FILE_FORMAT_INKS, 1, "fresh", true, "fresh.ink", "Save Inks as:"},
        {"save cancelled", FILE_FORMAT_INKS, 1, nullptr, false, nullptr, "Save Inks as:"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        HarnessResetDialogs();
        m_caption.clear();
        char path[256] = "";
        Answer(c.typed);
        bool chosen = GetColorDialogShell()->ChooseFileOfType(c.type, c.save, path, sizeof path);
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(m_caption, c.caption);
        if (c.chosen)
            EXPECT_EQ(std::string(path), m_tree / c.result);
        else
            EXPECT_STREQ(path, "");
    }
}

TEST_F(ShellFileChoiceTest, APathLongerThanTheCallersBufferIsNotChosen)
{
    char path[8] = "";
    Answer("KilnRGB.kcb");
    EXPECT_FALSE(GetColorDialogShell()->ChooseFileOfType(FILE_FORMAT_KEY_TABLE, 0, path,
                                                         sizeof path));
    EXPECT_STREQ(path, "");
}

} // namespace

namespace
{

using ShellModelessDialogTest = ShellFileChoiceTest;

TEST_F(ShellModelessDialogTest, TheModelessDialogIsTheApplicationsAndForgettingItClearsIt)
{
    IUiShell* shell = GetUiShell();
    ASSERT_EQ(g_app, nullptr);
    EXPECT_EQ(shell->GetModelessDialog(), nullptr) << "none without an application";
    EXPECT_FALSE(shell->IsFullScreen());
    HWND dialog = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    {
        CApplication app;
        g_app = &app;
        app.SetModelessDialog(dialog, nullptr);
        EXPECT_EQ(shell->GetModelessDialog(), dialog);
        shell->ForgetModelessDialog();
        EXPECT_EQ(app.GetModelessDialog(), nullptr);
        EXPECT_EQ(shell->GetModelessDialog(), nullptr);
        g_app = nullptr;
    }
    DestroyWindow(dialog);
}

} // namespace
