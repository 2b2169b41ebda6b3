#include "kiln/app/print_commands.h"

#include "kiln/app/application.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/compositing.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/formats/file_dialog_support.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/progress.h"
#include "kiln/foundation/units.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tiled_image.h"
#include "kiln/ui/dialog_items.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

const char* const PRINT_DIALOG_TEMPLATE = "PRINT_DIALOG";

namespace
{

using namespace w32;

constexpr int PRINT_LEVEL_COUNT = 7;
constexpr char PRINT_FILE_TITLE[] = "Print to File";
constexpr char PRINT_FILE_FILTER[] = "PDF Files (*.pdf)\0*.pdf\0"; // the closing NUL ends it

const DialogItem PRINT_ITEMS[] = {
    DlgLText("Printer:", -1, 6, 6, 30, 8),
    DlgLText("", stc1, 38, 6, 124, 8, SS_NOPREFIX),
    DlgAutoRadioButton("&All", rad1, 12, 30, 60, 10, WS_GROUP | WS_TABSTOP),
    DlgAutoRadioButton("S&election", rad2, 12, 42, 60, 10),
    DlgAutoRadioButton("Pa&ges", rad3, 12, 54, 40, 10),
    DlgRText("&From:", -1, 12, 68, 22, 8),
    DlgEditText(edt1, 36, 66, 26, 12, ES_NUMBER),
    DlgRText("&To:", -1, 66, 68, 16, 8),
    DlgEditText(edt2, 84, 66, 26, 12, ES_NUMBER),
    DlgLText("Print &Quality:", -1, 6, 92, 50, 8),
    DlgComboBox(cmb1, 58, 90, 72, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
    DlgLText("&Copies:", -1, 138, 92, 28, 8),
    DlgEditText(edt3, 168, 90, 26, 12, ES_NUMBER),
    DlgAutoCheckBox("Print to Fil&e", chx1, 6, 108, 76, 10),
    DlgAutoCheckBox("Collate Cop&ies", chx2, 96, 108, 76, 10),
    DlgAutoCheckBox("Centered To &Page", IDC_PRINT_CENTERED, 6, 124, 84, 10),
    DlgAutoCheckBox("Cha&nnel In Color", IDC_PRINT_CHANNEL_IN_COLOR, 96, 124, 84, 10),
    DlgAutoCheckBox("Print &Separations", IDC_PRINT_SEPARATIONS, 6, 138, 84, 10),
    DlgAutoCheckBox("&Fit To Page", IDC_PRINT_FIT_TO_PAGE, 96, 138, 84, 10),
    DlgLText("Channel", IDC_PRINT_CHANNEL_LABEL, 6, 158, 30, 8),
    DlgComboBox(IDC_PRINT_CHANNEL, 38, 156, 48, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
    DlgLText("Print Level", IDC_PRINT_LEVEL_LABEL, 96, 158, 42, 8),
    DlgComboBox(IDC_PRINT_LEVEL, 140, 156, 48, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
    DlgDefPushButton("OK", IDOK, 168, 6, 50, 14),
    DlgPushButton("Cancel", IDCANCEL, 168, 23, 50, 14),
    DlgPushButton("&Setup...", psh1, 168, 40, 50, 14),
    DlgPushButton("&Help", pshHelp, 168, 57, 50, 14),
    // Last, so that it lies below the buttons it frames and clicks reach them.
    DlgGroupBox("Print Range", grp1, 6, 18, 150, 66),
};
const DialogTemplate PRINT_TEMPLATE{"Print",      WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                    0,            0,
                                    225,          187,
                                    "Helv",       8,
                                    PRINT_ITEMS,  std::size(PRINT_ITEMS)};

bool g_printDialogRegistered = false;

CImageDocument* ActiveDocument()
{
    IDocumentShell* shell = g_documentShellService.Get();
    return shell ? shell->GetActiveDocument() : nullptr;
}

void ShowItems(HWND dialog, std::initializer_list<int> ids, bool show)
{
    for (int id : ids)
        ShowWindow(GetDlgItem(dialog, id), show ? SW_SHOW : SW_HIDE);
}

bool IsChecked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

int ComboSelection(HWND dialog, int id)
{
    const LRESULT selection = SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0);
    return selection < 0 ? 0 : static_cast<int>(selection);
}

void AddComboText(HWND dialog, int id, const char* text)
{
    SendDlgItemMessageA(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

void InitPrintDialog(HWND dialog, CImageDocument* document)
{
    char channels[16] = "";
    LoadResString(document->GetColorMode() == COLOR_MODE_RGB ? IDS_MODE_RGB
                                                             : IDS_MODE_CMYK,
                  channels, sizeof channels);
    for (const char* c = channels; *c; ++c)
    {
        const char one[2] = {*c, 0};
        AddComboText(dialog, IDC_PRINT_CHANNEL, one);
    }
    for (int i = 0; i < PRINT_LEVEL_COUNT; ++i)
    {
        char text[16] = "";
        LoadResString(IDS_FIRST_PRINT_LEVEL + i, text, sizeof text);
        AddComboText(dialog, IDC_PRINT_LEVEL, text);
    }
    SendDlgItemMessageA(dialog, IDC_PRINT_CHANNEL, CB_SETCURSEL, 0, 0);
    SendDlgItemMessageA(dialog, IDC_PRINT_LEVEL, CB_SETCURSEL, 0, 0);
    ShowItems(dialog,
              {IDC_PRINT_CHANNEL, IDC_PRINT_CHANNEL_LABEL, IDC_PRINT_LEVEL, IDC_PRINT_LEVEL_LABEL},
              false);
    CheckDlgButton(dialog, IDC_PRINT_CENTERED, BST_CHECKED);
    CheckDlgButton(dialog, IDC_PRINT_FIT_TO_PAGE, BST_CHECKED);
    CheckDlgButton(dialog, IDC_PRINT_SEPARATIONS, BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_PRINT_CHANNEL_IN_COLOR, BST_UNCHECKED);
}

void StorePrintOptions(HWND dialog, CPrintSetup* setup)
{
    if (!setup)
        return;
    setup->m_centered = IsChecked(dialog, IDC_PRINT_CENTERED);
    setup->m_separations = IsChecked(dialog, IDC_PRINT_SEPARATIONS);
    setup->m_channelInColor = IsChecked(dialog, IDC_PRINT_CHANNEL_IN_COLOR);
    setup->m_fitToPage = IsChecked(dialog, IDC_PRINT_FIT_TO_PAGE);
    setup->m_separationChannel =
        setup->m_separations ? ComboSelection(dialog, IDC_PRINT_CHANNEL) : 0;
    setup->m_level = setup->m_fitToPage ? 0 : ComboSelection(dialog, IDC_PRINT_LEVEL);
}

// The handles the dialog left in the record replace the kept ones. Kept handles that went into
// the dialog are its to reuse or free; those that did not are freed here.
void KeepSetup(CPrintSetup& setup, const PRINTDLGA& pd, bool handedIn)
{
    if (!handedIn)
        setup.Free();
    setup.m_devMode = pd.hDevMode;
    setup.m_devNames = pd.hDevNames;
}

PRINTDLGA NewPrintRecord(DWORD flags)
{
    PRINTDLGA pd;
    std::memset(&pd, 0, sizeof pd);
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = GetActiveWindow();
    pd.Flags = flags;
    return pd;
}

double ScaleOf(const CPrintTarget& target, double imageResolution)
{
    return target.m_dotsPerInch / (imageResolution > 0 ? imageResolution : 0.001);
}

// Everything the page rendered at its level is given back, also after a failure or a stop.
void CleanUpAfterPage(CComposition* composition, int level)
{
    CObjectLayer* composite = composition->GetCompositeImage();
    const int kiln = composition->IsKilnMode();
    if (kiln)
        for (int i = 0; i < composition->GetObjectCount(); ++i)
            composition->GetObject(i)->DiscardLevelTiles(level);
    CLevelCompositor(composite->GetLevel(level)).ResetTileState(true);
    composite->DiscardLevelTiles(level);
    if (kiln)
        composition->DiscardLevelTiles(level);
    composition->EndRenderPass();
}

} // namespace

void CPrintSetup::Free()
{
    if (m_devMode)
        GlobalFree(m_devMode);
    if (m_devNames)
        GlobalFree(m_devNames);
    m_devMode = nullptr;
    m_devNames = nullptr;
}

void RegisterPrintDialog()
{
    if (g_printDialogRegistered)
        return;
    RegisterDialogTemplate(GetModuleHandleA(nullptr), PRINT_DIALOG_TEMPLATE, &PRINT_TEMPLATE);
    g_printDialogRegistered = true;
}

UINT_PTR CALLBACK PrintDialogHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        const auto* pd = reinterpret_cast<const PRINTDLGA*>(lParam);
        SetWindowLongA(dialog, DWL_USER, pd ? pd->lCustData : 0);
        if (CImageDocument* document = ActiveDocument())
            InitPrintDialog(dialog, document);
        return 1;
    }
    if (message == WM_COMMAND)
    {
        switch (LOWORD(wParam))
        {
        case IDOK:
            StorePrintOptions(dialog,
                              reinterpret_cast<CPrintSetup*>(GetWindowLongA(dialog, DWL_USER)));
            return 0; // the common dialog goes on with OK
        case IDC_PRINT_SEPARATIONS:
            ShowItems(dialog, {IDC_PRINT_CHANNEL, IDC_PRINT_CHANNEL_LABEL},
                      IsChecked(dialog, IDC_PRINT_SEPARATIONS));
            return 1;
        case IDC_PRINT_FIT_TO_PAGE:
            ShowItems(dialog, {IDC_PRINT_LEVEL, IDC_PRINT_LEVEL_LABEL},
                      !IsChecked(dialog, IDC_PRINT_FIT_TO_PAGE));
            return 1;
        default: return 0;
        }
    }
    INT_PTR result = 0;
    return static_cast<UINT_PTR>(HandleDialogCtlColor(wParam, lParam, &result, message));
}

// --- page maths ---

int FitPrintLevel(const CIntPoint* levelSizes, int count, CIntPoint pageSize)
{
    for (int n = 0; n < count; ++n)
        if (levelSizes[n].x <= pageSize.x && levelSizes[n].y <= pageSize.y)
            return n;
    return std::max(0, count - 1);
}

double FitPrintScale(CIntPoint levelSize, double scale, CIntPoint pageSize)
{
    if (levelSize.x > 0 && pageSize.x > 0)
        scale = std::min(scale, static_cast<double>(pageSize.x) / levelSize.x);
    if (levelSize.y > 0 && pageSize.y > 0)
        scale = std::min(scale, static_cast<double>(pageSize.y) / levelSize.y);
    return scale;
}

CIntPoint PrintCenteringOffset(CIntPoint levelSize, double scale, CIntPoint pageSize,
                               int centered)
{
    if (!centered)
        return CIntPoint(0, 0);
    auto axis = [scale](int size, int page)
    {
        // In doubles: a scaled size beyond int only means the picture is wider than the page.
        const double scaled = std::trunc(size * scale);
        if (scaled >= page)
            return 0;
        return (static_cast<int>(scaled) - page) / 2;
    };
    return CIntPoint(axis(levelSize.x, pageSize.x), axis(levelSize.y, pageSize.y));
}

CIntRect PrintLevelRect(const CIntRect& page, CIntPoint offset, double scale,
                        CIntPoint levelSize)
{
    if (!(scale > 0) || page.IsEmpty())
        return CIntRect();
    // A level pixel x lands at x * scale - offset: the page's edges back in level pixels.
    auto inward = [scale](long long edge, long long shift, bool far)
    {
        const double v = static_cast<double>(edge + shift) / scale;
        const double rounded = far ? std::ceil(v) : std::floor(v);
        return static_cast<int>(std::clamp(rounded, -1.0, 2147483647.0));
    };
    const CIntRect r(inward(page.left, offset.x, false), inward(page.top, offset.y, false),
                     inward(page.right, offset.x, true), inward(page.bottom, offset.y, true));
    const CIntRect clipped = CIntRect::Intersect(r, CIntRect(0, 0, levelSize.x, levelSize.y));
    return clipped.IsEmpty() ? CIntRect() : clipped;
}

// --- the page ---

int PrintCompositePage(int printMode, int separationChannel, int level, const CIntRect& page,
                       int fit, int centered, const CPrintTarget& target, double imageResolution,
                       PrintPageEnd* end)
{
    PrintPageEnd localEnd = PrintPageEnd::Printed;
    if (!end)
        end = &localEnd;
    *end = PrintPageEnd::Printed;
    CImageDocument* document = ActiveDocument();
    if (!document || !document->GetComposition() ||
        !document->GetComposition()->GetCompositeImage())
        return 1;
    CComposition* composition = document->GetComposition();
    CObjectLayer* composite = composition->GetCompositeImage();
    const int levelCount = composite->GetLevelCount();
    if (!composition->IsKilnMode())
        level = 0;
    int cancelled = 0;

    if (!composition->BeginRenderPass())
    {
        ReportSystemError();
        *end = PrintPageEnd::Failed;
        return 0;
    }
    const CIntPoint pageSize(page.Width(), page.Height());
    if (composition->IsKilnMode() && fit)
    {
        std::vector<CIntPoint> sizes;
        for (int n = 0; n < levelCount; ++n)
            sizes.push_back(composite->GetLevel(n)->GetPixelSize());
        level = FitPrintLevel(sizes.data(), levelCount, pageSize);
    }
    level = std::clamp(level, 0, levelCount - 1);

    CTiledImage* image = composite->GetLevel(level);
    const CColor fill = composition->GetBackgroundColor();
    const int mode = composition->GetColorMode();
    double scale = ScaleOf(target, imageResolution);
    // Fit To Page puts the whole picture on the page: also in the Direct mode, whose one level
    // would otherwise print only as far as the page reaches.
    if (fit)
        scale = FitPrintScale(image->GetPixelSize(), scale, pageSize);
    const CIntPoint offset =
        PrintCenteringOffset(image->GetPixelSize(), scale, pageSize, centered);
    const CIntRect printed =
        PrintLevelRect(CIntRect::Subtract(page, page.TopLeft()), offset, scale,
                       image->GetPixelSize());

    int result = 1;
    if (!printed.IsEmpty())
    {
        const int left = printed.left / TILE_SIZE;
        const int right = (printed.right - 1) / TILE_SIZE;
        const int top = printed.top / TILE_SIZE;
        const int bottom = (printed.bottom - 1) / TILE_SIZE;
        const long long tiles = static_cast<long long>(right - left + 1) * (bottom - top + 1);
        BeginProgress(IDS_UPDATING_COMPOSITE,
                      static_cast<int>(std::min<long long>(tiles, 0x7fffffff)), 0);
        for (int t = bottom; t >= top && result && !cancelled; --t)
        {
            // About one row of composite tiles stays in memory.
            if (t != bottom)
                image->ReleaseTileRow(t + 1);
            if (!composition->CompositeLevelRowSpan(level, t, left, right, &cancelled, 1) &&
                !cancelled)
            {
                ReportSystemError();
                *end = PrintPageEnd::Failed;
                result = 0;
                break;
            }
            if (cancelled)
                break;
            const CIntRect band = CIntRect::Intersect(
                CIntRect(left * TILE_SIZE, t * TILE_SIZE, (right + 1) * TILE_SIZE,
                         (t + 1) * TILE_SIZE),
                printed);
            if (!DrawToDC(image, printMode, separationChannel, target, band, offset, &fill,
                          mode, composition->GetColorTable(), scale))
            {
                ReportSystemError();
                *end = PrintPageEnd::Failed;
                result = 0;
            }
        }
        EndProgress();
    }
    CleanUpAfterPage(composition, level);
    if (cancelled && result)
    {
        *end = PrintPageEnd::Cancelled;
        result = 0;
    }
    return result;
}

namespace
{

// A job that goes to a file: Print to File, or the printer that always writes PDF files.
bool PrintsToFile(const PRINTDLGA& pd)
{
    if (pd.Flags & PD_PRINTTOFILE)
        return true;
    if (!pd.hDevNames)
        return false;
    const auto* names = static_cast<const DEVNAMES*>(GlobalLock(pd.hDevNames));
    if (!names)
        return false;
    const char* base = reinterpret_cast<const char*>(names);
    const bool file = std::strcmp(base + names->wOutputOffset, "FILE:") == 0 ||
                      std::strcmp(base + names->wDeviceOffset, PDF_PRINTER_NAME) == 0;
    GlobalUnlock(pd.hDevNames);
    return file;
}

// The file a job to a file writes, asked in a Save dialog that starts in the document's folder
// (PATH_BUFFER bytes); false on Cancel.
bool AskPrintFile(const CImageDocument& document, char* path)
{
    CFileDialogRequest request;
    request.m_save = true;
    request.m_title = PRINT_FILE_TITLE;
    request.m_filter = std::string(PRINT_FILE_FILTER, sizeof PRINT_FILE_FILTER);
    request.m_defaultExtension = "pdf";
    if (document.HasFilePath())
        request.m_initialFolder = GetFolderPart(document.GetFilePath().c_str());
    path[0] = '\0';
    return RunFileDialog(request, path, nullptr) != 0;
}

} // namespace

void PrintActiveDocument(CPrintSetup& setup)
{
    CImageDocument* document = ActiveDocument();
    if (!document)
        return;
    RegisterPrintDialog();
    PRINTDLGA pd = NewPrintRecord(PD_ENABLEPRINTTEMPLATE | PD_ENABLEPRINTHOOK | PD_RETURNDC |
                                  PD_NOSELECTION);
    pd.hInstance = GetModuleHandleA(nullptr);
    pd.lpfnPrintHook = PrintDialogHook;
    pd.lpPrintTemplateName = PRINT_DIALOG_TEMPLATE;
    pd.lCustData = reinterpret_cast<LPARAM>(&setup);
    pd.hDevMode = setup.m_devMode;
    pd.hDevNames = setup.m_devNames;
    const BOOL chosen = PrintDlgA(&pd);
    KeepSetup(setup, pd, true);
    if (chosen != TRUE)
    {
        CommDlgExtendedError();
        return;
    }
    HDC dc = pd.hDC;
    if (!dc)
        return;
    const int caps = GetDeviceCaps(dc, RASTERCAPS);
    if (!(caps & RC_BITBLT) || !(caps & RC_STRETCHDIB))
    {
        ShowErrorBox(IDS_NO_DIB_PRINTING);
        DeleteDC(dc);
        return;
    }
    const CIntRect page(0, 0, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES));
    char name[DOCUMENT_TEXT_SIZE] = "";
    document->GetDisplayName(name);
    DOCINFOA info;
    std::memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    info.lpszDocName = name;
    char output[PATH_BUFFER] = "";
    if (PrintsToFile(pd))
    {
        if (!AskPrintFile(*document, output))
        {
            DeleteDC(dc);
            return;
        }
        info.lpszOutput = output;
    }
    if (StartDocA(dc, &info) <= 0)
    {
        DeleteDC(dc);
        return;
    }
    if (StartPage(dc) <= 0)
    {
        EndDoc(dc);
        DeleteDC(dc);
        return;
    }
    CPrintTarget target;
    target.m_dc = dc;
    target.m_dotsPerInch = GetDeviceCaps(dc, LOGPIXELSX);
    CComposition* composition = document->GetComposition();
    double ppi = 0, ppcm = 0;
    NormalizeResolution(composition->GetResolution(), composition->GetResolutionUnit(), &ppi,
                        &ppcm);
    const int printMode = !setup.m_separations ? 0 : setup.m_channelInColor ? 2 : 1;
    PrintPageEnd end = PrintPageEnd::Printed;
    PrintCompositePage(printMode, setup.m_separationChannel, setup.m_level, page,
                       setup.m_fitToPage, setup.m_centered, target, ppi, &end);
    if (end == PrintPageEnd::Failed)
        AbortDoc(dc); // a failed page is never handed on as if it were the picture
    else
    {
        EndPage(dc);
        EndDoc(dc);
    }
    DeleteDC(dc);
}

void PrintSetup(CPrintSetup& setup)
{
    PRINTDLGA pd = NewPrintRecord(PD_PRINTSETUP);
    PrintDlgA(&pd);
    KeepSetup(setup, pd, false);
}

void PrintActiveDocument()
{
    if (g_app)
        PrintActiveDocument(g_app->GetPrintSetup());
}

void PrintSetup()
{
    if (g_app)
        PrintSetup(g_app->GetPrintSetup());
}
