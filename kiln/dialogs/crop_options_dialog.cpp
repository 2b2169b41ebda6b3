#include "kiln/dialogs/crop_options_dialog.h"

#include "kiln/document/document_save.h"

#include <win32.h>

#include <iterator>

namespace
{

using namespace w32;

const char* const CROP_TEMPLATE_NAME = "CROP_DIALOG";

constexpr DWORD MODAL_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;

// No Cancel: one of the two must be chosen.
const DialogItem CROP_ITEMS[] = {
    DlgAutoRadioButton("Mantain Crop and Lose Alpha Channels", CROP_KEEP_CROP, 10, 10, 150, 10,
                       WS_GROUP | WS_TABSTOP),
    DlgAutoRadioButton("Mantain Alpha Channels and Lose Crop", CROP_KEEP_ALPHA, 10, 26, 150, 10),
    DlgDefPushButton("OK", IDOK, 60, 46, 50, 14),
};
const DialogTemplate CROP_TEMPLATE{"Crop Options", MODAL_STYLE, 0, 0, 170, 67, "MS Sans Serif", 8,
                                   CROP_ITEMS,     std::size(CROP_ITEMS)};

INT_PTR CALLBACK CropProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG)
    {
        CheckRadioButton(dialog, CROP_KEEP_CROP, CROP_KEEP_ALPHA, CROP_KEEP_CROP);
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK)
    {
        EndDialog(dialog, IsDlgButtonChecked(dialog, CROP_KEEP_ALPHA) == BST_CHECKED ? 0 : 1);
        return TRUE;
    }
    return FALSE;
}

class CCropOptionsDialog final : public ICropOptionsQuestion
{
public:
    int AskCropOptions() override { return ShowCropOptionsDialog(); }
};
CCropOptionsDialog g_cropOptionsDialog;

bool g_registered = false;

} // namespace

int ShowCropOptionsDialog()
{
    HINSTANCE module = GetModuleHandleA(NULL);
    if (!g_registered)
    {
        RegisterDialogTemplate(module, CROP_TEMPLATE_NAME, &CROP_TEMPLATE);
        g_registered = true;
    }
    // Escape ends it as the first choice would: the crop is kept.
    const INT_PTR result = DialogBoxParamA(module, CROP_TEMPLATE_NAME, GetActiveWindow(), CropProc, 0);
    return result == 0 ? 0 : 1;
}

ICropOptionsQuestion& GetCropOptionsDialog()
{
    return g_cropOptionsDialog;
}
