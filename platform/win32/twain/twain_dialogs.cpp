// The manager's "Select Source" dialog and the sources' own scan dialog.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/win32/twain/twain_internal.h"

namespace w32::twain
{

namespace
{

const DialogItem SELECT_ITEMS[] = {
    DlgLText("&Sources:", -1, 7, 7, 150, 9),
    DlgListBox(TWAIN_IDC_SOURCE_LIST, 7, 18, 150, 70, WS_VSCROLL | WS_TABSTOP),
    DlgDefPushButton("OK", IDOK, 164, 18, 50, 14),
    DlgPushButton("Cancel", IDCANCEL, 164, 36, 50, 14),
};
const DialogTemplate SELECT_TEMPLATE{"Select Source",
                                     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME |
                                         DS_3DLOOK | DS_CENTER,
                                     0,
                                     0,
                                     221,
                                     95,
                                     "MS Sans Serif",
                                     8,
                                     SELECT_ITEMS,
                                     std::size(SELECT_ITEMS)};

struct CSelectState
{
    const std::vector<std::string>* names;
    int initial;
};

INT_PTR CALLBACK SelectProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
    {
        auto* state = reinterpret_cast<CSelectState*>(lParam);
        for (const std::string& name : *state->names)
            SendDlgItemMessageA(dialog, TWAIN_IDC_SOURCE_LIST, LB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(name.c_str()));
        SendDlgItemMessageA(dialog, TWAIN_IDC_SOURCE_LIST, LB_SETCURSEL, state->initial, 0);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam))
        {
        case TWAIN_IDC_SOURCE_LIST:
            if (HIWORD(wParam) != LBN_DBLCLK)
                return FALSE;
            [[fallthrough]];
        case IDOK:
        {
            LRESULT chosen = SendDlgItemMessageA(dialog, TWAIN_IDC_SOURCE_LIST, LB_GETCURSEL, 0, 0);
            if (chosen < 0)
            {
                MessageBeep(0);
                return TRUE;
            }
            EndDialog(dialog, chosen + 1);
            return TRUE;
        }
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

// ---- the source's dialog ----

const DialogItem SOURCE_ITEMS[] = {
    DlgLText("Source:", -1, 7, 8, 40, 9),
    DlgLText("", TWAIN_IDC_SOURCE_NAME, 50, 8, 140, 9, SS_NOPREFIX),
    DlgLText("&Mode:", -1, 7, 25, 40, 9),
    DlgControl("combobox", nullptr, TWAIN_IDC_MODE,
               WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 50, 23, 90, 80),
    DlgLText("&Resolution:", -1, 7, 43, 40, 9),
    DlgEditText(TWAIN_IDC_RESOLUTION, 50, 41, 40, 12, ES_AUTOHSCROLL),
    DlgLText("dpi", -1, 94, 43, 20, 9),
    DlgDefPushButton("&Scan", TWAIN_IDC_SCAN, 147, 23, 50, 14),
    DlgPushButton("Cancel", TWAIN_IDC_CANCEL, 147, 41, 50, 14),
};
const DialogTemplate SOURCE_TEMPLATE{"",
                                     WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE |
                                         DS_MODALFRAME | DS_3DLOOK | DS_CENTER,
                                     0,
                                     0,
                                     204,
                                     62,
                                     "MS Sans Serif",
                                     8,
                                     SOURCE_ITEMS,
                                     std::size(SOURCE_ITEMS)};

struct CSourceDialog
{
    std::string productName;
    const ITwainSource* source;
    ISourceDialogOwner* owner;
};

std::map<HWND, CSourceDialog>& SourceDialogs()
{
    static std::map<HWND, CSourceDialog> dialogs;
    return dialogs;
}

CSourceDialog* pending = nullptr; // the one being made, until WM_INITDIALOG files it

std::string FormatResolution(double dpi)
{
    char text[32];
    if (std::fabs(dpi - std::round(dpi)) < 1e-6)
        std::snprintf(text, sizeof(text), "%.0f", dpi);
    else
        std::snprintf(text, sizeof(text), "%.2f", dpi);
    return text;
}

void Scan(HWND dialog, CSourceDialog& d)
{
    LRESULT mode = SendDlgItemMessageA(dialog, TWAIN_IDC_MODE, CB_GETCURSEL, 0, 0);
    double resolution = d.source->CurrentResolution();
    if (d.source->ResolutionEditable())
    {
        char text[64] = {};
        GetDlgItemTextA(dialog, TWAIN_IDC_RESOLUTION, text, sizeof(text));
        char* end = nullptr;
        double value = std::strtod(text, &end);
        double low = 0, high = 0;
        d.source->ResolutionRange(&low, &high);
        while (end && *end == ' ')
            ++end;
        if (end == text || (end && *end) || !(value >= low && value <= high))
        {
            std::string message = "Enter a resolution from " + FormatResolution(low) + " to " +
                                  FormatResolution(high) + " dpi.";
            MessageBoxA(dialog, message.c_str(), d.productName.c_str(), MB_OK | MB_ICONEXCLAMATION);
            SetFocus(GetDlgItem(dialog, TWAIN_IDC_RESOLUTION));
            return;
        }
        resolution = value;
    }
    d.owner->OnScan(dialog, mode < 0 ? 0 : static_cast<int>(mode), resolution);
}

INT_PTR CALLBACK SourceProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message)
    {
    case WM_INITDIALOG:
    {
        CSourceDialog& d = SourceDialogs()[dialog] = *pending;
        SetWindowTextA(dialog, d.productName.c_str());
        SetDlgItemTextA(dialog, TWAIN_IDC_SOURCE_NAME, d.productName.c_str());
        for (const std::string& mode : d.source->Modes())
            SendDlgItemMessageA(dialog, TWAIN_IDC_MODE, CB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(mode.c_str()));
        SendDlgItemMessageA(dialog, TWAIN_IDC_MODE, CB_SETCURSEL, d.source->CurrentMode(), 0);
        SetDlgItemTextA(dialog, TWAIN_IDC_RESOLUTION,
                        FormatResolution(d.source->CurrentResolution()).c_str());
        if (!d.source->ResolutionEditable())
            SendDlgItemMessageA(dialog, TWAIN_IDC_RESOLUTION, EM_SETREADONLY, TRUE, 0);
        return TRUE;
    }
    case WM_COMMAND:
    {
        auto it = SourceDialogs().find(dialog);
        if (it == SourceDialogs().end() || HIWORD(wParam) != BN_CLICKED)
            return FALSE;
        if (LOWORD(wParam) == TWAIN_IDC_SCAN)
        {
            Scan(dialog, it->second);
            return TRUE;
        }
        if (LOWORD(wParam) == TWAIN_IDC_CANCEL)
        {
            it->second.owner->OnCancel(dialog);
            return TRUE;
        }
        return FALSE;
    }
    case WM_DESTROY:
        SourceDialogs().erase(dialog);
        return FALSE;
    }
    return FALSE;
}

} // namespace

int RunSelectSourceDialog(HWND owner, const std::vector<std::string>& names, int initial)
{
    CSelectState state{&names, initial};
    INT_PTR result = DialogBoxIndirectParamA(nullptr, &SELECT_TEMPLATE, owner, SelectProc,
                                             reinterpret_cast<LPARAM>(&state));
    if (result <= 0 || static_cast<size_t>(result) > names.size())
        return -1;
    return static_cast<int>(result - 1);
}

HWND CreateSourceDialog(HWND owner, const std::string& productName, const ITwainSource& source,
                        ISourceDialogOwner* dialogOwner)
{
    CSourceDialog d{productName, &source, dialogOwner};
    pending = &d;
    HWND dialog = CreateDialogIndirectParamA(nullptr, &SOURCE_TEMPLATE, owner, SourceProc, 0);
    pending = nullptr;
    if (dialog && !IsWindowVisible(dialog))
        ShowWindow(dialog, SW_SHOW);
    return dialog;
}

} // namespace w32::twain
