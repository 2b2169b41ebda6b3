#include "kiln/dialogs/rotate_dialog.h"

#include "kiln/document/image_document.h"
#include "kiln/foundation/frame_window.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/settings.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/dialog_items.h"

#include <win32.h>

#include <iterator>

namespace
{

using namespace w32;

const char* const ROTATE_TEMPLATE_NAME = "ROTATE_DIALOG";

constexpr double ROTATE_LIMIT = 359.99;
// The bounds message 1043 names when the text is no number.
constexpr double ROTATE_NAMED_LIMIT = 360.0;
constexpr double DEFAULT_ANGLE = 45.0;

const DialogItem ROTATE_ITEMS[] = {
    DlgLText("Angle:", ROTATE_ANGLE_LABEL, 8, 10, 28, 8),
    DlgEditText(ROTATE_ANGLE, 38, 8, 44, 12, ES_AUTOHSCROLL | WS_TABSTOP),
    DlgAutoRadioButton("CW", ROTATE_CW, 92, 6, 36, 10, WS_GROUP | WS_TABSTOP),
    DlgAutoRadioButton("CCW", ROTATE_CCW, 92, 18, 36, 10),
    DlgDefPushButton("OK", IDOK, 22, 36, 50, 14),
    DlgPushButton("Cancel", IDCANCEL, 80, 36, 50, 14),
};
const DialogTemplate ROTATE_TEMPLATE{"Rotate",
                                     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                     0,
                                     0,
                                     140,
                                     58,
                                     "MS Sans Serif",
                                     8,
                                     ROTATE_ITEMS,
                                     std::size(ROTATE_ITEMS)};

struct CRotateState
{
    CImageDocument* m_document = nullptr;
    CObjectLayer* m_object = nullptr;
    bool m_opening = false;
} g_state;

// The angle when the field holds one in range; else the message, and the dialog stays open.
bool ReadAngle(HWND dialog, double* angle)
{
    double typed = 0;
    if (!GetDialogItemDouble(dialog, ROTATE_ANGLE, &typed))
    {
        ShowErrorBox(IDS_NUMBER_BETWEEN, -ROTATE_NAMED_LIMIT, ROTATE_NAMED_LIMIT);
        SelectDialogItemText(dialog, ROTATE_ANGLE);
        return false;
    }
    return GetDialogItemDoubleInRange(dialog, ROTATE_ANGLE, angle, -ROTATE_LIMIT, ROTATE_LIMIT);
}

INT_PTR CALLBACK RotateProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        g_state.m_opening = true;
        CenterWindowOnScreen(dialog);
        SetDialogItemFloat(dialog, ROTATE_ANGLE,
                           ReadSettingDouble(IDS_KEY_ROTATE_ANGLE, DEFAULT_ANGLE));
        CheckRadioButton(dialog, ROTATE_CW, ROTATE_CCW,
                         ReadSettingBool(IDS_KEY_ROTATE_CW, 0) ? ROTATE_CW : ROTATE_CCW);
        SelectDialogItemText(dialog, ROTATE_ANGLE);
        g_state.m_opening = false;
        return FALSE;
    }
    if (message == WM_COMMAND)
    {
        if (g_state.m_opening)
            return TRUE;
        const int id = LOWORD(wParam);
        if (id == IDOK)
        {
            FocusWindow(dialog);
            double angle = 0;
            if (!ReadAngle(dialog, &angle))
                return TRUE;
            const bool clockwise = IsDlgButtonChecked(dialog, ROTATE_CW) == BST_CHECKED;
            WriteSettingDouble(IDS_KEY_ROTATE_ANGLE, angle);
            WriteSettingBool(IDS_KEY_ROTATE_CW, clockwise ? 1 : 0);
            EndDialog(dialog, IDOK);
            const double radians = RotateDialogRadians(angle, clockwise);
            if (radians != 0.0 && g_state.m_document &&
                !g_state.m_document->TransformObject(radians, g_state.m_object))
                ReportSystemError();
            return TRUE;
        }
        if (id == IDCANCEL)
        {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
    INT_PTR result = 0;
    return HandleDialogCtlColor(wParam, lParam, &result, message);
}

} // namespace

double RotateDialogRadians(double degrees, bool clockwise)
{
    return (clockwise ? degrees : -degrees) * 0.017453292519943295;
}

bool ShowRotateDialog(CImageDocument* document, CObjectLayer* object)
{
    HINSTANCE module = GetModuleHandleA(nullptr);
    static bool registered = false;
    if (!registered)
    {
        RegisterDialogTemplate(module, ROTATE_TEMPLATE_NAME, &ROTATE_TEMPLATE);
        registered = true;
    }
    g_state = CRotateState{document, object, false};
    return DialogBoxParamA(module, ROTATE_TEMPLATE_NAME, GetFrameWindow(), RotateProc, 0) != -1;
}
