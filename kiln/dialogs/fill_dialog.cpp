#include "kiln/dialogs/fill_dialog.h"

#include "kiln/color/color_modes.h"
#include "kiln/dialogs/editor_dialog_shell.h"
#include "kiln/dialogs/slider_dialog.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/foundation/color_values.h"
#include "kiln/foundation/frame_window.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/settings.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/dialog_items.h"
#include "kiln/ui/dialog_slider.h"

#include <win32.h>

#include <iterator>

namespace
{

using namespace w32;

const char* const FILL_TEMPLATE_NAME = "FILL_DIALOG";

const DialogItem FILL_ITEMS[] = {
    DlgLText("Color:", FILL_COLOR_LABEL, 8, 10, 34, 8),
    DlgComboBox(FILL_COLOR, 44, 8, 80, 48, CBS_DROPDOWNLIST | WS_TABSTOP),
    DlgLText("Opacity:", FILL_OPACITY_LABEL, 8, 30, 34, 8),
    DlgEditText(FILL_OPACITY, 44, 28, 30, 12, ES_AUTOHSCROLL | WS_TABSTOP),
    DlgDefPushButton("OK", IDOK, 18, 60, 50, 14),
    DlgPushButton("Cancel", IDCANCEL, 76, 60, 50, 14),
};
const DialogTemplate FILL_TEMPLATE{"Fill",
                                   WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                   0,
                                   0,
                                   134,
                                   82,
                                   "MS Sans Serif",
                                   8,
                                   FILL_ITEMS,
                                   std::size(FILL_ITEMS)};

struct CFillState
{
    CImageDocument* m_document = nullptr;
    CDialogSlider* m_slider = nullptr;
    bool m_opening = false;
} g_state;

void Confirm(HWND dialog)
{
    FocusWindow(dialog);
    const int opacity = static_cast<int>(g_state.m_slider->GetValue());
    const int mode = GetComboSelection(dialog, FILL_COLOR) == 2 ? 1 : 0;
    if (CImageDocument* document = g_state.m_document)
    {
        IEditorDialogShell* shell = GetEditorDialogShell();
        const int colorMode = document->GetColorMode();
        CColor color;
        if (shell)
        {
            shell->GetFillColor(mode, colorMode, document->GetComposition()->GetColorTable(),
                                &color);
            if (!document->FillWithColor(color, colorMode, FillOpacityByte(opacity)))
                ReportSystemError();
        }
    }
    WriteSettingInt(IDS_KEY_FILL_MODE, mode);
    g_state.m_slider->SaveSetting();
}

INT_PTR CALLBACK FillProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
    {
        g_state.m_opening = true;
        CenterWindowOnScreen(dialog);
        char text[64];
        for (int id : {IDS_FILL_FOREGROUND, IDS_FILL_BACKGROUND})
        {
            LoadResString(static_cast<UINT>(id), text, sizeof(text));
            AddComboString(dialog, FILL_COLOR, text);
        }
        EndComboFill(dialog, FILL_COLOR);
        int x = 0, y = 0, width = 0;
        GetSliderPlacement(dialog, FILL_OPACITY_LABEL, FILL_OPACITY, &x, &y, &width);
        g_state.m_slider =
            new CDialogSlider(dialog, x, y, width, 1, 100, IDS_KEY_FILL_OPACITY, FILL_OPACITY, 0, 1);
        const int mode = ReadSettingInt(IDS_KEY_FILL_MODE, 0) == 1 ? 1 : 0;
        SetComboSelection(dialog, FILL_COLOR, mode + 1);
        if (g_state.m_slider)
            SetDialogItemInt(dialog, FILL_OPACITY, static_cast<int>(g_state.m_slider->GetValue()));
        g_state.m_opening = false;
        return TRUE;
    }
    case WM_PAINT:
        PaintDialogSliders(dialog, {&g_state.m_slider, 1});
        return TRUE;
    default:
        return HandleSliderDialogMessage(dialog, message, wParam, lParam, g_state.m_slider,
                                         g_state.m_opening, FILL_OPACITY, Confirm);
    }
}

} // namespace

int FillOpacityByte(int percent)
{
    const int byte = percent * 255 / 100;
    return byte < 0 ? 0 : byte > 255 ? 255 : byte;
}

bool ShowFillDialog(CImageDocument* document)
{
    HINSTANCE module = GetModuleHandleA(nullptr);
    static bool registered = false;
    if (!registered)
    {
        RegisterDialogTemplate(module, FILL_TEMPLATE_NAME, &FILL_TEMPLATE);
        registered = true;
    }
    g_state = CFillState{document, nullptr, false};
    const INT_PTR ended =
        DialogBoxParamA(module, FILL_TEMPLATE_NAME, GetFrameWindow(), FillProc, 0);
    // A dialog ended other than through its buttons leaves no slider behind.
    delete g_state.m_slider;
    g_state.m_slider = nullptr;
    return ended != -1;
}
