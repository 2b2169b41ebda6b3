// Printers: the CUPS queues through libcups, and "Print to PDF". Paper sizes and the default
// set-up record.
#include "platform/win32/print/printers.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#ifdef W32_HAVE_CUPS
#include <cups/cups.h>
#endif

namespace w32
{

const char* const PDF_PRINTER_NAME = "Print to PDF";

const std::vector<PaperKind>& PaperKinds()
{
    static const std::vector<PaperKind> kinds = {
        {DMPAPER_LETTER, "Letter 8 1/2 x 11 in", 8500, 11000},
        {DMPAPER_LEGAL, "Legal 8 1/2 x 14 in", 8500, 14000},
        {DMPAPER_EXECUTIVE, "Executive 7 1/4 x 10 1/2 in", 7250, 10500},
        {DMPAPER_TABLOID, "Tabloid 11 x 17 in", 11000, 17000},
        {DMPAPER_A3, "A3 297 x 420 mm", 11693, 16535},
        {DMPAPER_A4, "A4 210 x 297 mm", 8268, 11693},
        {DMPAPER_A5, "A5 148 x 210 mm", 5827, 8268},
        {DMPAPER_ENV_10, "Envelope #10 4 1/8 x 9 1/2 in", 4125, 9500},
    };
    return kinds;
}

const PaperKind* FindPaperKind(short id)
{
    for (const PaperKind& k : PaperKinds())
        if (k.m_id == id)
            return &k;
    return nullptr;
}

const std::vector<int>& PrinterResolutions()
{
    static const std::vector<int> dpis = {600, 300, 150, 100, 75};
    return dpis;
}

PageSetup PageSetupFromDevMode(const DEVMODEA* dm)
{
    PageSetup s;
    if (dm && dm->dmSize >= offsetof(DEVMODEA, dmFormName))
    {
        DWORD f = dm->dmFields;
        if ((f & DM_ORIENTATION) && dm->dmOrientation == DMORIENT_LANDSCAPE)
            s.m_orientation = DMORIENT_LANDSCAPE;
        const PaperKind* kind = (f & DM_PAPERSIZE) ? FindPaperKind(dm->dmPaperSize) : nullptr;
        if (kind)
        {
            s.m_paper = kind->m_id;
            s.m_widthMils = kind->m_widthMils;
            s.m_heightMils = kind->m_heightMils;
        }
        // A size of the program's own, in tenths of a millimetre, within sane paper limits.
        if ((f & DM_PAPERWIDTH) && (f & DM_PAPERLENGTH) && dm->dmPaperWidth >= 100 &&
            dm->dmPaperLength >= 100 && (!kind || dm->dmPaperSize == DMPAPER_USER))
        {
            s.m_paper = DMPAPER_USER;
            s.m_widthMils = std::min(dm->dmPaperWidth * 10000 / 254, 20000);
            s.m_heightMils = std::min(dm->dmPaperLength * 10000 / 254, 30000);
        }
        int dpi = 0;
        if ((f & DM_YRESOLUTION) && dm->dmYResolution > 0)
            dpi = dm->dmYResolution;
        if ((f & DM_PRINTQUALITY) && dm->dmPrintQuality > 0)
            dpi = dm->dmPrintQuality;
        else if ((f & DM_PRINTQUALITY) && dm->dmPrintQuality < 0)
            dpi = dm->dmPrintQuality == DMRES_HIGH     ? 600
                  : dm->dmPrintQuality == DMRES_MEDIUM ? 300
                  : dm->dmPrintQuality == DMRES_LOW    ? 150
                                                       : 75;
        if (dpi > 0)
            s.m_dpi = std::clamp(dpi, 72, 600);
        if ((f & DM_COPIES) && dm->dmCopies > 0)
            s.m_copies = std::min<int>(dm->dmCopies, 999);
        if (f & DM_COLLATE)
            s.m_collate = dm->dmCollate == DMCOLLATE_TRUE;
    }
    if (s.m_orientation == DMORIENT_LANDSCAPE)
        std::swap(s.m_widthMils, s.m_heightMils);
    return s;
}

void DefaultDevMode(const char* printerName, DEVMODEA* dm)
{
    std::memset(dm, 0, sizeof(*dm));
    std::strncpy(reinterpret_cast<char*>(dm->dmDeviceName), printerName ? printerName : "",
                 CCHDEVICENAME - 1);
    dm->dmSpecVersion = DM_SPECVERSION;
    dm->dmDriverVersion = 0x0100;
    dm->dmSize = sizeof(DEVMODEA);
    dm->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_PRINTQUALITY | DM_YRESOLUTION |
                   DM_COLOR | DM_TTOPTION | DM_COLLATE | DM_DEFAULTSOURCE;
    dm->dmOrientation = DMORIENT_PORTRAIT;
    dm->dmPaperSize = DMPAPER_LETTER;
    dm->dmScale = 100;
    dm->dmCopies = 1;
    dm->dmDefaultSource = DMBIN_AUTO;
    dm->dmPrintQuality = 300;
    dm->dmYResolution = 300;
    dm->dmColor = DMCOLOR_COLOR;
    dm->dmTTOption = DMTT_BITMAP;
    dm->dmCollate = DMCOLLATE_FALSE;
}

std::vector<PrinterInfo> EnumeratePrinters()
{
    std::vector<PrinterInfo> printers;
    bool haveDefault = false;
#ifdef W32_HAVE_CUPS
    cups_dest_t* dests = nullptr;
    int count = cupsGetDests(&dests);
    for (int i = 0; i < count; ++i)
    {
        if (dests[i].instance)
            continue;
        PrinterInfo p;
        p.m_name = dests[i].name;
        p.m_port = "CUPS:" + p.m_name;
        p.m_isDefault = dests[i].is_default && !haveDefault;
        haveDefault = haveDefault || p.m_isDefault;
        printers.push_back(p);
    }
    cupsFreeDests(count, dests);
#endif
    std::sort(printers.begin(), printers.end(),
              [](const PrinterInfo& a, const PrinterInfo& b) { return a.m_name < b.m_name; });
    PrinterInfo pdf;
    pdf.m_name = PDF_PRINTER_NAME;
    pdf.m_port = "PDF:";
    pdf.m_isPdf = true;
    pdf.m_isDefault = !haveDefault;
    printers.push_back(pdf);
    return printers;
}

namespace
{

bool SameName(const std::string& a, const char* b)
{
    size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

bool FindPrinter(const char* name, PrinterInfo* out)
{
    if (!name || !*name)
        return false;
    for (const PrinterInfo& p : EnumeratePrinters())
        if (SameName(p.m_name, name))
        {
            *out = p;
            return true;
        }
    return false;
}

PrinterInfo DefaultPrinter()
{
    std::vector<PrinterInfo> all = EnumeratePrinters();
    for (const PrinterInfo& p : all)
        if (p.m_isDefault)
            return p;
    return all.back();
}

int SubmitToQueue(const std::string& queue, const std::string& pdfPath, const std::string& title,
                  int copies, std::string* error)
{
#ifdef W32_HAVE_CUPS
    cups_option_t* options = nullptr;
    int count = 0;
    count = cupsAddOption("copies", std::to_string(std::max(1, copies)).c_str(), count, &options);
    count = cupsAddOption("document-format", "application/pdf", count, &options);
    int id = cupsPrintFile(queue.c_str(), pdfPath.c_str(), title.c_str(), count, options);
    cupsFreeOptions(count, options);
    if (id <= 0 && error)
        *error = cupsLastErrorString() ? cupsLastErrorString() : "the queue refused the job";
    return id > 0 ? id : 0;
#else
    (void)queue;
    (void)pdfPath;
    (void)title;
    (void)copies;
    if (error)
        *error = "built without CUPS";
    return 0;
#endif
}

} // namespace w32
