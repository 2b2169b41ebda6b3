// The size and object dialogs on the headless screen, over documents of a running engine, with
// the editor dialogs' stand-in shell, and the helpers that drive their controls.
#pragma once

#include "kiln/dialogs/editor_dialog_shell.h"
#include "kiln/dialogs/tests/editor_dialog_shell_stand_in.h"
#include "kiln/testing/files.h"
#include "kiln/testing/headless_screen.h"
#include "kiln/testing/image_document_fixture.h"

#include <win32.h>
#include <win32_harness.h>

#include <gtest/gtest.h>

#include <string>

namespace kiln_test
{

class CSizeDialogTest : public CImageDocumentFixture
{
protected:
    void SetUp() override
    {
        CImageDocumentFixture::SetUp();
        w32::HarnessUseVirtualClock(true);
        w32::HarnessResetDialogs();
        w32::HarnessSetScreenSize(640, 480);
        w32::HarnessPumpUntilIdle();
        RemoveSettingsFile();
        m_previousShell = g_editorDialogShellService.Get();
        g_editorDialogShellService.Install(&m_dialogShell);
    }
    void TearDown() override
    {
        g_editorDialogShellService.Install(m_previousShell);
        w32::HarnessResetDialogs();
        RemoveSettingsFile();
        SetDecimalSeparatorOverride(0);
        CImageDocumentFixture::TearDown();
    }
    // The document becomes the stand-in's active one.
    void MakeActive(CImageDocument* document)
    {
        m_dialogShell.m_document = document;
        m_dialogShell.m_window = document ? document->GetView() : nullptr;
    }

    CEditorDialogShellStandIn m_dialogShell;
    IEditorDialogShell* m_previousShell = nullptr;
};

inline std::string Text(HWND dialog, int id)
{
    return w32::HarnessItemText(dialog, id);
}

// Types into the item (its text replaced) and lets the dialog take every key.
inline void Type(HWND dialog, int id, const char* text)
{
    w32::HarnessTypeIntoItem(dialog, id, text);
    w32::HarnessPumpUntilIdle();
}

inline void Click(HWND dialog, int id)
{
    w32::HarnessClickItem(dialog, id);
    w32::HarnessPumpUntilIdle();
}

// Chooses entry `index` (from 0) of a drop-down list as a user's pick would, with its
// notification.
inline void Choose(HWND dialog, int id, int index)
{
    HWND list = GetDlgItem(dialog, id);
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
    w32::HarnessPumpUntilIdle();
}

} // namespace kiln_test
