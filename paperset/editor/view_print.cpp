// The view's printer and the print path of its drawing: the page printed at the printer's
// resolution and 100%, shifted by the printer's unprintable margin and the stored alignment.
#include "paperset_view.h"

#include "paperset/dialogs/print_align_dialog.h"
#include "paperset/editor/editor_profile.h"
#include "paperset/editor/paperset_app.h"
#include "paperset/model/business_card_project.h"
#include "paperset/model/draw_context.h"
#include "paperset/model/paper_style.h"
#include "paperset/resources/resource_ids.h"
#include "paperset/resources/string_table.h"

#include <cmath>
#include <cstdlib>

namespace
{

// The escape that asks a printer DC where its printable area starts.
constexpr int ESCAPE_GETPRINTINGOFFSET = 13;

double ReadAlignOffset(const char* key)
{
    CString text = ReadProfileString("PrintAlign", key, "0.0");
    double value = std::atof(text);
    // "nan" or "inf" typed into the profile would never compare against the dialog's limits
    // and would be printed as no shift at all: like any other non-number they read as 0.
    return std::isfinite(value) ? value : 0.0;
}

CString FormatAlignOffset(double value)
{
    CString text;
    text.Format("% 6.6f", value);
    return text;
}

// The dialog's Test Print button prints through the view.
class CViewTestPrint : public IPrintAlignHost
{
public:
    explicit CViewTestPrint(CPapersetView* view) : m_view(view) {}
    void TestPrint(BOOL preview) override { m_view->TestPrint(preview); }

private:
    CPapersetView* m_view;
};

} // namespace

void CPapersetView::DeletePrintDialog()
{
    delete m_pPrintDialog;
    m_pPrintDialog = nullptr;
}

void CPapersetView::PreparePrinter()
{
    if (m_printer.m_pDC)
    {
        m_printer.m_pDC->DeleteDC();
        delete m_printer.m_pDC;
        m_printer.m_pDC = nullptr;
    }
    DeletePrintDialog();
    m_pPrintDialog = new CPrintDialog(FALSE, 0, NULL);
    CWinApp* app = AfxGetApp();
    if (!app->GetPrinterDeviceDefaults(&m_pPrintDialog->m_pd))
    {
        AfxMessageBox(PapersetString(IDS_NO_PRINTER).c_str(), MB_ICONEXCLAMATION);
        // The program cannot go on without a printer: its loop ends at the next message.
        ::PostQuitMessage(1);
        return;
    }
    CDC* printer = new CDC;
    if (!app->CreatePrinterDC(*printer))
    {
        delete printer;
        return;
    }
    m_printer.m_pDC = printer;
    m_printer.m_xPerInch = printer->GetDeviceCaps(LOGPIXELSX);
    m_printer.m_yPerInch = printer->GetDeviceCaps(LOGPIXELSY);

    CClientDC screen(this);
    m_screen.m_xPerInch = screen.GetDeviceCaps(LOGPIXELSX);
    m_screen.m_yPerInch = screen.GetDeviceCaps(LOGPIXELSY);
}

void CPapersetView::ReinitPrinter()
{
    PreparePrinter();
    RedrawRect(FALSE, CRect(0, 0, 0, 0));
}

BOOL CPapersetView::OnPreparePrinting(CPrintInfo* pInfo)
{
    ClearSelection();
    return DoPreparePrinting(pInfo);
}

void CPapersetView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView)
{
    CScrollView::OnEndPrintPreview(pDC, pInfo, point, pView);
    if (m_testPreview)
    {
        m_testPreview = FALSE;
        WriteProfileInt("PrintAlign", "TestPrint", 0);
    }
}

void CPapersetView::DrawPrint(CDC* dc)
{
    CProject* page = GetCurrentProjectPage();
    if (!page)
        return;
    CDeviceRecord saved = m_current;
    double zoom = m_reduction;

    POINT offset = {0, 0};
    if (dc->Escape(ESCAPE_GETPRINTINGOFFSET, 0, NULL, &offset) <= 0)
    {
        offset.x = dc->GetDeviceCaps(PHYSICALOFFSETX);
        offset.y = dc->GetDeviceCaps(PHYSICALOFFSETY);
    }
    CDrawContext context(dc, FALSE);

    // The DC's own resolution: the printer chosen in the print dialog need not be the
    // application's default one that m_printer was made from.
    m_current.m_xPerInch = dc->GetDeviceCaps(LOGPIXELSX);
    m_current.m_yPerInch = dc->GetDeviceCaps(LOGPIXELSY);
    ApplyReduction(1.0);
    double perInch = m_current.m_yPerInch > 0 ? double(m_current.m_yPerInch) : 1.0;
    CDoublePoint printable(offset.x / perInch, offset.y / perInch);

    CardGrid grid;
    CPaperStyle* style = page->GetPaperStyle();
    if (page->IsKindOf(RUNTIME_CLASS(CBusinessCardProject)) && style)
    {
        grid.rows = style->RowCol.y;
        grid.columns = style->RowCol.x;
        grid.horizontalSpacing = style->Spaces.x;
        grid.verticalSpacing = style->Spaces.y;
    }
    CProject* copy = page->CreatePrintProject(grid);
    if (copy)
    {
        SetPrinterPaperSize(copy->GetPrinterPaperSize());
        SetPrinterOrientation(copy->GetPrinterOrientation());
        copy->SetScale(CDoublePoint(m_current.m_xPerInch, m_current.m_yPerInch));
        CPaperStyle* copyStyle = copy->GetPaperStyle();
        if (CDrawable* picture = copy->GetAttached())
        {
            if (copyStyle && copyStyle->Printable)
                picture->OffsetBy(CDoublePoint(-printable.x, -printable.y));
        }
        double alignX = ReadAlignOffset("OffsetX");
        double alignY = ReadAlignOffset("OffsetY");
        copy->OffsetBy(CDoublePoint(alignX - printable.x, alignY - printable.y));
        copy->UpdateOutput();
        context.m_screen = ReadProfileInt("PrintAlign", "TestPrint", 0) != 0;
        if (ReadProfileInt("Debug", "VekTemplates", 0))
            context.m_screen = TRUE;
        copy->Print(&context);
    }

    m_current = saved;
    ApplyReduction(zoom);
    delete copy;
}

void CPapersetView::TestPrint(BOOL preview)
{
    WriteProfileInt("PrintAlign", "TestPrint", 1);
    if (preview)
    {
        CView::OnFilePrintPreview();
        // The preview draws its pages after this returns, so the marks stay on until it closes.
        if (GetDlgCtrlID() == AFX_IDW_PANE_SAVE)
        {
            m_testPreview = TRUE;
            return;
        }
    }
    else
        CView::OnFilePrint();
    WriteProfileInt("PrintAlign", "TestPrint", 0);
}

void CPapersetView::OnFilePrintAlign()
{
    CViewTestPrint host(this);
    CPrintAlignDlg dialog(NULL, &host);
    dialog.m_pad.m_offset = CDoublePoint(ReadAlignOffset("OffsetX"), ReadAlignOffset("OffsetY"));
    if (dialog.DoModal() != IDOK)
        return;
    WriteProfileString("PrintAlign", "OffsetX", FormatAlignOffset(dialog.m_pad.m_offset.x));
    WriteProfileString("PrintAlign", "OffsetY", FormatAlignOffset(dialog.m_pad.m_offset.y));
}
