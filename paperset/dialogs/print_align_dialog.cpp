#include "print_align_dialog.h"

#include "paperset/model/geometry.h"
#include "paperset/resources/resource_ids.h"

namespace
{

constexpr DWORD HELP_CONTEXT_BASE = 0x20000;
const char* const SECTION = "PrintAlign";

CString FormatOffset(double value)
{
    CString text;
    text.Format("% 6.6f", value);
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(CPrintAlignDlg, CDialog)
    ON_BN_CLICKED(IDC_ALIGN_UP, OnNudgeUp)
    ON_BN_CLICKED(IDC_ALIGN_RIGHT, OnNudgeRight)
    ON_BN_CLICKED(IDC_ALIGN_CENTER, OnCenter)
    ON_BN_CLICKED(IDC_ALIGN_LEFT, OnNudgeLeft)
    ON_BN_CLICKED(IDC_ALIGN_DOWN, OnNudgeDown)
    ON_BN_CLICKED(IDC_ALIGN_TEST_PRINT, OnTestPrint)
    ON_BN_CLICKED(IDC_ALIGN_HELP, OnHelp)
END_MESSAGE_MAP()

CPrintAlignDlg::CPrintAlignDlg(CWnd* pParent, IPrintAlignHost* host)
    : CDialog(IDD_PRINT_ALIGN, pParent), m_ready(0), m_pHost(host)
{
}

BOOL CPrintAlignDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    struct Arrow
    {
        CPictureButton* m_button;
        const char* m_up;
        const char* m_down;
    } arrows[] = {
        {&m_right, "PA_RIGHTU", "PA_RIGHTD"}, {&m_center, "PA_RESETU", "PA_RESETD"},
        {&m_left, "PA_LEFTU", "PA_LEFTD"},    {&m_down, "PA_DOWNU", "PA_DOWND"},
        {&m_up, "PA_UPU", "PA_UPD"},
    };
    for (const Arrow& arrow : arrows)
    {
        arrow.m_button->LoadBitmaps(arrow.m_up, arrow.m_down);
        arrow.m_button->FitToBitmap(this, 0, 0);
    }
    if (!m_pHost)
        if (CWnd* test = GetDlgItem(IDC_ALIGN_TEST_PRINT))
            test->EnableWindow(FALSE);
    m_ready = 1;
    UpdateData(FALSE);
    return TRUE;
}

void CPrintAlignDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ALIGN_UP, m_up);
    DDX_Control(pDX, IDC_ALIGN_RIGHT, m_right);
    DDX_Control(pDX, IDC_ALIGN_CENTER, m_center);
    DDX_Control(pDX, IDC_ALIGN_LEFT, m_left);
    DDX_Control(pDX, IDC_ALIGN_DOWN, m_down);
    DDX_Control(pDX, IDC_ALIGN_PAD, m_pad);
    if (m_ready)
    {
        int units = int(AfxGetApp()->GetProfileInt("Preference", "Units", 0));
        // Y is shown negated so that a move up reads as a positive number.
        FormatLength(m_xText, units, m_pad.m_offset.x, NUDGE_STEPS_PER_INCH);
        FormatLength(m_yText, units, -m_pad.m_offset.y, NUDGE_STEPS_PER_INCH);
        DDX_Text(pDX, IDC_ALIGN_X, m_xText);
        DDX_Text(pDX, IDC_ALIGN_Y, m_yText);
    }
}

void CPrintAlignDlg::ShowOffsets()
{
    UpdateData(FALSE);
    Invalidate(FALSE);
    m_pad.Invalidate(FALSE);
    UpdateWindow();
    m_pad.UpdateWindow();
}

void CPrintAlignDlg::Nudge(double& value, double delta)
{
    value += delta;
    if (value < -OFFSET_LIMIT || value > OFFSET_LIMIT)
    {
        value = value < 0 ? -OFFSET_LIMIT : OFFSET_LIMIT;
        ::MessageBeep(MB_OK);
        return;
    }
    ShowOffsets();
}

void CPrintAlignDlg::OnNudgeLeft()
{
    Nudge(m_pad.m_offset.x, -1.0 / NUDGE_STEPS_PER_INCH);
}

void CPrintAlignDlg::OnNudgeRight()
{
    Nudge(m_pad.m_offset.x, 1.0 / NUDGE_STEPS_PER_INCH);
}

void CPrintAlignDlg::OnNudgeUp()
{
    Nudge(m_pad.m_offset.y, -1.0 / NUDGE_STEPS_PER_INCH);
}

void CPrintAlignDlg::OnNudgeDown()
{
    Nudge(m_pad.m_offset.y, 1.0 / NUDGE_STEPS_PER_INCH);
}

void CPrintAlignDlg::OnCenter()
{
    m_pad.m_offset = CDoublePoint(0.0, 0.0);
    ShowOffsets();
}

void CPrintAlignDlg::OnTestPrint()
{
    if (!m_pHost)
        return;
    CWinApp* app = AfxGetApp();
    // The test page prints with the offsets on the screen; the stored ones come back after.
    CString heldX = app->GetProfileString(SECTION, "OffsetX", "0.0");
    CString heldY = app->GetProfileString(SECTION, "OffsetY", "0.0");
    app->WriteProfileString(SECTION, "OffsetX", FormatOffset(m_pad.m_offset.x));
    app->WriteProfileString(SECTION, "OffsetY", FormatOffset(m_pad.m_offset.y));
    m_pHost->TestPrint(FALSE);
    app->WriteProfileString(SECTION, "OffsetX", heldX);
    app->WriteProfileString(SECTION, "OffsetY", heldY);
}

void CPrintAlignDlg::OnHelp()
{
    AfxGetApp()->WinHelp(HELP_CONTEXT_BASE + IDD_PRINT_ALIGN, HELP_CONTEXT);
}
