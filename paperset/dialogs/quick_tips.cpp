#include "quick_tips.h"

#include "paperset/resources/resource_ids.h"
#include "paperset/resources/resources.h"

namespace
{

// The picture sizes the layout is made for.
constexpr int TIPS_WIDTH = 490;
constexpr int TIPS_HEIGHT = 340;

struct Layout
{
    double w, h;    // the picture
    double dw, dh;  // the frame's reach
    double dt;      // the window's height
};

Layout LayoutFor(int bitmapId)
{
    CSize picture = CQuickTipsDlg::GetPictureSize(bitmapId);
    Layout l;
    l.w = picture.cx;
    l.h = picture.cy;
    l.dw = 1.1 * l.w;
    l.dh = 1.1 * l.h;
    l.dt = 1.24 * l.h;
    return l;
}

int Trunc(double v)
{
    return static_cast<int>(v);
}

} // namespace

BEGIN_MESSAGE_MAP(CQuickTipsDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CQuickTipsDlg::CQuickTipsDlg(int bitmapId, CWnd* pParent)
    : CDialog(IDD_QUICK_TIPS, pParent), m_bitmapId(bitmapId),
      m_showCheckBox(bitmapId == 198 || bitmapId == IDB_ABOUT ? 0 : 1), m_displayTips(FALSE)
{
}

CSize CQuickTipsDlg::GetPictureSize(int bitmapId)
{
    if (bitmapId == IDB_ABOUT)
        return CSize(PAPERSET_ABOUT_WIDTH, PAPERSET_ABOUT_HEIGHT);
    return CSize(TIPS_WIDTH, TIPS_HEIGHT);
}

CSize CQuickTipsDlg::GetDialogSize(int bitmapId)
{
    Layout l = LayoutFor(bitmapId);
    return CSize(Trunc(l.dw), Trunc(l.dt));
}

CRect CQuickTipsDlg::GetPictureRect(int bitmapId)
{
    Layout l = LayoutFor(bitmapId);
    int left = Trunc(0.045 * l.dw);
    int top = Trunc(0.07 * l.dh);
    return CRect(left, top, left + Trunc(l.w), top + Trunc(l.h));
}

CRect CQuickTipsDlg::GetFrameRect(int bitmapId)
{
    Layout l = LayoutFor(bitmapId);
    return CRect(Trunc(0.025 * l.dw), Trunc(0.025 * l.dh), Trunc(0.975 * l.dw), Trunc(l.dh));
}

void CQuickTipsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_QUICK_TIPS_FRAME, m_frame);
    DDX_Control(pDX, IDCANCEL, m_close);
    DDX_Control(pDX, IDC_QUICK_TIPS_SHOW, m_checkBox);
    DDX_Check(pDX, IDC_QUICK_TIPS_SHOW, m_displayTips);
}

BOOL CQuickTipsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    CSize size = GetDialogSize(m_bitmapId);
    MoveWindow(0, 0, size.cx, size.cy, TRUE);
    CenterWindow();

    CRect frame = GetFrameRect(m_bitmapId);
    m_frame.MoveWindow(&frame, TRUE);

    CRect button;
    m_close.GetWindowRect(&button);
    int buttonWidth = button.Width();
    int buttonHeight = button.Height();
    m_close.MoveWindow((size.cx - buttonWidth) / 2, size.cy - buttonHeight - 8, buttonWidth,
                       buttonHeight, FALSE);

    if (m_showCheckBox == 1)
    {
        CRect box;
        m_checkBox.GetWindowRect(&box);
        m_checkBox.MoveWindow(Trunc(0.1 * LayoutFor(m_bitmapId).dw),
                              size.cy - buttonHeight - 6, box.Width(), box.Height(), FALSE);
    }
    else
    {
        m_checkBox.ShowWindow(SW_HIDE);
    }
    return TRUE;
}

void CQuickTipsDlg::OnCancel()
{
    UpdateData(TRUE);
    CDialog::OnCancel();
}

void CQuickTipsDlg::OnPaint()
{
    CPaintDC dc(this);
    CBitmap bitmap;
    // A picture that is not in the resources leaves the frame empty.
    if (!bitmap.LoadBitmap(static_cast<UINT>(m_bitmapId)))
        return;
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc))
        return;
    CBitmap* old = memory.SelectObject(&bitmap);
    CRect r = GetPictureRect(m_bitmapId);
    dc.BitBlt(r.left, r.top, r.Width(), r.Height(), &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}

HBRUSH CQuickTipsDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH brush = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    pDC->SetBkMode(TRANSPARENT);
    return brush;
}
