#include "kiln/dialogs/size_fields.h"

#include "kiln/dialogs/image_size_model.h"
#include "kiln/foundation/frame_window.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/units.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/dialog_items.h"

#include <cstdio>

INT_PTR SizeDialogOtherMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    INT_PTR result = 0;
    return HandleDialogCtlColor(wParam, lParam, &result, message);
}

bool AnswerSizeDialogOpening(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, bool* opening,
                             void (*init)(HWND), INT_PTR* answer)
{
    if (message == WM_INITDIALOG)
    {
        *opening = true;
        init(dialog);
        *opening = false;
        *answer = FALSE;
        return true;
    }
    if (message != WM_COMMAND)
    {
        *answer = SizeDialogOtherMessage(message, wParam, lParam);
        return true;
    }
    if (*opening)
    {
        *answer = TRUE;
        return true;
    }
    return false;
}

void FillSizeUnitList(HWND dialog, int id, int count)
{
    for (int unit = 0; unit < count; ++unit)
    {
        char name[SIZE_TEXT_SIZE] = "";
        GetUnitName(unit, name);
        AddComboString(dialog, id, name);
    }
    EndComboFill(dialog, id);
}

void RegisterSizeDialog(const char* name, const w32::DialogTemplate* dialogTemplate,
                        bool* registered)
{
    if (!*registered)
    {
        w32::RegisterDialogTemplate(GetModuleHandleA(NULL), name, dialogTemplate);
        *registered = true;
    }
}

HWND SizeDialogOwner()
{
    HWND frame = GetFrameWindow();
    return frame ? frame : GetActiveWindow();
}

int RunSizeDialog(const char* name, DLGPROC procedure)
{
    const INT_PTR result =
        DialogBoxParamA(GetModuleHandleA(NULL), name, SizeDialogOwner(), procedure, 0);
    return result == -1 ? 0 : 1;
}

void FormatSizeBytes(std::int64_t bytes, double kilo, UINT kiloLetter, bool localeSeparator,
                     char* text)
{
    char letter[16] = "";
    if (bytes < 1048576)
    {
        LoadResString(kiloLetter, letter, sizeof letter);
        std::snprintf(text, SIZE_TEXT_SIZE, "%3.1f%s", static_cast<double>(bytes) / kilo, letter);
    }
    else
    {
        LoadResString(IDS_UNIT_MEGABYTES, letter, sizeof letter);
        std::snprintf(text, SIZE_TEXT_SIZE, "%3.1f%s", static_cast<double>(bytes) / 1048576.0,
                      letter);
    }
    if (localeSeparator)
        DotToDecimal(text);
}
