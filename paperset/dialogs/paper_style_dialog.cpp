#include "paper_style_dialog.h"

#include "paperset/dialogs/file_dialogs.h"
#include "paperset/model/business_card_project.h"
#include "paperset/model/filename.h"
#include "paperset/model/model_host.h"
#include "paperset/model/paper_style.h"
#include "paperset/resources/resource_ids.h"

#include <cstdio>
#include <cstdlib>

namespace
{

const char* const BROWSE_FILTER =
    "All Files (*.*)|*.*|Windows Metafile (*.wmf)|*.wmf|Windows Bitmap (*.bmp)|*.bmp|"
    "GEM Image (*.img)|*.img|GIF (*.gif)|*.gif|JPEG (*.jpg)|*.jpg;*.jff;*.jtf|"
    "Macintosh PICTURE (*.pct)|*.pct|MacPaint (*.mac)|*.mac|Microsoft Paint (*.msp)|*.msp|"
    "PCX (*.pcx)|*.pcx|PostScript Raster (*.eps)|*.eps|SUN Raster (*.ras)|*.ras|"
    "TGA (*.tga)|*.tga|TIF (*.tif)|*.tif||";

// The edit boxes of one rectangle, left, top, right, bottom.
struct RectBoxes
{
    int left, top, right, bottom;
};

const RectBoxes g_ps1Boxes = {IDC_STYLE_PS1_LEFT, IDC_STYLE_PS1_TOP, IDC_STYLE_PS1_RIGHT,
                              IDC_STYLE_PS1_BOTTOM};
const RectBoxes g_ps2Boxes = {IDC_STYLE_PS2_LEFT, IDC_STYLE_PS2_TOP, IDC_STYLE_PS2_RIGHT,
                              IDC_STYLE_PS2_BOTTOM};
const RectBoxes g_ps3Boxes = {IDC_STYLE_PS3_LEFT, IDC_STYLE_PS3_TOP, IDC_STYLE_PS3_RIGHT,
                              IDC_STYLE_PS3_BOTTOM};
const RectBoxes g_mg1Boxes = {IDC_STYLE_MG1_LEFT, IDC_STYLE_MG1_TOP, IDC_STYLE_MG1_RIGHT,
                              IDC_STYLE_MG1_BOTTOM};
const RectBoxes g_mg2Boxes = {IDC_STYLE_MG2_LEFT, IDC_STYLE_MG2_TOP, IDC_STYLE_MG2_RIGHT,
                              IDC_STYLE_MG2_BOTTOM};
const RectBoxes g_mg3Boxes = {IDC_STYLE_MG3_LEFT, IDC_STYLE_MG3_TOP, IDC_STYLE_MG3_RIGHT,
                              IDC_STYLE_MG3_BOTTOM};
const RectBoxes g_bsBoxes = {IDC_STYLE_BS_LEFT, IDC_STYLE_BS_TOP, IDC_STYLE_BS_RIGHT,
                             IDC_STYLE_BS_BOTTOM};

void RectToValues(const CDoubleRect& r, double* values)
{
    values[0] = r.left;
    values[1] = r.top;
    values[2] = r.right;
    values[3] = r.bottom;
}

CDoubleRect ValuesToRect(const double* values)
{
    return CDoubleRect(values[0], values[1], values[2], values[3]);
}

// A number box. The framework's own text of a double may round a value that came from the
// page (a dragged margin); the box shows as many digits as reading it back needs, so that OK
// without a change stores exactly what was there.
void ExchangeNumber(CDataExchange* pDX, int id, double& value)
{
    if (pDX->m_bSaveAndValidate)
    {
        DDX_Text(pDX, id, value);
        return;
    }
    char text[64] = "";
    for (int digits = 15; digits <= 17; ++digits)
    {
        std::snprintf(text, sizeof(text), "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value)
            break;
    }
    ::SetWindowTextA(pDX->PrepareEditCtrl(id), text);
}

void ExchangeRect(CDataExchange* pDX, const RectBoxes& boxes, double* values)
{
    ExchangeNumber(pDX, boxes.left, values[0]);
    ExchangeNumber(pDX, boxes.top, values[1]);
    ExchangeNumber(pDX, boxes.right, values[2]);
    ExchangeNumber(pDX, boxes.bottom, values[3]);
}

} // namespace

BEGIN_MESSAGE_MAP(CEditPaperStyleDlg, CDialog)
ON_BN_CLICKED(IDC_STYLE_BROWSE, OnBrowse)
ON_BN_CLICKED(IDC_STYLE_RESET, OnReset)
ON_CBN_SELCHANGE(IDC_STYLE_PROJECT_TYPE, OnSelchangeProjectType)
ON_BN_CLICKED(IDC_STYLE_SET_COLS, OnSetCols)
END_MESSAGE_MAP()

CEditPaperStyleDlg::CEditPaperStyleDlg(const CRuntimeClass* projectClass, CPaperStyle* style,
                                       CWnd* pParent)
    : CDialog(IDD_EDIT_PAPER_STYLE, pParent), m_projectClass(projectClass), m_style(style),
      m_fromView(FALSE), m_kindReady(FALSE), m_ps1(), m_ps2(), m_ps3(), m_bs(), m_mg1(), m_mg2(),
      m_mg3(), m_spaceX(0), m_spaceY(0), m_cols(0), m_rows(0), m_original(nullptr)
{
}

CEditPaperStyleDlg::~CEditPaperStyleDlg()
{
    delete m_original;
}

void CEditPaperStyleDlg::StyleToMembers()
{
    RectToValues(m_style->ps1, m_ps1);
    RectToValues(m_style->ps2, m_ps2);
    RectToValues(m_style->ps3, m_ps3);
    RectToValues(m_style->bs, m_bs);
    RectToValues(m_style->mg1, m_mg1);
    RectToValues(m_style->mg2, m_mg2);
    RectToValues(m_style->mg3, m_mg3);
    m_spaceX = m_style->Spaces.x;
    m_spaceY = m_style->Spaces.y;
    m_cols = m_style->RowCol.x;
    m_rows = m_style->RowCol.y;
}

void CEditPaperStyleDlg::MembersToStyle()
{
    m_style->ps1 = ValuesToRect(m_ps1);
    m_style->ps2 = ValuesToRect(m_ps2);
    m_style->ps3 = ValuesToRect(m_ps3);
    m_style->bs = ValuesToRect(m_bs);
    m_style->mg1 = ValuesToRect(m_mg1);
    m_style->mg2 = ValuesToRect(m_mg2);
    m_style->mg3 = ValuesToRect(m_mg3);
    m_style->Spaces = CDoublePoint(m_spaceX, m_spaceY);
    m_style->RowCol = CPoint(m_cols, m_rows);
}

void CEditPaperStyleDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Every exchange starts from the style, so that a button that changed it shows the change.
    StyleToMembers();
    // The numbers come first: a box the framework refuses leaves the style untouched.
    ExchangeRect(pDX, g_ps1Boxes, m_ps1);
    ExchangeRect(pDX, g_ps2Boxes, m_ps2);
    ExchangeRect(pDX, g_ps3Boxes, m_ps3);
    ExchangeRect(pDX, g_mg1Boxes, m_mg1);
    ExchangeRect(pDX, g_mg2Boxes, m_mg2);
    ExchangeRect(pDX, g_mg3Boxes, m_mg3);
    ExchangeRect(pDX, g_bsBoxes, m_bs);
    // The print sheet lays out at least one card and at most its limit across and down; a
    // grid outside that would be stored but printed otherwise.
    DDX_Text(pDX, IDC_STYLE_COLS, m_cols);
    DDV_MinMaxInt(pDX, m_cols, 1, CARD_GRID_LIMIT);
    DDX_Text(pDX, IDC_STYLE_ROWS, m_rows);
    DDV_MinMaxInt(pDX, m_rows, 1, CARD_GRID_LIMIT);
    ExchangeNumber(pDX, IDC_STYLE_X_SPACE, m_spaceX);
    ExchangeNumber(pDX, IDC_STYLE_Y_SPACE, m_spaceY);

    DDX_Text(pDX, IDC_STYLE_SOURCE, m_style->Source);
    DDX_Text(pDX, IDC_STYLE_SHORT_NAME, m_style->ShortName);
    DDX_Text(pDX, IDC_STYLE_PATH, m_style->Path1);
    DDX_Check(pDX, IDC_STYLE_PRINTABLE, m_style->Printable);
    DDX_Check(pDX, IDC_STYLE_LANDSCAPE, m_style->Landscape);

    MembersToStyle();
    if (m_kindReady)
    {
        // A kind the list does not have (a record imported with another number) shows no
        // selection and is kept until one is chosen.
        int selection = SelectedKind();
        if (selection != CB_ERR)
            m_style->ProjectType = selection;
    }
}

BOOL CEditPaperStyleDlg::OnInitDialog()
{
    delete m_original;
    m_original = new CPaperStyle(*m_style);
    // The kind list comes with the template's initialization data, in paper kind order.
    if (!CDialog::OnInitDialog())
        return FALSE;
    SendDlgItemMessage(IDC_STYLE_PROJECT_TYPE, CB_SETCURSEL, WPARAM(m_style->ProjectType));
    m_kindReady = TRUE;
    if (m_fromView)
    {
        // The page's style is found again in its database by its picture and kind; the names
        // and the orientation belong to the stock.
        const int locked[] = {IDC_STYLE_PROJECT_TYPE, IDC_STYLE_LANDSCAPE,  IDC_STYLE_BROWSE,
                              IDC_STYLE_SOURCE,       IDC_STYLE_SHORT_NAME, IDC_STYLE_PATH};
        for (int id : locked)
            if (CWnd* control = GetDlgItem(id))
                control->EnableWindow(FALSE);
        CString kind;
        kind.Format("% 4d", int(m_style->ProjectType));
        CString caption;
        caption.Format("Vek edit paper style: %s--%s--Proj: %s",
                       static_cast<const char*>(m_style->ShortName),
                       static_cast<const char*>(m_style->Path1), static_cast<const char*>(kind));
        SetWindowText(caption);
    }
    UpdateData(FALSE);
    return TRUE;
}

void CEditPaperStyleDlg::OnCancel()
{
    // The buttons change the style as they go; Cancel takes all of it back.
    if (m_original)
        m_style->Copy(*m_original);
    CDialog::OnCancel();
}

int CEditPaperStyleDlg::SelectedKind()
{
    return int(SendDlgItemMessage(IDC_STYLE_PROJECT_TYPE, CB_GETCURSEL));
}

BOOL CEditPaperStyleDlg::TakeTypedValues()
{
    return UpdateData(TRUE);
}

void CEditPaperStyleDlg::OnBrowse()
{
    // What has been typed so far stays; only the picture and the name change.
    if (!TakeTypedValues())
        return;
    CString artwork = HostArtworkFolder();
    CFileDialogSpec spec;
    spec.m_open = TRUE;
    spec.m_defaultExtension = "wmf";
    spec.m_filter = BROWSE_FILTER;
    spec.m_title = "Open Paper Style";
    spec.m_initialFolder = artwork + "\\backgrnd";
    CFilename name;
    if (!PromptForFile(spec, name))
        return;
    m_style->Path1 = name.GetRelativePath(artwork);
    m_style->ShortName = name.GetTitle();
    UpdateData(FALSE);
}

void CEditPaperStyleDlg::OnReset()
{
    // The defaults replace every number, so only the names typed so far are taken; a box
    // that holds no number does not stop the reset.
    GetDlgItemText(IDC_STYLE_SOURCE, m_style->Source);
    GetDlgItemText(IDC_STYLE_SHORT_NAME, m_style->ShortName);
    GetDlgItemText(IDC_STYLE_PATH, m_style->Path1);
    m_style->SetDefaults(m_projectClass);
    UpdateData(FALSE);
}

void CEditPaperStyleDlg::OnSelchangeProjectType()
{
    if (!TakeTypedValues())
        return;
    int selection = SelectedKind();
    if (selection != CB_ERR)
        m_style->ProjectType = selection;
    UpdateData(FALSE);
}

void CEditPaperStyleDlg::OnSetCols()
{
    if (!TakeTypedValues())
        return;
    m_style->RowCol = CPoint(2, 5);
    m_style->Spaces = CDoublePoint(0.125, 0.125);
    UpdateData(FALSE);
}
