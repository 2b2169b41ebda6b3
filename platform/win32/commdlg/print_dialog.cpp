// The Print and Print Setup dialogs. Either may be built from the program's own template; the
// procedure fills and reads whichever standard controls the template holds, and the program's
// hook sees every message first.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "platform/win32/commdlg/commdlg_internal.h"
#include "platform/win32/print/printers.h"

namespace w32
{

namespace
{

const DialogItem PRINT_ITEMS[] = {
    DlgLText("&Name:", stc6, 15, 19, 36, 8),
    DlgControl("combobox", nullptr, cmb4, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST,
               54, 17, 160, 120),
    DlgPushButton("&Properties...", psh2, 222, 16, 52, 14),
    DlgLText("Type:", stc7, 15, 36, 36, 8),
    DlgLText("", stc11, 54, 36, 160, 8, SS_NOPREFIX),
    DlgLText("Where:", stc10, 15, 48, 36, 8),
    DlgLText("", stc14, 54, 48, 160, 8, SS_NOPREFIX),
    DlgLText("Print &quality:", stc9, 15, 61, 48, 8),
    DlgControl("combobox", nullptr, cmb1, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST,
               66, 59, 70, 80),
    DlgAutoCheckBox("Print to fi&le", chx1, 222, 60, 56, 10),
    DlgAutoRadioButton("&All", rad1, 15, 93, 64, 10, WS_GROUP | WS_TABSTOP),
    DlgAutoRadioButton("Pa&ges", rad3, 15, 109, 36, 10),
    DlgAutoRadioButton("&Selection", rad2, 15, 125, 64, 10),
    DlgLText("&from:", stc2, 52, 110, 21, 8),
    DlgEditText(edt1, 76, 108, 22, 12, ES_NUMBER | WS_GROUP),
    DlgLText("&to:", stc3, 102, 110, 11, 8),
    DlgEditText(edt2, 114, 108, 24, 12, ES_NUMBER),
    DlgLText("Number of &copies:", stc5, 157, 95, 76, 8),
    DlgEditText(edt3, 236, 93, 30, 12, ES_NUMBER | WS_GROUP),
    DlgAutoCheckBox("C&ollate", chx2, 157, 125, 64, 10),
    DlgDefPushButton("OK", IDOK, 175, 152, 50, 14, WS_GROUP),
    DlgPushButton("Cancel", IDCANCEL, 231, 152, 50, 14),
    DlgPushButton("&Help", pshHelp, 7, 152, 50, 14),
    // Group boxes last: below the controls they frame, so clicks reach those controls.
    DlgGroupBox("Printer", grp4, 7, 4, 274, 72),
    DlgGroupBox("Print range", grp1, 7, 80, 136, 64),
    DlgGroupBox("Copies", grp2, 149, 80, 132, 64),
};
const DialogTemplate PRINT_TEMPLATE{"Print",
                                    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK |
                                        DS_CENTER,
                                    0,
                                    0,
                                    288,
                                    173,
                                    "MS Sans Serif",
                                    8,
                                    PRINT_ITEMS,
                                    std::size(PRINT_ITEMS)};

const DialogItem SETUP_ITEMS[] = {
    DlgLText("&Name:", stc1, 15, 19, 36, 8),
    DlgControl("combobox", nullptr, cmb1, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST,
               54, 17, 220, 120),
    DlgLText("Si&ze:", stc2, 15, 60, 30, 8),
    DlgControl("combobox", nullptr, cmb2, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST,
               48, 58, 132, 120),
    DlgLText("&Source:", stc3, 15, 77, 30, 8),
    DlgControl("combobox", nullptr, cmb3, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST,
               48, 75, 132, 60),
    DlgAutoRadioButton("P&ortrait", rad1, 201, 60, 70, 10, WS_GROUP | WS_TABSTOP),
    DlgAutoRadioButton("L&andscape", rad2, 201, 76, 70, 10),
    DlgDefPushButton("OK", IDOK, 175, 102, 50, 14, WS_GROUP),
    DlgPushButton("Cancel", IDCANCEL, 231, 102, 50, 14),
    DlgPushButton("&Help", pshHelp, 7, 102, 50, 14),
    // Group boxes last: below the controls they frame, so clicks reach those controls.
    DlgGroupBox("Printer", grp3, 7, 4, 274, 38),
    DlgGroupBox("Paper", grp2, 7, 46, 180, 48),
    DlgGroupBox("Orientation", grp1, 193, 46, 88, 48),
};
const DialogTemplate SETUP_TEMPLATE{"Print Setup",
                                    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK |
                                        DS_CENTER,
                                    0,
                                    0,
                                    288,
                                    123,
                                    "MS Sans Serif",
                                    8,
                                    SETUP_ITEMS,
                                    std::size(SETUP_ITEMS)};

struct CPrintDialog
{
    PRINTDLGA* m_pd = nullptr;
    bool m_setup = false;
    LPPRINTHOOKPROC m_hook = nullptr;
    PrinterInfo m_printer;
    DEVMODEA m_dm{};
    bool m_toFile = false;
    std::vector<PrinterInfo> m_printers;
};

std::map<HWND, CPrintDialog*>& Open()
{
    static std::map<HWND, CPrintDialog*> open;
    return open;
}

void SetPrinter(CPrintDialog* d, const PrinterInfo& p)
{
    if (p.m_name == d->m_printer.m_name)
        return;
    // The new printer starts from its defaults, keeping what the user chose of the page.
    DEVMODEA old = d->m_dm;
    d->m_printer = p;
    DefaultDevMode(p.m_name.c_str(), &d->m_dm);
    d->m_dm.dmOrientation = old.dmOrientation;
    d->m_dm.dmPaperSize = old.dmPaperSize;
    d->m_dm.dmCopies = old.dmCopies;
}

std::string Description(const PrinterInfo& p)
{
    return (p.m_isDefault ? "Default Printer (" + p.m_name + ")" : p.m_name);
}

void ShowPrinter(HWND hwnd, CPrintDialog* d)
{
    // The print dialog's printer line (a program's template may show only this).
    if (!d->m_setup)
        SetDlgItemTextA(hwnd, stc1, Description(d->m_printer).c_str());
    SetDlgItemTextA(hwnd, stc11, d->m_printer.m_isPdf ? "PDF file" : "CUPS queue");
    SetDlgItemTextA(hwnd, stc14, d->m_printer.m_isPdf ? "a file you name" : d->m_printer.m_port.c_str());
    int combo = d->m_setup ? cmb1 : cmb4;
    for (size_t i = 0; i < d->m_printers.size(); ++i)
        if (d->m_printers[i].m_name == d->m_printer.m_name)
            SendDlgItemMessageA(hwnd, combo, CB_SETCURSEL, i, 0);
}

void FillPrinters(HWND hwnd, CPrintDialog* d, int combo)
{
    HWND c = GetDlgItem(hwnd, combo);
    if (!c)
        return;
    SendMessageA(c, CB_RESETCONTENT, 0, 0);
    for (const PrinterInfo& p : d->m_printers)
        SendMessageA(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p.m_name.c_str()));
}

int CurrentDpi(const DEVMODEA& dm)
{
    return PageSetupFromDevMode(&dm).m_dpi;
}

void InitPrint(HWND hwnd, CPrintDialog* d)
{
    PRINTDLGA* pd = d->m_pd;
    FillPrinters(hwnd, d, cmb4);
    ShowPrinter(hwnd, d);
    if (HWND quality = GetDlgItem(hwnd, cmb1))
    {
        int dpi = CurrentDpi(d->m_dm);
        for (int r : PrinterResolutions())
        {
            std::string text = std::to_string(r) + " dpi";
            LRESULT i = SendMessageA(quality, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
            SendMessageA(quality, CB_SETITEMDATA, i, r);
            if (r == dpi)
                SendMessageA(quality, CB_SETCURSEL, i, 0);
        }
    }
    int range = (pd->Flags & PD_PAGENUMS) ? rad3 : (pd->Flags & PD_SELECTION) ? rad2 : rad1;
    CheckRadioButton(hwnd, rad1, rad3, range);
    if (pd->Flags & PD_NOSELECTION)
        EnableWindow(GetDlgItem(hwnd, rad2), FALSE);
    if (pd->Flags & PD_NOPAGENUMS)
        for (int id : {rad3, edt1, edt2, stc2, stc3})
            EnableWindow(GetDlgItem(hwnd, id), FALSE);
    else
    {
        SetDlgItemInt(hwnd, edt1, pd->nFromPage, FALSE);
        SetDlgItemInt(hwnd, edt2, pd->nToPage, FALSE);
    }
    int copies = (pd->Flags & PD_USEDEVMODECOPIES) ? d->m_dm.dmCopies : pd->nCopies;
    SetDlgItemInt(hwnd, edt3, std::max(1, copies), FALSE);
    CheckDlgButton(hwnd, chx2, (pd->Flags & PD_COLLATE) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(hwnd, chx1, (pd->Flags & PD_PRINTTOFILE) ? BST_CHECKED : BST_UNCHECKED);
    if (pd->Flags & PD_DISABLEPRINTTOFILE)
        EnableWindow(GetDlgItem(hwnd, chx1), FALSE);
    if (pd->Flags & PD_HIDEPRINTTOFILE)
        ShowWindow(GetDlgItem(hwnd, chx1), SW_HIDE);
    if (!(pd->Flags & PD_SHOWHELP))
        ShowWindow(GetDlgItem(hwnd, pshHelp), SW_HIDE);
}

void InitSetup(HWND hwnd, CPrintDialog* d)
{
    FillPrinters(hwnd, d, cmb1);
    ShowPrinter(hwnd, d);
    if (HWND paper = GetDlgItem(hwnd, cmb2))
    {
        SendMessageA(paper, CB_RESETCONTENT, 0, 0);
        for (const PaperKind& k : PaperKinds())
        {
            LRESULT i = SendMessageA(paper, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(k.m_name));
            SendMessageA(paper, CB_SETITEMDATA, i, k.m_id);
            if (k.m_id == d->m_dm.dmPaperSize)
                SendMessageA(paper, CB_SETCURSEL, i, 0);
        }
    }
    if (HWND source = GetDlgItem(hwnd, cmb3))
    {
        SendMessageA(source, CB_RESETCONTENT, 0, 0);
        SendMessageA(source, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Automatically Select"));
        SendMessageA(source, CB_SETCURSEL, 0, 0);
    }
    CheckRadioButton(hwnd, rad1, rad2, d->m_dm.dmOrientation == DMORIENT_LANDSCAPE ? rad2 : rad1);
    if (!(d->m_pd->Flags & PD_SHOWHELP))
        ShowWindow(GetDlgItem(hwnd, pshHelp), SW_HIDE);
}

bool ReadSetup(HWND hwnd, CPrintDialog* d)
{
    if (HWND paper = GetDlgItem(hwnd, cmb2))
    {
        LRESULT i = SendMessageA(paper, CB_GETCURSEL, 0, 0);
        if (i >= 0)
            d->m_dm.dmPaperSize = static_cast<short>(SendMessageA(paper, CB_GETITEMDATA, i, 0));
        d->m_dm.dmFields |= DM_PAPERSIZE;
    }
    if (GetDlgItem(hwnd, rad1))
    {
        d->m_dm.dmOrientation = IsDlgButtonChecked(hwnd, rad2) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        d->m_dm.dmFields |= DM_ORIENTATION;
    }
    return true;
}

bool ReadPrint(HWND hwnd, CPrintDialog* d)
{
    PRINTDLGA* pd = d->m_pd;
    const char* title = "Print";
    int copies = 1;
    if (GetDlgItem(hwnd, edt3))
    {
        BOOL ok = FALSE;
        copies = static_cast<int>(GetDlgItemInt(hwnd, edt3, &ok, FALSE));
        if (!ok || copies < 1 || copies > 9999)
        {
            MessageBoxA(hwnd, "The number of copies must be between 1 and 9999.", title,
                        MB_OK | MB_ICONEXCLAMATION);
            SetFocus(GetDlgItem(hwnd, edt3));
            return false;
        }
    }
    int from = pd->nFromPage, to = pd->nToPage;
    bool pages = GetDlgItem(hwnd, rad3) && IsDlgButtonChecked(hwnd, rad3);
    if (pages)
    {
        BOOL okFrom = FALSE, okTo = FALSE;
        from = static_cast<int>(GetDlgItemInt(hwnd, edt1, &okFrom, FALSE));
        to = static_cast<int>(GetDlgItemInt(hwnd, edt2, &okTo, FALSE));
        if (!okTo)
            to = from;
        if (!okFrom || from < pd->nMinPage || to > pd->nMaxPage || from > to)
        {
            std::string text = "This value is not within the page range.\nEnter a number between " +
                               std::to_string(pd->nMinPage) + " and " +
                               std::to_string(pd->nMaxPage) + ".";
            MessageBoxA(hwnd, text.c_str(), title, MB_OK | MB_ICONEXCLAMATION);
            SetFocus(GetDlgItem(hwnd, edt1));
            return false;
        }
    }
    pd->Flags &= ~(PD_PAGENUMS | PD_SELECTION | PD_COLLATE | PD_PRINTTOFILE);
    if (pages)
        pd->Flags |= PD_PAGENUMS;
    else if (GetDlgItem(hwnd, rad2) && IsDlgButtonChecked(hwnd, rad2))
        pd->Flags |= PD_SELECTION;
    if (IsDlgButtonChecked(hwnd, chx2))
        pd->Flags |= PD_COLLATE;
    d->m_toFile = GetDlgItem(hwnd, chx1) && IsDlgButtonChecked(hwnd, chx1);
    if (d->m_toFile)
        pd->Flags |= PD_PRINTTOFILE;
    pd->nFromPage = static_cast<WORD>(from);
    pd->nToPage = static_cast<WORD>(to);
    d->m_dm.dmCopies = static_cast<short>(copies);
    d->m_dm.dmCollate = (pd->Flags & PD_COLLATE) ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    d->m_dm.dmFields |= DM_COPIES | DM_COLLATE;
    pd->nCopies = static_cast<WORD>((pd->Flags & PD_USEDEVMODECOPIES) ? 1 : copies);
    if (HWND quality = GetDlgItem(hwnd, cmb1))
    {
        LRESULT i = SendMessageA(quality, CB_GETCURSEL, 0, 0);
        if (i >= 0)
        {
            short dpi = static_cast<short>(SendMessageA(quality, CB_GETITEMDATA, i, 0));
            d->m_dm.dmPrintQuality = dpi;
            d->m_dm.dmYResolution = dpi;
            d->m_dm.dmFields |= DM_PRINTQUALITY | DM_YRESOLUTION;
        }
    }
    return true;
}

INT_PTR RunDialog(CPrintDialog* d, bool setup);

INT_PTR CALLBACK PrintProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        CPrintDialog* d = reinterpret_cast<CPrintDialog*>(lParam);
        Open()[hwnd] = d;
        NoteCommonDialog(hwnd, d->m_setup ? CommonDialogKind::PrintSetup : CommonDialogKind::Print);
        if (d->m_setup)
            InitSetup(hwnd, d);
        else
            InitPrint(hwnd, d);
        if (d->m_hook)
            return static_cast<INT_PTR>(
                d->m_hook(hwnd, WM_INITDIALOG, wParam, reinterpret_cast<LPARAM>(d->m_pd)));
        return TRUE;
    }
    auto it = Open().find(hwnd);
    if (it == Open().end())
        return FALSE;
    CPrintDialog* d = it->second;
    if (message == WM_DESTROY)
    {
        if (d->m_hook)
            d->m_hook(hwnd, message, wParam, lParam);
        ForgetCommonDialog(hwnd);
        Open().erase(it);
        return FALSE;
    }
    if (d->m_hook)
        if (UINT_PTR handled = d->m_hook(hwnd, message, wParam, lParam))
            return static_cast<INT_PTR>(handled);
    if (message != WM_COMMAND)
        return FALSE;
    int id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDOK)
    {
        if (d->m_setup ? ReadSetup(hwnd, d) : ReadPrint(hwnd, d))
            EndDialog(hwnd, IDOK);
    }
    else if (id == IDCANCEL)
        EndDialog(hwnd, IDCANCEL);
    else if ((id == cmb4 && !d->m_setup) || (id == cmb1 && d->m_setup))
    {
        if (code == CBN_SELCHANGE)
        {
            LRESULT i = SendDlgItemMessageA(hwnd, id, CB_GETCURSEL, 0, 0);
            if (i >= 0 && i < static_cast<LRESULT>(d->m_printers.size()))
                SetPrinter(d, d->m_printers[i]);
            ShowPrinter(hwnd, d);
        }
    }
    else if (!d->m_setup && (id == psh1 || id == psh2) && code == BN_CLICKED)
    {
        // Setup... (or Properties...) opens the set-up dialog over this one, on the same records.
        CPrintDialog copy = *d;
        copy.m_setup = true;
        PRINTDLGA* pd = d->m_pd;
        copy.m_hook = (pd->Flags & PD_ENABLESETUPHOOK) ? pd->lpfnSetupHook : nullptr;
        if (RunDialog(&copy, true) == IDOK)
        {
            d->m_printer = copy.m_printer;
            d->m_dm = copy.m_dm;
            ShowPrinter(hwnd, d);
        }
    }
    return TRUE;
}

INT_PTR RunDialog(CPrintDialog* d, bool setup)
{
    PRINTDLGA* pd = d->m_pd;
    const DialogTemplate* t = setup ? &SETUP_TEMPLATE : &PRINT_TEMPLATE;
    DWORD byName = setup ? PD_ENABLESETUPTEMPLATE : PD_ENABLEPRINTTEMPLATE;
    DWORD byHandle = setup ? PD_ENABLESETUPTEMPLATEHANDLE : PD_ENABLEPRINTTEMPLATEHANDLE;
    if (pd->Flags & byHandle)
    {
        HGLOBAL h = setup ? pd->hSetupTemplate : pd->hPrintTemplate;
        t = h ? static_cast<const DialogTemplate*>(GlobalLock(h)) : nullptr;
        if (h)
            GlobalUnlock(h);
    }
    else if (pd->Flags & byName)
        t = FindProgramTemplate(pd->hInstance, setup ? pd->lpSetupTemplateName : pd->lpPrintTemplateName);
    if (!t)
    {
        SetCommDlgError(CDERR_FINDRESFAILURE);
        return -1;
    }
    return DialogBoxIndirectParamA(pd->hInstance, t, pd->hwndOwner, PrintProc,
                                   reinterpret_cast<LPARAM>(d));
}

// Puts a record into the caller's handle, reusing it when it is large enough.
HGLOBAL StoreRecord(HGLOBAL handle, const void* data, size_t size)
{
    if (handle && GlobalSize(handle) < size)
    {
        GlobalFree(handle);
        handle = nullptr;
    }
    if (!handle)
        handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!handle)
        return nullptr;
    void* p = GlobalLock(handle);
    if (p)
        std::memcpy(p, data, size);
    GlobalUnlock(handle);
    return handle;
}

std::vector<char> MakeDevNames(const PrinterInfo& p, bool toFile)
{
    std::string driver = "winspool";
    std::string port = toFile ? "FILE:" : p.m_port;
    std::vector<char> out(sizeof(DEVNAMES));
    DEVNAMES names{};
    names.wDriverOffset = static_cast<WORD>(out.size());
    out.insert(out.end(), driver.begin(), driver.end());
    out.push_back(0);
    names.wDeviceOffset = static_cast<WORD>(out.size());
    out.insert(out.end(), p.m_name.begin(), p.m_name.end());
    out.push_back(0);
    names.wOutputOffset = static_cast<WORD>(out.size());
    out.insert(out.end(), port.begin(), port.end());
    out.push_back(0);
    names.wDefault = p.m_isDefault ? DN_DEFAULTPRN : 0;
    std::memcpy(out.data(), &names, sizeof(names));
    return out;
}

// The printer the caller's records name, read with every offset checked against the block.
bool ReadCallerRecords(PRINTDLGA* pd, CPrintDialog* d)
{
    std::string wanted;
    if (pd->hDevNames)
    {
        size_t size = GlobalSize(pd->hDevNames);
        const char* p = static_cast<const char*>(GlobalLock(pd->hDevNames));
        if (p && size >= sizeof(DEVNAMES))
        {
            DEVNAMES n;
            std::memcpy(&n, p, sizeof(n));
            if (n.wDeviceOffset < size)
                wanted.assign(p + n.wDeviceOffset, strnlen(p + n.wDeviceOffset, size - n.wDeviceOffset));
        }
        GlobalUnlock(pd->hDevNames);
    }
    DEVMODEA callerDm{};
    bool haveDm = false;
    if (pd->hDevMode)
    {
        size_t size = GlobalSize(pd->hDevMode);
        const void* p = GlobalLock(pd->hDevMode);
        if (p && size >= offsetof(DEVMODEA, dmFormName))
        {
            std::memcpy(&callerDm, p, std::min(size, sizeof(DEVMODEA)));
            callerDm.dmDeviceName[CCHDEVICENAME - 1] = 0;
            haveDm = true;
        }
        GlobalUnlock(pd->hDevMode);
        if (wanted.empty() && haveDm)
            wanted = reinterpret_cast<const char*>(callerDm.dmDeviceName);
    }
    if (wanted.empty() || !FindPrinter(wanted.c_str(), &d->m_printer))
    {
        if (!wanted.empty() && (pd->Flags & PD_NOWARNING) == 0 && !(pd->Flags & PD_RETURNDEFAULT))
        {
            // The printer the program remembered is gone: the default stands in for it.
            d->m_printer = DefaultPrinter();
            haveDm = false;
        }
        else
            d->m_printer = DefaultPrinter();
    }
    DefaultDevMode(d->m_printer.m_name.c_str(), &d->m_dm);
    if (haveDm)
    {
        char name[CCHDEVICENAME];
        std::memcpy(name, d->m_dm.dmDeviceName, sizeof(name));
        d->m_dm = callerDm;
        std::memcpy(d->m_dm.dmDeviceName, name, sizeof(name));
        d->m_dm.dmSize = sizeof(DEVMODEA);
        d->m_dm.dmDriverExtra = 0;
    }
    return true;
}

} // namespace

bool HarnessPrintDialogChoosePrinter(HWND dialog, const char* printer)
{
    auto it = Open().find(dialog);
    if (it == Open().end())
        return false;
    int combo = it->second->m_setup ? cmb1 : cmb4;
    if (!GetDlgItem(dialog, combo))
        return false;
    LRESULT i = SendDlgItemMessageA(dialog, combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(printer));
    if (i < 0)
        return false;
    SendDlgItemMessageA(dialog, combo, CB_SETCURSEL, i, 0);
    NotifyCommand(dialog, combo, CBN_SELCHANGE);
    return true;
}

} // namespace w32

using namespace w32;

BOOL WINAPI PrintDlgA(LPPRINTDLGA pd)
{
    InstallCommonDialogs();
    SetCommDlgError(0);
    if (!pd || pd->lStructSize < sizeof(PRINTDLGA))
    {
        SetCommDlgError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    bool hookWanted = (pd->Flags & PD_PRINTSETUP) ? (pd->Flags & PD_ENABLESETUPHOOK) != 0
                                                  : (pd->Flags & PD_ENABLEPRINTHOOK) != 0;
    LPPRINTHOOKPROC hook = (pd->Flags & PD_PRINTSETUP) ? pd->lpfnSetupHook : pd->lpfnPrintHook;
    if (hookWanted && !hook && !(pd->Flags & PD_RETURNDEFAULT))
    {
        SetCommDlgError(CDERR_NOHOOK);
        return FALSE;
    }
    CPrintDialog d;
    d.m_pd = pd;
    d.m_printers = EnumeratePrinters();
    if (pd->Flags & PD_RETURNDEFAULT)
    {
        if (pd->hDevMode || pd->hDevNames)
        {
            SetCommDlgError(PDERR_RETDEFFAILURE);
            return FALSE;
        }
        d.m_printer = DefaultPrinter();
        DefaultDevMode(d.m_printer.m_name.c_str(), &d.m_dm);
    }
    else
    {
        ReadCallerRecords(pd, &d);
        d.m_setup = (pd->Flags & PD_PRINTSETUP) != 0;
        d.m_hook = hookWanted ? hook : nullptr;
        d.m_toFile = (pd->Flags & PD_PRINTTOFILE) != 0;
        INT_PTR r = RunDialog(&d, d.m_setup);
        if (r != IDOK)
        {
            if (r == -1 && CommDlgExtendedError() == 0)
                SetCommDlgError(CDERR_DIALOGFAILURE);
            return FALSE;
        }
    }
    HGLOBAL dm = StoreRecord(pd->hDevMode, &d.m_dm, sizeof(DEVMODEA));
    std::vector<char> names = MakeDevNames(d.m_printer, d.m_toFile);
    HGLOBAL dn = StoreRecord(pd->hDevNames, names.data(), names.size());
    if (!dm || !dn)
    {
        SetCommDlgError(CDERR_MEMALLOCFAILURE);
        return FALSE;
    }
    pd->hDevMode = dm;
    pd->hDevNames = dn;
    pd->hDC = nullptr;
    if (pd->Flags & (PD_RETURNDC | PD_RETURNIC))
    {
        pd->hDC = CreatePrinterDc(d.m_printer, d.m_toFile ? "FILE:" : d.m_printer.m_port.c_str(), &d.m_dm);
        if (!pd->hDC)
        {
            SetCommDlgError(PDERR_CREATEICFAILURE);
            return FALSE;
        }
    }
    return TRUE;
}
