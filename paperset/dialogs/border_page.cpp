#include "border_page.h"

#include "paperset/model/attributes.h"
#include "paperset/model/drawable.h"
#include "paperset/model/geometry.h"
#include "paperset/resources/resource_ids.h"

namespace
{

constexpr int COLOR_ITEM_COUNT = 15;
constexpr int STYLE_ITEM_COUNT = EDGE_STYLE_COUNT;
constexpr int PRESET_WIDTH = 33;
constexpr int PRESET_HEIGHT = 35;
constexpr DWORD NO_LINES = 0xFFFFFFFF;
// A side the choice does not apply to: no line, in the default colour.
constexpr BYTE NO_LINE = EDGE_STYLE_NONE;
constexpr BYTE DEFAULT_EDGE_COLOR = 2;
constexpr double POINTS_PER_INCH = 72.0;
// Posted by OnInitDialog: gives the initial preset the focus again once a sheet around the page
// has put it on the page's first control.
constexpr UINT WM_FOCUS_PRESET = WM_USER + 114;

DWORD SideByte(int side, BYTE value)
{
    return DWORD(value) << (24 - 8 * side);
}

// Templated owner-drawn lists are measured before the page takes them over; once they are the
// page's controls they are measured again by their own classes.
void MeasureAgain(CListBox& list)
{
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_LISTBOX;
    mis.CtlID = UINT(list.GetDlgCtrlID());
    mis.itemHeight = UINT(list.GetItemHeight(0));
    list.MeasureItem(&mis);
    list.SetItemHeight(0, mis.itemHeight);
}

void MeasureAgain(CComboBox& combo)
{
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_COMBOBOX;
    mis.CtlID = UINT(combo.GetDlgCtrlID());
    mis.itemHeight = UINT(combo.GetItemHeight(0));
    combo.MeasureItem(&mis);
    combo.SetItemHeight(0, mis.itemHeight);
}

} // namespace

IMPLEMENT_DYNCREATE(CBorderPage, CEditPage)

BEGIN_MESSAGE_MAP(CBorderPage, CEditPage)
    ON_BN_CLICKED(IDC_BORDER_NONE, OnNone)
    ON_BN_CLICKED(IDC_BORDER_PRESET_NONE, OnNone)
    ON_LBN_SELCHANGE(IDC_BORDER_STYLE_LIST, OnSelchangeStyle)
    ON_BN_CLICKED(IDC_BORDER_PRESET_DROP, OnPreset2)
    ON_BN_CLICKED(IDC_BORDER_PRESET_BOX, OnPreset3)
    ON_CBN_SELCHANGE(IDC_BORDER_COLOR_COMBO, OnSelchangeColor)
    ON_CBN_SELCHANGE(IDC_BORDER_MARGIN_Y, OnSelchangeMarginY)
    ON_CBN_SELCHANGE(IDC_BORDER_MARGIN_X, OnSelchangeMarginX)
    ON_WM_DESTROY()
    ON_MESSAGE(WM_FOCUS_PRESET, OnFocusPreset)
END_MESSAGE_MAP()

CBorderPage::CBorderPage()
    : CEditPage(IDD_BORDER), m_colorBase(1), m_initialPreset(IDC_BORDER_PRESET_NONE)
{
}

CBorderPage::CBorderPage(CDrawable* object) : CBorderPage()
{
    m_borderPreview.m_object = object;
}

CBorderPage::~CBorderPage() = default;

void CBorderPage::DoDataExchange(CDataExchange* pDX)
{
    // The page's preview is its own; the base's preview and frame stay unbound (1018 is the
    // colour combo here).
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BORDER_NONE, m_none);
    DDX_Control(pDX, IDC_BORDER_MARGIN_Y, m_marginY);
    DDX_Control(pDX, IDC_BORDER_MARGIN_X, m_marginX);
    DDX_Control(pDX, IDC_BORDER_COLOR_COMBO, m_colorCombo);
    DDX_Control(pDX, IDC_BORDER_PRESET_DROP, m_drop);
    DDX_Control(pDX, IDC_BORDER_PRESET_BOX, m_box);
    DDX_Control(pDX, IDC_BORDER_PRESET_NONE, m_noneButton);
    DDX_Control(pDX, IDC_BORDER_PREVIEW, m_borderPreview);
    DDX_Control(pDX, IDC_BORDER_STYLE_LIST, m_styleList);
}

UINT CBorderPage::InitialPreset(const CBorder& border)
{
    if (border.m_dropEdge != 0)
        return IDC_BORDER_PRESET_DROP;
    if (border.m_edgeStyles == NO_LINES)
        return IDC_BORDER_PRESET_NONE;
    // Any other border has lines without a drop: a box, whole or in part.
    return IDC_BORDER_PRESET_BOX;
}

BOOL CBorderPage::OnInitDialog()
{
    CEditPage::OnInitDialog();

    for (CBitmapButton* preset : {&m_noneButton, &m_box, &m_drop})
        preset->SetWindowPos(NULL, 0, 0, PRESET_WIDTH, PRESET_HEIGHT, SWP_NOMOVE | SWP_NOZORDER);
    m_noneButton.LoadBitmaps(PAPERSET_BITMAP_BORDER_NONE, PAPERSET_BITMAP_BORDER_NONE,
                             PAPERSET_BITMAP_BORDER_NONE_FOCUS, NULL);
    m_box.LoadBitmaps(PAPERSET_BITMAP_BORDER_BOX, PAPERSET_BITMAP_BORDER_BOX,
                      PAPERSET_BITMAP_BORDER_BOX_FOCUS, NULL);
    m_drop.LoadBitmaps(PAPERSET_BITMAP_BORDER_DROP, PAPERSET_BITMAP_BORDER_DROP,
                       PAPERSET_BITMAP_BORDER_DROP_FOCUS, NULL);

    MeasureAgain(m_colorCombo);
    MeasureAgain(m_styleList);

    m_colorBase = 1;
    m_colorCombo.m_firstColor = m_colorBase;
    CString item;
    for (int n = 1; n <= COLOR_ITEM_COUNT; ++n)
    {
        item.Format("%d", n);
        m_colorCombo.AddString(item);
    }
    // Item 1 is colour 2, black.
    m_colorCombo.SetCurSel(1);

    FillStyleList();

    for (int n = 0; n < MARGIN_ITEM_COUNT; ++n)
    {
        item.Format("%d pt", n);
        m_marginY.AddString(item);
        m_marginX.AddString(item);
    }

    CBorder border;
    if (CDrawable* object = m_borderPreview.m_object)
        border = object->GetBorder();
    m_initialPreset = InitialPreset(border);
    if (CWnd* preset = GetDlgItem(int(m_initialPreset)))
        preset->SetFocus();
    PostMessage(WM_FOCUS_PRESET);

    UpdateData(FALSE);
    return FALSE;
}

void CBorderPage::FillStyleList()
{
    m_styleList.ResetContent();
    CString item;
    for (int n = 0; n < STYLE_ITEM_COUNT; ++n)
    {
        item.Format("%d", n);
        m_styleList.AddString(item);
    }
}

void CBorderPage::RepaintPreview()
{
    if (m_borderPreview.GetSafeHwnd() == NULL)
        return;
    m_borderPreview.Invalidate(TRUE);
    m_borderPreview.UpdateWindow();
}

void CBorderPage::ApplySelection()
{
    CDrawable* object = m_borderPreview.m_object;
    if (object == nullptr)
        return;
    int style = m_styleList.GetCurSel();
    int colour = m_colorCombo.GetCurSel() + m_colorBase;
    CBorder border = object->GetBorder();
    const int flags[4] = {m_borderPreview.m_left, m_borderPreview.m_top, m_borderPreview.m_right,
                          m_borderPreview.m_bottom};
    DWORD styles = 0;
    DWORD colours = 0;
    for (int side = 0; side < 4; ++side)
    {
        // A side the choice is not for has no line: a zero byte would be style 0, a visible
        // line the user never asked for.
        BYTE sideStyle = flags[side] ? BYTE(style & 0xFF) : NO_LINE;
        BYTE sideColour = flags[side] ? BYTE(colour & 0xFF) : DEFAULT_EDGE_COLOR;
        styles |= SideByte(side, sideStyle);
        colours |= SideByte(side, sideColour);
    }
    border.m_edgeStyles = styles;
    border.m_edgeColors = colours;
    object->SetBorder(border);
}

void CBorderPage::OnSelchangeStyle()
{
    if (m_styleList.GetCurSel() == LB_ERR)
        return;
    m_none.SetCheck(0);
    ApplySelection();
    RepaintPreview();
}

void CBorderPage::OnNone()
{
    m_none.SetCheck(1);
    m_styleList.SetCurSel(-1);
    m_borderPreview.m_left = m_borderPreview.m_top = 0;
    m_borderPreview.m_right = m_borderPreview.m_bottom = 0;
    if (CDrawable* object = m_borderPreview.m_object)
    {
        CBorder border = object->GetBorder();
        border.m_edgeStyles = NO_LINES;
        border.m_dropEdge = 0;
        object->SetBorder(border);
    }
    RepaintPreview();
}

void CBorderPage::OnPreset(DWORD drop)
{
    m_borderPreview.m_left = m_borderPreview.m_top = 1;
    m_borderPreview.m_right = m_borderPreview.m_bottom = 1;
    if (CDrawable* object = m_borderPreview.m_object)
    {
        CBorder border = object->GetBorder();
        border.m_dropEdge = drop;
        object->SetBorder(border);
    }
    if (m_styleList.GetCurSel() == LB_ERR)
    {
        m_styleList.SetCurSel(0);
        m_none.SetCheck(0);
    }
    ApplySelection();
    RepaintPreview();
}

void CBorderPage::OnPreset2()
{
    OnPreset(1);
}

void CBorderPage::OnPreset3()
{
    OnPreset(0);
}

void CBorderPage::OnSelchangeColor()
{
    if (m_none.GetCheck())
        return;
    ApplySelection();
    // The samples are drawn in the chosen colour: the items are made again to be drawn anew.
    int selected = m_styleList.GetCurSel();
    FillStyleList();
    m_styleList.SetCurSel(selected);
    RepaintPreview();
}

void CBorderPage::OnSelchangeMargin()
{
    CDrawable* object = m_borderPreview.m_object;
    if (object == nullptr)
        return;
    CDoubleRect margins = object->GetMargins();
    int h = m_marginX.GetCurSel();
    int v = m_marginY.GetCurSel();
    // The lists read in points. A list not chosen from leaves its margins as they are, so that
    // choosing one pair does not clear the other.
    if (h != CB_ERR)
        margins.left = margins.right = h / POINTS_PER_INCH;
    if (v != CB_ERR)
        margins.top = margins.bottom = v / POINTS_PER_INCH;
    object->SetMargins(margins);
    RepaintPreview();
}

void CBorderPage::OnSelchangeMarginY()
{
    OnSelchangeMargin();
}

void CBorderPage::OnSelchangeMarginX()
{
    OnSelchangeMargin();
}

LRESULT CBorderPage::OnFocusPreset(WPARAM, LPARAM)
{
    // A page made but not shown (a later page of a sheet) leaves the focus where it is.
    if (!IsWindowVisible())
        return 0;
    if (CWnd* preset = GetDlgItem(int(m_initialPreset)))
        preset->SetFocus();
    return 0;
}

void CBorderPage::OnDestroy()
{
    Default();
}

// ---------------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CHoverBeepWnd, CWnd)
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CHoverBeepWnd::CHoverBeepWnd() : m_capturePending(TRUE) {}

CHoverBeepWnd::~CHoverBeepWnd() = default;

void CHoverBeepWnd::OnMouseMove(UINT, CPoint point)
{
    if (m_capturePending)
    {
        m_capturePending = FALSE;
        SetCapture();
    }
    CRect client;
    GetClientRect(&client);
    if (point.x < 0 || point.y < 0 || point.x > client.right || point.y > client.bottom)
        ::ReleaseCapture();
    else
        ::MessageBeep(MB_OK);
    Default();
}
