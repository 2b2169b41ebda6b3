// The common dialogs (open and save, print and print set-up, font, colour), printer device
// contexts and print jobs, and WinHelp.
//
// Printers are the system's CUPS queues plus one "Print to PDF" printer that is always there and
// is the default when no queue is. A printer DC draws with the layer's own GDI on a page in
// memory at the printer's resolution; each finished page becomes a page of a PDF file, which is
// either the file the job names (DOCINFO lpszOutput, or a name asked for with the Save dialog) or
// handed to the CUPS queue when the document ends.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win32_types.h"
#include "win32_user.h"
#include "win32_gdi.h"
#include "win32_text.h"
#include "win32_dialogs.h"

// ---------------------------------------------------------------------------------------------
// Notifications

struct NMHDR
{
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
typedef NMHDR* LPNMHDR;

// ---------------------------------------------------------------------------------------------
// Standard control ids of the common dialogs (a program's template uses the same ones)

#define ctlFirst 0x0400
#define psh1 0x0400
#define psh2 0x0401
#define psh3 0x0402
#define psh4 0x0403
#define psh5 0x0404
#define psh6 0x0405
#define psh7 0x0406
#define psh8 0x0407
#define psh9 0x0408
#define psh10 0x0409
#define psh11 0x040a
#define psh12 0x040b
#define psh13 0x040c
#define psh14 0x040d
#define psh15 0x040e
#define pshHelp psh15
#define psh16 0x040f
#define chx1 0x0410
#define chx2 0x0411
#define chx3 0x0412
#define chx4 0x0413
#define chx5 0x0414
#define chx6 0x0415
#define chx7 0x0416
#define chx8 0x0417
#define rad1 0x0420
#define rad2 0x0421
#define rad3 0x0422
#define rad4 0x0423
#define rad5 0x0424
#define rad6 0x0425
#define grp1 0x0430
#define grp2 0x0431
#define grp3 0x0432
#define grp4 0x0433
#define stc1 0x0440
#define stc2 0x0441
#define stc3 0x0442
#define stc4 0x0443
#define stc5 0x0444
#define stc6 0x0445
#define stc7 0x0446
#define stc8 0x0447
#define stc9 0x0448
#define stc10 0x0449
#define stc11 0x044a
#define stc12 0x044b
#define stc13 0x044c
#define stc14 0x044d
#define stc32 0x045f
#define lst1 0x0460
#define lst2 0x0461
#define cmb1 0x0470
#define cmb2 0x0471
#define cmb3 0x0472
#define cmb4 0x0473
#define cmb5 0x0474
#define cmb13 0x047c
#define edt1 0x0480
#define edt2 0x0481
#define edt3 0x0482
#define edt4 0x0483

// Colour dialog controls.
#define COLOR_HUE 703
#define COLOR_SAT 704
#define COLOR_LUM 705
#define COLOR_RED 706
#define COLOR_GREEN 707
#define COLOR_BLUE 708
#define COLOR_CURRENT 709
#define COLOR_RAINBOW 710
#define COLOR_ADD 712
#define COLOR_MIX 719
#define COLOR_BOX1 720
#define COLOR_CUSTOM1 721

// ---------------------------------------------------------------------------------------------
// Errors

#define CDERR_DIALOGFAILURE 0xFFFF
#define CDERR_GENERALCODES 0x0000
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define CDERR_NOTEMPLATE 0x0003
#define CDERR_NOHINSTANCE 0x0004
#define CDERR_LOADSTRFAILURE 0x0005
#define CDERR_FINDRESFAILURE 0x0006
#define CDERR_LOADRESFAILURE 0x0007
#define CDERR_LOCKRESFAILURE 0x0008
#define CDERR_MEMALLOCFAILURE 0x0009
#define CDERR_MEMLOCKFAILURE 0x000A
#define CDERR_NOHOOK 0x000B
#define PDERR_SETUPFAILURE 0x1001
#define PDERR_PARSEFAILURE 0x1002
#define PDERR_RETDEFFAILURE 0x1003
#define PDERR_LOADDRVFAILURE 0x1004
#define PDERR_GETDEVMODEFAIL 0x1005
#define PDERR_INITFAILURE 0x1006
#define PDERR_NODEVICES 0x1007
#define PDERR_NODEFAULTPRN 0x1008
#define PDERR_DNDMMISMATCH 0x1009
#define PDERR_CREATEICFAILURE 0x100A
#define PDERR_PRINTERNOTFOUND 0x100B
#define PDERR_DEFAULTDIFFERENT 0x100C
#define CFERR_NOFONTS 0x2001
#define CFERR_MAXLESSTHANMIN 0x2002
#define FNERR_SUBCLASSFAILURE 0x3001
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003
#define CCERR_CHOOSECOLORCODES 0x5000

// The error of the last common dialog call that failed; 0 after Cancel or success.
DWORD WINAPI CommDlgExtendedError();

// ---------------------------------------------------------------------------------------------
// Open and Save

typedef UINT_PTR(CALLBACK* LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEA
{
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;     // pairs "description\0pattern;pattern\0", ending "\0\0"
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;     // 1-based; written back
    LPSTR lpstrFile;        // in: initial name; out: the full path
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;   // out: the name without its folder
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};
typedef OPENFILENAMEA* LPOPENFILENAMEA;
typedef OPENFILENAMEA OPENFILENAME;
typedef LPOPENFILENAMEA LPOPENFILENAME;

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_ENABLETEMPLATEHANDLE 0x00000080
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_SHAREAWARE 0x00004000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_NOTESTFILECREATE 0x00010000
#define OFN_NONETWORKBUTTON 0x00020000
#define OFN_NOLONGNAMES 0x00040000
#define OFN_EXPLORER 0x00080000
#define OFN_NODEREFERENCELINKS 0x00100000
#define OFN_LONGNAMES 0x00200000

// Explorer-style notifications (WM_NOTIFY to the hook's child dialog) and the messages the hook
// sends to the dialog (its parent).
#define CDN_FIRST (0U - 601U)
#define CDN_INITDONE (CDN_FIRST - 0x0000)
#define CDN_SELCHANGE (CDN_FIRST - 0x0001)
#define CDN_FOLDERCHANGE (CDN_FIRST - 0x0002)
#define CDN_SHAREVIOLATION (CDN_FIRST - 0x0003)
#define CDN_HELP (CDN_FIRST - 0x0004)
#define CDN_FILEOK (CDN_FIRST - 0x0005)
#define CDN_TYPECHANGE (CDN_FIRST - 0x0006)

#define CDM_FIRST (WM_USER + 100)
#define CDM_GETSPEC (CDM_FIRST + 0x0000)
#define CDM_GETFILEPATH (CDM_FIRST + 0x0001)
#define CDM_GETFOLDERPATH (CDM_FIRST + 0x0002)
#define CDM_GETFOLDERIDLIST (CDM_FIRST + 0x0003)
#define CDM_SETCONTROLTEXT (CDM_FIRST + 0x0004)
#define CDM_HIDECONTROL (CDM_FIRST + 0x0005)
#define CDM_SETDEFEXT (CDM_FIRST + 0x0006)

struct OFNOTIFYA
{
    NMHDR hdr;
    LPOPENFILENAMEA lpOFN;
    LPSTR pszFile;
};
typedef OFNOTIFYA* LPOFNOTIFYA;
typedef OFNOTIFYA OFNOTIFY;
typedef LPOFNOTIFYA LPOFNOTIFY;

// Both run the dialog modally over hwndOwner. TRUE with lpstrFile filled; FALSE for Cancel
// (CommDlgExtendedError 0) or a failure (its code). Paths are POSIX paths; '\' typed by the user
// is taken as '/'.
BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA ofn);
BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA ofn);
// The name of a path without its folder, into the buffer; the size needed when it is too small,
// 0 on success, -1 for a bad name.
short WINAPI GetFileTitleA(LPCSTR file, LPSTR title, WORD size);
#define GetOpenFileName GetOpenFileNameA
#define GetSaveFileName GetSaveFileNameA
#define GetFileTitle GetFileTitleA

// ---------------------------------------------------------------------------------------------
// Printer set-up records

#define CCHDEVICENAME 32
#define CCHFORMNAME 32

struct DEVMODEA
{
    BYTE dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    short dmOrientation;
    short dmPaperSize;
    short dmPaperLength; // tenths of a millimetre
    short dmPaperWidth;
    short dmScale;
    short dmCopies;
    short dmDefaultSource;
    short dmPrintQuality; // dots per inch when positive
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
    short dmCollate;
    BYTE dmFormName[CCHFORMNAME];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
};
typedef DEVMODEA* LPDEVMODEA;
typedef DEVMODEA DEVMODE;
typedef LPDEVMODEA LPDEVMODE;

#define DM_SPECVERSION 0x0400
#define DM_ORIENTATION 0x00000001L
#define DM_PAPERSIZE 0x00000002L
#define DM_PAPERLENGTH 0x00000004L
#define DM_PAPERWIDTH 0x00000008L
#define DM_SCALE 0x00000010L
#define DM_COPIES 0x00000100L
#define DM_DEFAULTSOURCE 0x00000200L
#define DM_PRINTQUALITY 0x00000400L
#define DM_COLOR 0x00000800L
#define DM_DUPLEX 0x00001000L
#define DM_YRESOLUTION 0x00002000L
#define DM_TTOPTION 0x00004000L
#define DM_COLLATE 0x00008000L
#define DM_FORMNAME 0x00010000L

#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2
#define DMPAPER_LETTER 1
#define DMPAPER_TABLOID 3
#define DMPAPER_LEGAL 5
#define DMPAPER_EXECUTIVE 7
#define DMPAPER_A3 8
#define DMPAPER_A4 9
#define DMPAPER_A5 11
#define DMPAPER_ENV_10 20
#define DMPAPER_USER 256
#define DMRES_DRAFT (-1)
#define DMRES_LOW (-2)
#define DMRES_MEDIUM (-3)
#define DMRES_HIGH (-4)
#define DMCOLOR_MONOCHROME 1
#define DMCOLOR_COLOR 2
#define DMTT_BITMAP 1
#define DMTT_DOWNLOAD 2
#define DMTT_SUBDEV 3
#define DMTT_DOWNLOAD_OUTLINE 4
#define DMCOLLATE_FALSE 0
#define DMCOLLATE_TRUE 1
#define DMBIN_AUTO 7

// Offsets are in characters from the start of the record; the strings follow it.
struct DEVNAMES
{
    WORD wDriverOffset;
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;
};
typedef DEVNAMES* LPDEVNAMES;
#define DN_DEFAULTPRN 0x0001

// ---------------------------------------------------------------------------------------------
// Print dialog

typedef UINT_PTR(CALLBACK* LPPRINTHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef UINT_PTR(CALLBACK* LPSETUPHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct PRINTDLGA
{
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;  // DEVMODEA in movable memory; made when null, the caller frees it
    HGLOBAL hDevNames; // DEVNAMES in movable memory; made when null, the caller frees it
    HDC hDC;           // out with PD_RETURNDC; the caller deletes it
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
    HINSTANCE hInstance;
    LPARAM lCustData;
    LPPRINTHOOKPROC lpfnPrintHook;
    LPSETUPHOOKPROC lpfnSetupHook;
    LPCSTR lpPrintTemplateName;
    LPCSTR lpSetupTemplateName;
    HGLOBAL hPrintTemplate;
    HGLOBAL hSetupTemplate;
};
typedef PRINTDLGA* LPPRINTDLGA;
typedef PRINTDLGA PRINTDLG;
typedef LPPRINTDLGA LPPRINTDLG;

#define PD_ALLPAGES 0x00000000
#define PD_SELECTION 0x00000001
#define PD_PAGENUMS 0x00000002
#define PD_NOSELECTION 0x00000004
#define PD_NOPAGENUMS 0x00000008
#define PD_COLLATE 0x00000010
#define PD_PRINTTOFILE 0x00000020
#define PD_PRINTSETUP 0x00000040
#define PD_NOWARNING 0x00000080
#define PD_RETURNDC 0x00000100
#define PD_RETURNIC 0x00000200
#define PD_RETURNDEFAULT 0x00000400
#define PD_SHOWHELP 0x00000800
#define PD_ENABLEPRINTHOOK 0x00001000
#define PD_ENABLESETUPHOOK 0x00002000
#define PD_ENABLEPRINTTEMPLATE 0x00004000
#define PD_ENABLESETUPTEMPLATE 0x00008000
#define PD_ENABLEPRINTTEMPLATEHANDLE 0x00010000
#define PD_ENABLESETUPTEMPLATEHANDLE 0x00020000
#define PD_USEDEVMODECOPIES 0x00040000
#define PD_USEDEVMODECOPIESANDCOLLATE 0x00040000
#define PD_DISABLEPRINTTOFILE 0x00080000
#define PD_HIDEPRINTTOFILE 0x00100000
#define PD_NONETWORKBUTTON 0x00200000

// The print dialog, or with PD_PRINTSETUP the print set-up dialog, or with PD_RETURNDEFAULT no
// dialog and the default printer's records. A program template (PD_ENABLEPRINTTEMPLATE) is
// built in place of ours; whichever standard control ids it holds work as in ours, and the hook
// sees every message first (a nonzero answer means it handled it).
BOOL WINAPI PrintDlgA(LPPRINTDLGA pd);
#define PrintDlg PrintDlgA

// ---------------------------------------------------------------------------------------------
// Font dialog

typedef UINT_PTR(CALLBACK* LPCFHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct CHOOSEFONTA
{
    DWORD lStructSize;
    HWND hwndOwner;
    HDC hDC; // the printer DC for CF_PRINTERFONTS / CF_BOTH
    LPLOGFONTA lpLogFont;
    INT iPointSize; // tenths of a point, out
    DWORD Flags;
    COLORREF rgbColors; // with CF_EFFECTS
    LPARAM lCustData;
    LPCFHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
    HINSTANCE hInstance;
    LPSTR lpszStyle;
    WORD nFontType;
    WORD ___MISSING_ALIGNMENT__;
    INT nSizeMin;
    INT nSizeMax;
};
typedef CHOOSEFONTA* LPCHOOSEFONTA;
typedef CHOOSEFONTA CHOOSEFONT;
typedef LPCHOOSEFONTA LPCHOOSEFONT;

#define CF_SCREENFONTS 0x00000001
#define CF_PRINTERFONTS 0x00000002
#define CF_BOTH (CF_SCREENFONTS | CF_PRINTERFONTS)
#define CF_SHOWHELP 0x00000004
#define CF_ENABLEHOOK 0x00000008
#define CF_ENABLETEMPLATE 0x00000010
#define CF_ENABLETEMPLATEHANDLE 0x00000020
#define CF_INITTOLOGFONTSTRUCT 0x00000040
#define CF_USESTYLE 0x00000080
#define CF_EFFECTS 0x00000100
#define CF_APPLY 0x00000200
#define CF_ANSIONLY 0x00000400
#define CF_SCRIPTSONLY CF_ANSIONLY
#define CF_NOVECTORFONTS 0x00000800
#define CF_NOSIMULATIONS 0x00001000
#define CF_LIMITSIZE 0x00002000
#define CF_FIXEDPITCHONLY 0x00004000
#define CF_WYSIWYG 0x00008000
#define CF_FORCEFONTEXIST 0x00010000
#define CF_SCALABLEONLY 0x00020000
#define CF_TTONLY 0x00040000
#define CF_NOFACESEL 0x00080000
#define CF_NOSTYLESEL 0x00100000
#define CF_NOSIZESEL 0x00200000

#define BOLD_FONTTYPE 0x0100
#define ITALIC_FONTTYPE 0x0200
#define REGULAR_FONTTYPE 0x0400
#define SCREEN_FONTTYPE 0x2000
#define PRINTER_FONTTYPE 0x4000
#define SIMULATED_FONTTYPE 0x8000

BOOL WINAPI ChooseFontA(LPCHOOSEFONTA cf);
#define ChooseFont ChooseFontA

// ---------------------------------------------------------------------------------------------
// Colour dialog

typedef UINT_PTR(CALLBACK* LPCCHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct CHOOSECOLORA
{
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;
    COLORREF* lpCustColors; // 16 entries, in and (after OK) out
    DWORD Flags;
    LPARAM lCustData;
    LPCCHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};
typedef CHOOSECOLORA* LPCHOOSECOLORA;
typedef CHOOSECOLORA CHOOSECOLOR;
typedef LPCHOOSECOLORA LPCHOOSECOLOR;

#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CC_PREVENTFULLOPEN 0x00000004
#define CC_SHOWHELP 0x00000008
#define CC_ENABLEHOOK 0x00000010
#define CC_ENABLETEMPLATE 0x00000020
#define CC_ENABLETEMPLATEHANDLE 0x00000040
#define CC_SOLIDCOLOR 0x00000080
#define CC_ANYCOLOR 0x00000100

BOOL WINAPI ChooseColorA(LPCHOOSECOLORA cc);
#define ChooseColor ChooseColorA

// ---------------------------------------------------------------------------------------------
// Print jobs on printer DCs

#ifndef ERROR_CANCELLED
#define ERROR_CANCELLED 1223
#endif

#define SP_NOTREPORTED 0x4000
#define SP_ERROR (-1)
#define SP_APPABORT (-2)
#define SP_USERABORT (-3)
#define SP_OUTOFDISK (-4)
#define SP_OUTOFMEMORY (-5)

// Escapes
#define NEWFRAME 1
#define ABORTDOC 2
#define NEXTBAND 3
#define QUERYESCSUPPORT 8
#define GETPHYSPAGESIZE 12
#define GETPRINTINGOFFSET 13


typedef BOOL(CALLBACK* ABORTPROC)(HDC, int);

struct DOCINFOA
{
    int cbSize;
    LPCSTR lpszDocName;
    LPCSTR lpszOutput; // a file to write the PDF to, in place of the printer's own destination
    LPCSTR lpszDatatype;
    DWORD fwType;
};
typedef DOCINFOA* LPDOCINFOA;
typedef DOCINFOA DOCINFO;
typedef LPDOCINFOA LPDOCINFO;

// The job's number (> 0), or SP_ERROR: not a printer DC, a job already open, no output file
// (the user cancelled the file name), or the file could not be made.
int WINAPI StartDocA(HDC hdc, const DOCINFOA* docInfo);
// StartPage clears the page to white. EndPage keeps the page (the abort procedure is asked
// first); EndDoc finishes the file (renamed into place) and hands it to the queue; AbortDoc
// throws the job away and leaves no file.
int WINAPI StartPage(HDC hdc);
int WINAPI EndPage(HDC hdc);
int WINAPI EndDoc(HDC hdc);
int WINAPI AbortDoc(HDC hdc);
int WINAPI SetAbortProc(HDC hdc, ABORTPROC proc);
// GETPRINTINGOFFSET and GETPHYSPAGESIZE write a POINT in device units; QUERYESCSUPPORT answers
// whether an escape (an int at in) is known; NEWFRAME ends a page; ABORTDOC aborts the job.
// 0 for an unknown escape, a negative value for a failure.
int WINAPI Escape(HDC hdc, int escape, int inSize, LPCSTR in, LPVOID out);
#define StartDoc StartDocA

// ---------------------------------------------------------------------------------------------
// Help

#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_CONTENTS 0x0003
#define HELP_HELPONHELP 0x0004
#define HELP_SETINDEX 0x0005
#define HELP_SETCONTENTS 0x0005
#define HELP_CONTEXTPOPUP 0x0008
#define HELP_FORCEFILE 0x0009
#define HELP_KEY 0x0101
#define HELP_COMMAND 0x0102
#define HELP_PARTIALKEY 0x0105
#define HELP_MULTIKEY 0x0201
#define HELP_SETWINPOS 0x0203
#define HELP_FINDER 0x000b

// A relative help file is looked for beside the program. A missing file gets the message box
// Windows shows (Yes lets the user look for it with the Open dialog); HELP_QUIT does nothing.
// TRUE when the file was found and handed to the help viewer.
BOOL WINAPI WinHelpA(HWND hwnd, LPCSTR helpFile, UINT command, ULONG_PTR data);
#define WinHelp WinHelpA

namespace w32
{

// ---------------------------------------------------------------------------------------------
// Printers

struct PrinterInfo
{
    std::string m_name;   // "Print to PDF", or the CUPS queue's name
    std::string m_port;   // "PDF:" or "CUPS:<queue>"
    bool m_isPdf = false;
    bool m_isDefault = false;
};
// The printers: the CUPS queues (when libcups finds any) and "Print to PDF", the default being
// CUPS's default queue, else "Print to PDF". Asked afresh each call.
std::vector<PrinterInfo> EnumeratePrinters();
// The name of the printer that is always there.
extern const char* const PDF_PRINTER_NAME;

// Makes CreateDCA answer printer names. The common dialogs install it themselves; programs call
// it at start-up so that a printer DC can be made before any dialog opened. Calling it again
// does nothing.
void InstallPrinting();
// Installs the common dialogs' services beneath them (printing, and the Save dialog that asks
// for a PDF printer's output file). Programs call it at start-up; every common dialog calls it.
void InstallCommonDialogs();

// Asked by StartDocA when a job on a printer that writes a file has no output file; fills the
// path and returns true, or false for Cancel. Installed by InstallCommonDialogs.
using PrintFileQuery = std::function<bool(HDC hdc, const char* documentName, std::string& path)>;
void SetPrintFileQuery(PrintFileQuery query);

// What the last finished job did (tests): the PDF written, the queue it went to (empty for a
// file), the pages, and the result the queue gave.
struct PrintJobRecord
{
    std::string m_document;
    std::string m_printer;
    std::string m_pdfPath;
    std::string m_queue;
    int m_pages = 0;
    int m_copies = 1;
    bool m_submitted = false; // handed to CUPS
    int m_cupsJobId = 0;
    std::string m_error;
};
const std::vector<PrintJobRecord>& PrintJobLog();
void ResetPrintJobLog();

// ---------------------------------------------------------------------------------------------
// Harness helpers over the common dialogs (they open as ordinary modal dialogs, so the dialog
// hook and scripts of win32_harness.h see them; these fill and answer them)

enum class CommonDialogKind
{
    NotCommon,
    Open,
    Save,
    Print,
    PrintSetup,
    Font,
    Color
};
// Which common dialog a window is (the dialog itself, not a hook's child dialog).
CommonDialogKind HarnessCommonDialogKind(HWND dialog);
// File dialogs: types the name into the file name box and queues a press of OK.
void HarnessFileDialogChoose(HWND dialog, const char* name);
// File dialogs: selects filter `index` (1-based) as the user would.
void HarnessFileDialogPickFilter(HWND dialog, int index);
// File dialogs: the entries of the list as shown ("name" for files, "name/" for folders).
std::vector<std::string> HarnessFileDialogEntries(HWND dialog);
// File dialogs: selects a list entry by its shown text as a click would (CDN_SELCHANGE follows);
// false when there is none.
bool HarnessFileDialogSelect(HWND dialog, const char* entry);
// Print and print set-up dialogs: selects a printer by name; false when the dialog has no
// printer list or no such printer.
bool HarnessPrintDialogChoosePrinter(HWND dialog, const char* printer);
// Queues a press of OK or Cancel of any dialog.
void HarnessPressOk(HWND dialog);
void HarnessPressCancel(HWND dialog);

// WinHelpA calls, in order.
struct HarnessHelpCall
{
    std::string m_file;
    UINT m_command = 0;
    ULONG_PTR m_data = 0;
    bool m_found = false;
};
const std::vector<HarnessHelpCall>& HarnessHelpLog();
void HarnessResetHelpLog();

} // namespace w32
