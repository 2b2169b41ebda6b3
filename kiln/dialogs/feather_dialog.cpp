#include "kiln/dialogs/feather_dialog.h"

#include "kiln/dialogs/editor_dialog_shell.h"
#include "kiln/dialogs/slider_dialog.h"
#include "kiln/document/image_document.h"
#include "kiln/foundation/frame_window.h"
#include "kiln/foundation/messages.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/dialog_items.h"
#include "kiln/ui/dialog_slider.h"

#include <win32.h>

#include <iterator>

namespace
{

using namespace w32;

const char* const FEATHER_TEMPLATE_NAME = "FEATHER_DIALOG";

const DialogItem FEATHER_ITEMS[] = {
    DlgLText("Radius:", FEATHER_RADIUS_LABEL, 8, 10, 30, 8),
    DlgEditText(FEATHER_RADIUS, 40, 8, 30, 12, ES_AUTOHSCROLL | WS_TABSTOP),
    DlgDefPushButton("OK", IDOK, 8, 40, 50, 14),
    DlgPushButton("Cancel", IDCANCEL, 66, 40, 50, 14),
};
const DialogTemplate FEATHER_TEMPLATE{"Feather",
                                      WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                      0,
                                      0,
                                      124,
                                      62,
                                      "MS Sans Serif",
                                      8,
                                      FEATHER_ITEMS,
                                      std::size(FEATHER_ITEMS)};

struct CFeatherState
{
    CDialogSlider* m_slider = nullptr;
    bool m_opening = false;
} g_state;

void Confirm(HWND dialog)
{
    FocusWindow(dialog);
    const int radius = static_cast<int>(g_state.m_slider->GetValue());
    IEditorDialogShell* shell = GetEditorDialogShell();
    CImageDocument* document =
        shell ? shell->GetWindowDocument(shell->GetActiveDocumentWindow()) : nullptr;
    if (document && !document->FeatherSelection(radius))
        ReportSystemError();
    g_state.m_slider->SaveSetting();
}

INT_PTR CALLBACK FeatherProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
    {
        g_state.m_opening = true;
        CenterWindowOnScreen(dialog);
        int x = 0, y = 0, width = 0;
        GetSliderPlacement(dialog, FEATHER_RADIUS_LABEL, FEATHER_RADIUS, &x, &y, &width);
        g_state.m_slider = new CDialogSlider(dialog, x, y, width, 1, 128, IDS_KEY_FEATHER_RADIUS,
                                             FEATHER_RADIUS, 0, 1);
        g_state.m_opening = false;
        return TRUE;
    }
    case WM_PAINT:
        // The dialog's own painting validates what the slider drew into.
        if (g_state.m_slider)
            g_state.m_slider->PaintUpdate();
        return FALSE;
    default:
        return HandleSliderDialogMessage(dialog, message, wParam, lParam, g_state.m_slider,
                                         g_state.m_opening, FEATHER_RADIUS, Confirm);
    }
}

} // namespace

bool ShowFeatherDialog()
{
    HINSTANCE module = GetModuleHandleA(nullptr);
    static bool registered = false;
    if (!registered)
    {
        RegisterDialogTemplate(module, FEATHER_TEMPLATE_NAME, &FEATHER_TEMPLATE);
        registered = true;
    }
    g_state = CFeatherState();
    const INT_PTR ended =
        DialogBoxParamA(module, FEATHER_TEMPLATE_NAME, GetFrameWindow(), FeatherProc, 0);
    delete g_state.m_slider;
    g_state.m_slider = nullptr;
    return ended != -1;
}
