// The print library's view of printers and paper, shared with the print dialogs above it.
#pragma once

#include <string>
#include <vector>

#include <win32.h>

namespace w32
{

struct PaperKind
{
    short m_id;          // DMPAPER_*
    const char* m_name;  // as the paper list shows it
    int m_widthMils;     // thousandths of an inch, portrait
    int m_heightMils;
};
// The paper sizes the printers offer, Letter first.
const std::vector<PaperKind>& PaperKinds();
const PaperKind* FindPaperKind(short id);

// A job's page geometry from a printer's set-up record.
struct PageSetup
{
    short m_paper = DMPAPER_LETTER;
    short m_orientation = DMORIENT_PORTRAIT;
    int m_dpi = 300;
    int m_copies = 1;
    bool m_collate = false;
    int m_widthMils = 8500; // as printed: landscape swaps them
    int m_heightMils = 11000;
};
// Fields the record does not set keep their defaults; odd values are brought into range.
PageSetup PageSetupFromDevMode(const DEVMODEA* devmode);
// A printer's default record: Letter, portrait, 300 dpi, one copy, colour.
void DefaultDevMode(const char* printerName, DEVMODEA* devmode);
// The resolutions a printer offers, highest first.
const std::vector<int>& PrinterResolutions();

// The printer of that name (compared without case), or false.
bool FindPrinter(const char* name, PrinterInfo* out);
PrinterInfo DefaultPrinter();

// A printer DC for the named printer; port "FILE:" sends the job to a file the user names.
HDC CreatePrinterDc(const PrinterInfo& printer, const char* port, const DEVMODEA* devmode);

// Hands a finished PDF to a CUPS queue; the job id, or 0 with the reason.
int SubmitToQueue(const std::string& queue, const std::string& pdfPath, const std::string& title,
                  int copies, std::string* error);

} // namespace w32
