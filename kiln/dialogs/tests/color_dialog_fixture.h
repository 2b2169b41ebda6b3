// The colour dialogs on a headless screen: the test's colour dialog shell installed, the
// program folder in a scratch folder with an empty colour table folder, the default CMY-to-RGB
// tables built, and every message box recorded.
#pragma once

#include <win32.h>
#include <win32_harness.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kiln/color/ink_model.h"
#include "kiln/color/separation_tables.h"
#include "kiln/dialogs/color_dialog_shell.h"
#include "kiln/foundation/paths.h"
#include "kiln/testing/files.h"
#include "kiln/testing/headless_screen.h"
#include "platform/win32/testing/message_box_script.h"

class CColorDialogScreenTest : public kiln_test::CDialogScreenTest
{
protected:
    // The test's shell, installed for the test.
    virtual IColorDialogShell* Shell() = 0;

    void SetUp() override
    {
        CDialogScreenTest::SetUp();
        g_colorDialogShellService.Install(Shell());
        SetProgramFolderOverride(m_program.Path().c_str());
        char folder[PATH_BUFFER];
        GetKcbFolder(folder);
        m_kcb = folder;
        std::filesystem::create_directories(m_kcb);
        BuildDefaultCmyToRgbTables();
        w32test::ScriptMessageBoxes(&m_messages);
    }
    void TearDown() override
    {
        w32::HarnessSetMessageBoxHook(nullptr);
        SetProgramFolderOverride(nullptr);
        g_colorDialogShellService.Install(&GetNoDocumentColorDialogShell());
        CDialogScreenTest::TearDown();
    }

    kiln_test::CScratchFolder m_program{"program"};
    std::string m_kcb;
    std::vector<std::string> m_messages;
};
