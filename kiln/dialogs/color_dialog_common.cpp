#include "kiln/dialogs/color_dialog_common.h"

#include "kiln/foundation/frame_window.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/ui/dialog_items.h"
#include "kiln/ui/dialog_slider.h"

int RunColorDialog(const char* templateName, DLGPROC proc)
{
    INT_PTR result =
        DialogBoxParamA(GetModuleHandleA(nullptr), templateName, GetFrameWindow(), proc, 0);
    return result == -1 ? 0 : 1;
}

std::string KcbFilePath(unsigned fileStringId)
{
    char folder[PATH_BUFFER] = "";
    GetKcbFolder(folder);
    char name[64] = "";
    LoadResString(fileStringId, name, sizeof(name));
    return std::string(folder) + name;
}

bool TakeTypedSliderValue(HWND dialog, int id, CDialogSlider& slider)
{
    long typed = GetDialogItemLong(dialog, id);
    if (typed == static_cast<long>(slider.GetValue()))
        return false;
    slider.SetValue(static_cast<double>(typed), 0);
    return true;
}

void FollowSliderEdit(HWND dialog, WPARAM wParam, CDialogSlider* slider)
{
    if (slider && HIWORD(wParam) == EN_CHANGE)
        slider->SetValue(static_cast<double>(GetDialogItemLong(dialog, LOWORD(wParam))), 0);
}

INT_PTR DefaultColorDialogMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    INT_PTR result = 0;
    if (HandleDialogCtlColor(wParam, lParam, &result, message))
        return result;
    return 0;
}
