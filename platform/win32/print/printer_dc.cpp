// Printer DCs and their jobs: the page is drawn by GDI on a bitmap of the printable area at the
// printer's resolution; each finished page goes into the job's PDF, which ends as the named file
// or is handed to the CUPS queue.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <unistd.h>

#include "platform/win32/gdi/dc.h"
#include "platform/win32/gdi/device_dc.h"
#include "platform/win32/gdi/engine.h"
#include "platform/win32/print/pdf_writer.h"
#include "platform/win32/print/printers.h"

namespace w32
{

namespace
{

PrintFileQuery& FileQuery()
{
    static PrintFileQuery query;
    return query;
}

std::vector<PrintJobRecord>& JobLog()
{
    static std::vector<PrintJobRecord> log;
    return log;
}

int g_nextJob = 1;

class CPrinterDevice final : public OutputDevice
{
public:
    PrinterInfo m_printer;
    PageSetup m_setup;
    bool m_toFile = false;
    int m_physWidth = 0;
    int m_physHeight = 0;
    int m_offsetX = 0;
    int m_offsetY = 0;
    int m_width = 0;
    int m_height = 0;
    HBITMAP m_page = nullptr;

    // The job.
    bool m_inJob = false;
    bool m_inPage = false;
    int m_jobId = 0;
    std::string m_document;
    std::string m_pdfPath;
    std::string m_queue;
    CPdfWriter m_writer;
    ABORTPROC m_abort = nullptr;

    ~CPrinterDevice() override
    {
        if (m_inJob)
            m_writer.Abandon();
    }

    int DeviceCaps(int index) override
    {
        int dpi = m_setup.m_dpi;
        switch (index)
        {
        case DRIVERVERSION:
            return 0x0400;
        case TECHNOLOGY:
            return DT_RASPRINTER;
        case HORZSIZE:
            return (m_width * 254 + dpi * 5) / (dpi * 10);
        case VERTSIZE:
            return (m_height * 254 + dpi * 5) / (dpi * 10);
        case HORZRES:
            return m_width;
        case VERTRES:
            return m_height;
        case BITSPIXEL:
            return 24;
        case PLANES:
            return 1;
        case NUMBRUSHES:
        case NUMPENS:
        case NUMCOLORS:
            return -1;
        case CURVECAPS:
            return 0xFF;
        case LINECAPS:
            return 0xFE;
        case POLYGONALCAPS:
            return 0xFF;
        case TEXTCAPS:
            return 0x7807;
        case CLIPCAPS:
            return 1;
        case RASTERCAPS:
            return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV |
                   RC_BIGFONT | RC_STRETCHBLT | RC_STRETCHDIB;
        case ASPECTX:
        case ASPECTY:
            return dpi;
        case ASPECTXY:
            return dpi * 1414 / 1000;
        case LOGPIXELSX:
        case LOGPIXELSY:
            return dpi;
        case COLORRES:
            return 24;
        case PHYSICALWIDTH:
            return m_physWidth;
        case PHYSICALHEIGHT:
            return m_physHeight;
        case PHYSICALOFFSETX:
            return m_offsetX;
        case PHYSICALOFFSETY:
            return m_offsetY;
        default:
            return 0;
        }
    }
};

CPrinterDevice* PrinterOf(HDC hdc)
{
    return dynamic_cast<CPrinterDevice*>(DeviceOfDc(hdc));
}

HDC FactoryCreateDc(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODEA* devmode)
{
    PrinterInfo printer;
    if (!FindPrinter(device, &printer) && !FindPrinter(driver, &printer))
        return nullptr;
    return CreatePrinterDc(printer, port, devmode);
}

void FillWhite(CPrinterDevice* p)
{
    if (Surface* s = BitmapSurface(p->m_page))
    {
        std::fill(s->m_pixels.begin(), s->m_pixels.end(), 0xFFFFFFu);
        s->MarkChanged();
    }
}

std::string TempPdfPath()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = tmp && *tmp ? tmp : "/tmp";
    std::string pattern = folder + "/print-job-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    int fd = mkstemp(name.data());
    if (fd < 0)
        return "";
    close(fd);
    return name.data();
}

void EndJob(CPrinterDevice* p)
{
    p->m_inJob = false;
    p->m_inPage = false;
    p->m_abort = nullptr;
}

} // namespace

HDC CreatePrinterDc(const PrinterInfo& printer, const char* port, const DEVMODEA* devmode)
{
    auto device = std::make_unique<CPrinterDevice>();
    device->m_printer = printer;
    device->m_setup = PageSetupFromDevMode(devmode);
    device->m_toFile = port && std::strcmp(port, "FILE:") == 0;
    const PageSetup& s = device->m_setup;
    int dpi = s.m_dpi;
    device->m_physWidth = static_cast<int>((static_cast<long long>(s.m_widthMils) * dpi + 500) / 1000);
    device->m_physHeight = static_cast<int>((static_cast<long long>(s.m_heightMils) * dpi + 500) / 1000);
    // A quarter inch that the printer cannot reach on every side, as on a laser printer.
    device->m_offsetX = dpi / 4;
    device->m_offsetY = dpi / 4;
    device->m_width = std::max(1, device->m_physWidth - 2 * device->m_offsetX);
    device->m_height = std::max(1, device->m_physHeight - 2 * device->m_offsetY);
    HBITMAP page = CreateBitmap(device->m_width, device->m_height, 1, 32, nullptr);
    if (!page)
        return nullptr;
    device->m_page = page;
    CPrinterDevice* live = device.get();
    HDC dc = CreateDeviceDc(page, std::move(device));
    if (dc)
        FillWhite(live);
    return dc;
}

void InstallPrinting()
{
    SetPrinterDcFactory(&FactoryCreateDc);
}

void SetPrintFileQuery(PrintFileQuery query)
{
    FileQuery() = std::move(query);
}

const std::vector<PrintJobRecord>& PrintJobLog()
{
    return JobLog();
}

void ResetPrintJobLog()
{
    JobLog().clear();
}

} // namespace w32

using namespace w32;

int WINAPI StartDocA(HDC hdc, const DOCINFOA* docInfo)
{
    CPrinterDevice* p = PrinterOf(hdc);
    if (!p || p->m_inJob || !docInfo)
        return SP_ERROR;
    p->m_document = docInfo->lpszDocName ? docInfo->lpszDocName : "";
    p->m_queue.clear();
    std::string path;
    if (docInfo->lpszOutput && *docInfo->lpszOutput && std::strcmp(docInfo->lpszOutput, "FILE:"))
        path = docInfo->lpszOutput;
    else if (p->m_printer.m_isPdf || p->m_toFile)
    {
        // The file is the job's only destination: without a query there is nobody to ask.
        if (!FileQuery() || !FileQuery()(hdc, p->m_document.c_str(), path) || path.empty())
        {
            SetLastError(ERROR_CANCELLED);
            return SP_ERROR;
        }
    }
    else
    {
        path = TempPdfPath();
        if (path.empty())
            return SP_ERROR;
        p->m_queue = p->m_printer.m_name;
    }
    if (!p->m_writer.Open(path, p->m_document))
    {
        if (!p->m_queue.empty())
            unlink(path.c_str());
        return SP_ERROR;
    }
    p->m_pdfPath = path;
    p->m_inJob = true;
    p->m_inPage = false;
    p->m_jobId = g_nextJob++;
    return p->m_jobId;
}

int WINAPI StartPage(HDC hdc)
{
    CPrinterDevice* p = PrinterOf(hdc);
    if (!p || !p->m_inJob || p->m_inPage)
        return SP_ERROR;
    FillWhite(p);
    p->m_inPage = true;
    return 1;
}

int WINAPI EndPage(HDC hdc)
{
    CPrinterDevice* p = PrinterOf(hdc);
    if (!p || !p->m_inJob || !p->m_inPage)
        return SP_ERROR;
    p->m_inPage = false;
    if (p->m_abort && !p->m_abort(hdc, 0))
    {
        AbortDoc(hdc);
        return SP_APPABORT;
    }
    Surface* s = BitmapSurface(p->m_page);
    double scale = 72.0 / p->m_setup.m_dpi;
    if (!s || !p->m_writer.AddPage(s->m_pixels.data(), s->m_width, s->m_height, s->m_stride,
                                   p->m_offsetX, p->m_offsetY,
                                   std::max(0, p->m_physWidth - p->m_offsetX - s->m_width),
                                   std::max(0, p->m_physHeight - p->m_offsetY - s->m_height),
                                   p->m_physWidth * scale, p->m_physHeight * scale))
    {
        AbortDoc(hdc);
        return SP_OUTOFDISK;
    }
    return 1;
}

int WINAPI EndDoc(HDC hdc)
{
    CPrinterDevice* p = PrinterOf(hdc);
    if (!p || !p->m_inJob)
        return SP_ERROR;
    if (p->m_inPage)
    {
        int rc = EndPage(hdc);
        if (rc <= 0)
            return rc;
    }
    PrintJobRecord record;
    record.m_document = p->m_document;
    record.m_printer = p->m_printer.m_name;
    record.m_pages = p->m_writer.PageCount();
    record.m_copies = p->m_setup.m_copies;
    record.m_queue = p->m_queue;
    bool ok = p->m_writer.Finish();
    EndJob(p);
    if (!ok)
    {
        if (!p->m_queue.empty())
            unlink(p->m_pdfPath.c_str());
        record.m_error = "the PDF file could not be written";
        JobLog().push_back(record);
        return SP_OUTOFDISK;
    }
    if (!p->m_queue.empty())
    {
        record.m_cupsJobId = SubmitToQueue(p->m_queue, p->m_pdfPath, p->m_document,
                                           p->m_setup.m_copies, &record.m_error);
        record.m_submitted = record.m_cupsJobId > 0;
        unlink(p->m_pdfPath.c_str());
    }
    else
        record.m_pdfPath = p->m_pdfPath;
    JobLog().push_back(record);
    if (!p->m_queue.empty() && !record.m_submitted)
        return SP_ERROR;
    return 1;
}

int WINAPI AbortDoc(HDC hdc)
{
    CPrinterDevice* p = PrinterOf(hdc);
    if (!p || !p->m_inJob)
        return SP_ERROR;
    p->m_writer.Abandon();
    if (!p->m_queue.empty())
        unlink(p->m_pdfPath.c_str());
    EndJob(p);
    return 1;
}

int WINAPI SetAbortProc(HDC hdc, ABORTPROC proc)
{
    CPrinterDevice* p = PrinterOf(hdc);
    if (!p)
        return SP_ERROR;
    p->m_abort = proc;
    return 1;
}

int WINAPI Escape(HDC hdc, int escape, int inSize, LPCSTR in, LPVOID out)
{
    CPrinterDevice* p = PrinterOf(hdc);
    if (!p)
        return DcFromHandle(hdc) ? 0 : SP_ERROR;
    switch (escape)
    {
    case QUERYESCSUPPORT:
    {
        if (!in || inSize < static_cast<int>(sizeof(int)))
            return 0;
        int asked = 0;
        std::memcpy(&asked, in, sizeof(int));
        return asked == QUERYESCSUPPORT || asked == GETPRINTINGOFFSET ||
                       asked == GETPHYSPAGESIZE || asked == NEWFRAME || asked == ABORTDOC
                   ? 1
                   : 0;
    }
    case GETPRINTINGOFFSET:
    case GETPHYSPAGESIZE:
    {
        if (!out)
            return SP_ERROR;
        POINT pt = escape == GETPRINTINGOFFSET ? POINT{p->m_offsetX, p->m_offsetY}
                                               : POINT{p->m_physWidth, p->m_physHeight};
        std::memcpy(out, &pt, sizeof(pt));
        return 1;
    }
    case NEWFRAME:
    {
        int rc = EndPage(hdc);
        if (rc > 0 && p->m_inJob)
            rc = StartPage(hdc);
        return rc;
    }
    case ABORTDOC:
        return AbortDoc(hdc);
    default:
        return 0;
    }
}
