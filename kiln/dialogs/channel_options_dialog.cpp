#include "kiln/dialogs/channel_options_dialog.h"

#include <win32.h>

#include <cmath>
#include <iterator>

#include "kiln/dialogs/color_swatch_box.h"
#include "kiln/dialogs/editor_dialog_shell.h"
#include "kiln/foundation/color_values.h"
#include "kiln/foundation/frame_window.h"
#include "kiln/palettes/channels_context.h"
#include "kiln/ui/dialog_items.h"
#include "kiln/ui/dialog_slider.h"

using namespace w32;

namespace
{

constexpr DWORD MODAL_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

const DialogItem OPACITY_ITEMS[] = {
    DlgLText("Opacity:", OPACITY_LABEL, 8, 10, 40, 8),
    DlgEditText(OPACITY_BOX, 52, 8, 40, 12, ES_AUTOHSCROLL),
    DlgAutoCheckBox("Color Indicates Mask", OPACITY_MASK_CHECK, 36, 32, 90, 10),
    DlgDefPushButton("OK", IDOK, 136, 6, 40, 14),
    DlgPushButton("Cancel", IDCANCEL, 136, 26, 40, 14),
};
const DialogTemplate OPACITY_DIALOG{"Channel Options", MODAL_STYLE, 0, 0, 182, 50,
                                    "MS Sans Serif",   8,           OPACITY_ITEMS,
                                    std::size(OPACITY_ITEMS)};

struct COpacityState
{
    CChannelsContext* m_context = nullptr;
    int m_row = 0;
    int m_opacity = 100;
    CColor m_color;
    // The swatch keeps a reference to it.
    int m_colorMode = 0;
    int m_mask = 0;
    CDialogSlider* m_slider = nullptr;
    CColorSwatchBox* m_swatch = nullptr;
    bool m_initialising = false;
};

COpacityState* g_state = nullptr;
bool g_registered = false;

void LayoutOpacityDialog(HWND dialog, CIntRect* rect)
{
    int x = 20, y = 60, width = 35, height = 25;
    MapDialogPoint(dialog, &x, &y);
    MapDialogPoint(dialog, &width, &height);
    *rect = CIntRect(x, y, x + width, y + height);
}

void DrawSwatchFrame(HWND dialog, const CIntRect& r)
{
    HDC dc = GetDC(dialog);
    RECT frame{r.left - 1, r.top - 1, r.right + 2, r.bottom + 2};
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
    FrameRect(dc, &frame, brush);
    DeleteObject(brush);
    ReleaseDC(dialog, dc);
}

void FreeOpacityDialog(COpacityState* state)
{
    delete state->m_slider;
    state->m_slider = nullptr;
    delete state->m_swatch;
    state->m_swatch = nullptr;
}

void ApplyChannelOptions(HWND dialog, COpacityState* state)
{
    CChannelsContext* context = state->m_context;
    const int mask = IsDlgButtonChecked(dialog, OPACITY_MASK_CHECK) == BST_CHECKED ? 1 : 0;
    if (!context || !context->Begin())
        return;
    context->SetRowOpacity(state->m_row,
                           static_cast<int>(std::trunc(state->m_slider->GetValue() + 0.5)));
    context->SetRowColor(state->m_row, state->m_swatch->GetColor());
    context->SetRowMaskColorFlag(state->m_row, mask != 0);
    context->End();
}

INT_PTR CALLBACK OpacityDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    COpacityState* state = g_state;
    if (!state)
        return FALSE;
    switch (message)
    {
    case WM_INITDIALOG:
    {
        state->m_initialising = true;
        CIntRect rect;
        LayoutOpacityDialog(dialog, &rect);
        int x = 0, y = 0, width = 0;
        GetSliderPlacement(dialog, OPACITY_LABEL, OPACITY_BOX, &x, &y, &width);
        state->m_slider = new CDialogSlider(dialog, x, y, width, 1.0, 100.0, -1, OPACITY_BOX, 0,
                                            static_cast<double>(state->m_opacity));
        state->m_swatch =
            new CColorSwatchBox(dialog, rect, SWATCH_SQUARE, state->m_color, state->m_colorMode);
        CheckDlgButton(dialog, OPACITY_MASK_CHECK, state->m_mask ? BST_CHECKED : BST_UNCHECKED);
        CenterWindowOnScreen(dialog);
        state->m_initialising = false;
        return TRUE;
    }
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(dialog, &ps);
        if (state->m_slider)
            state->m_slider->Draw(dc, 1);
        EndPaint(dialog, &ps);
        if (state->m_swatch)
        {
            state->m_swatch->DrawColor();
            DrawSwatchFrame(dialog, state->m_swatch->GetRect());
        }
        return TRUE;
    }
    case WM_LBUTTONDOWN:
    {
        POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (state->m_slider && state->m_slider->OnButtonDown(point))
            return TRUE;
        if (state->m_swatch && state->m_swatch->HitTest(CIntPoint(point.x, point.y)))
        {
            CColor color;
            GetEditorDialogShell()->GetPickerColor(state->m_colorMode, &color);
            state->m_swatch->SetColor(color);
            state->m_swatch->DrawColor();
        }
        return TRUE;
    }
    case WM_COMMAND:
    {
        if (state->m_initialising)
            return TRUE;
        const int id = LOWORD(wParam);
        if (id == OPACITY_BOX && state->m_slider)
            state->m_slider->SetValue(static_cast<double>(GetDialogItemLong(dialog, OPACITY_BOX)),
                                      0);
        else if (id == IDOK)
        {
            SetFocus(dialog);
            ApplyChannelOptions(dialog, state);
            EndDialog(dialog, IDOK);
        }
        else if (id == IDCANCEL)
            EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    default:
    {
        INT_PTR result = 0;
        return HandleDialogCtlColor(wParam, lParam, &result, message);
    }
    }
}

} // namespace

int ShowOpacityDialog(CChannelsContext* context, int row, int opacityPercent, const CColor& color,
                      int colorMode, int maskFlag)
{
    HINSTANCE module = GetModuleHandleA(nullptr);
    if (!g_registered)
    {
        RegisterDialogTemplate(module, CHANNEL_OPTIONS_TEMPLATE, &OPACITY_DIALOG);
        g_registered = true;
    }
    COpacityState state;
    state.m_context = context;
    state.m_row = row;
    state.m_opacity = opacityPercent;
    state.m_color = color;
    state.m_colorMode = colorMode;
    state.m_mask = maskFlag;
    COpacityState* outer = g_state;
    g_state = &state;
    const INT_PTR result =
        DialogBoxParamA(module, CHANNEL_OPTIONS_TEMPLATE, GetFrameWindow(), OpacityDialogProc, 0);
    FreeOpacityDialog(&state);
    g_state = outer;
    return result == -1 ? 0 : 1;
}

int ShowChannelOptionsForRow(CChannelsContext* context, int row)
{
    if (!context || !context->Begin())
        return 0;
    CColor color;
    context->GetRowColor(row, &color);
    const int opacity = context->GetRowOpacityPercent(row);
    const int mode = context->GetColorMode();
    const int mask = context->GetRowMaskColorFlag(row) ? 1 : 0;
    context->End();
    return ShowOpacityDialog(context, row, opacity, color, mode, mask);
}
