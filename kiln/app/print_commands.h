// File > Print and File > Print Setup: the print dialog with the program's own template and
// its hook, the printer's capability check, and the page renderer that composites the active
// document tile row by tile row and stretches each row into the printer's device context.
#pragma once

#include <win32.h>
#include <win32_commdlg.h>

#include "kiln/foundation/int_geometry.h"
#include "kiln/ui/level_display.h"

// The print options and the printer set-up of one run. The options are written only when the
// print dialog is confirmed, kept until the program ends and never saved. The application owns
// the one File > Print uses.
class CPrintSetup
{
public:
    CPrintSetup() = default;
    ~CPrintSetup() { Free(); }
    CPrintSetup(const CPrintSetup&) = delete;
    CPrintSetup& operator=(const CPrintSetup&) = delete;

    // Frees the printer set-up; the options stay.
    void Free();

    int m_centered = 0;
    int m_separations = 0;
    int m_channelInColor = 0;
    int m_fitToPage = 0;
    int m_separationChannel = 0; // 0 when separations are off
    int m_level = 0;             // 0 when fit to page is on
    // The printer set-up the common dialogs handed back (null: the default printer). They
    // belong to this object.
    HGLOBAL m_devMode = nullptr;
    HGLOBAL m_devNames = nullptr;
};

// The dialog template's name and the ids of the controls it adds to the standard ones.
extern const char* const PRINT_DIALOG_TEMPLATE;
constexpr int IDC_PRINT_CENTERED = 1042;
constexpr int IDC_PRINT_SEPARATIONS = 1043;
constexpr int IDC_PRINT_CHANNEL_IN_COLOR = 1044;
constexpr int IDC_PRINT_FIT_TO_PAGE = 1045;
constexpr int IDC_PRINT_CHANNEL = 1137;
constexpr int IDC_PRINT_CHANNEL_LABEL = 1094;
constexpr int IDC_PRINT_LEVEL = 1138;
constexpr int IDC_PRINT_LEVEL_LABEL = 1095;
// Registers the template with the program's module; later calls do nothing.
void RegisterPrintDialog();

// The print dialog's hook; the dialog record's lCustData is the CPrintSetup the confirmed
// options go to (null: they go nowhere).
UINT_PTR CALLBACK PrintDialogHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// File > Print: the dialog, the check of the printer, one page in one document. A page that
// fails is reported and its document aborted; a page the user stops is printed as far as it
// got.
void PrintActiveDocument(CPrintSetup& setup);
// File > Print Setup on the default printer; what it hands back is kept for the next Print.
void PrintSetup(CPrintSetup& setup);
// Both on the application's print set-up; nothing without an application.
void PrintActiveDocument();
void PrintSetup();

// How a page ended.
enum class PrintPageEnd
{
    Printed,
    Cancelled, // the user stopped it; the rows drawn stay on the page
    Failed,    // already reported
};

// Renders the active document's composite on the page started in the target. printMode is
// DrawToDC's type (0 composite, 1 one channel as grey, 2 that channel in its colour); level is
// the level to print unless fit chooses it (fit also shrinks the scale to the page); page in
// printer pixels; imageResolution in pixels per inch. 1, or 0 on a failure or a stop; *end (may
// be null) tells them apart.
int PrintCompositePage(int printMode, int separationChannel, int level, const CIntRect& page,
                       int fit, int centered, const CPrintTarget& target, double imageResolution,
                       PrintPageEnd* end = nullptr);

// --- page maths ---

// Kiln mode with fit: the first level whose pixel size fits inside the page, else the last.
// levelSizes holds the sizes of levels 0 .. count - 1.
int FitPrintLevel(const CIntPoint* levelSizes, int count, CIntPoint pageSize);
// With fit, in either work mode: the scale lowered so that the level scaled by it lies inside the
// page; a level that fits at the scale keeps it, and nothing is enlarged.
double FitPrintScale(CIntPoint levelSize, double scale, CIntPoint pageSize);
// The offset subtracted from scaled level positions: with centring, half the amount by which
// the scaled picture is smaller than the page (negative), and 0 on an axis where it is not.
CIntPoint PrintCenteringOffset(CIntPoint levelSize, double scale, CIntPoint pageSize,
                               int centered);
// The part of the level whose pixels land on the page: the page moved by the offset, divided
// by the scale, rounded outwards and clipped to the level.
CIntRect PrintLevelRect(const CIntRect& page, CIntPoint offset, double scale,
                        CIntPoint levelSize);
