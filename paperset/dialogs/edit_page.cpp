#include "edit_page.h"

#include "paperset/model/geometry.h"
#include "paperset/resources/resource_ids.h"

namespace
{

constexpr int PREVIEW_FRAME_ID = 1018;
IPickerColorSource* g_colorSource = nullptr;

} // namespace

IMPLEMENT_DYNAMIC(CEditPage, CPropertyPage)

CEditPage::CEditPage(UINT nIDTemplate) : CPropertyPage(nIDTemplate, 0), m_pPopup(nullptr) {}

CEditPage::~CEditPage()
{
    // A page that goes while its pop-up is open takes the pop-up with it.
    CloseColorPopup();
}

void CEditPage::SetColorSource(IPickerColorSource* source) { g_colorSource = source; }

IPickerColorSource* CEditPage::GetColorSource() { return g_colorSource; }

void CEditPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PREVIEW_BUTTON, m_preview);
    DDX_Control(pDX, PREVIEW_FRAME_ID, m_previewFrame);
}

BOOL CEditPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    return TRUE;
}

BOOL CEditPage::OpenColorPopup(CWnd& swatch, CColorPicker::CloseCallback callback, COLORREF* cell,
                               int raise)
{
    if (m_pPopup != nullptr || g_colorSource == nullptr || swatch.GetSafeHwnd() == nullptr)
        return FALSE;
    CRect at;
    swatch.GetWindowRect(&at);
    ScreenToClient(&at);
    // Clamped with the room of "More..." under the grid, which the picker adds itself.
    CRect wanted = ClampPopupRect(this, at.left + 7, at.bottom - 1, at.left + 132,
                                  at.bottom + 73 + CColorPicker::MORE_BUTTON_HEIGHT + raise);
    wanted.bottom = wanted.top + 74;

    CColorPicker* picker = new CColorPicker;
    picker->SetColorSource(g_colorSource);
    picker->Setup(CDoubleRect(4, 7, 17, 17), 1, callback, cell);
    LPCTSTR windowClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(NULL, IDC_ARROW));
    if (!picker->CreateEx(0, windowClass, "", WS_CHILD | WS_VISIBLE | WS_DLGFRAME, wanted.left,
                          wanted.top, wanted.Width(), wanted.Height(), m_hWnd,
                          (HMENU)(UINT_PTR)IDC_COLOR_POPUP))
    {
        delete picker;
        return FALSE;
    }
    m_pPopup = picker;
    return TRUE;
}

BOOL CEditPage::CloseColorPopup()
{
    CColorPicker* picker = m_pPopup;
    m_pPopup = nullptr;
    if (picker == nullptr)
        return FALSE;
    BOOL picked = picker->m_picked ? TRUE : FALSE;
    if (picker->GetSafeHwnd())
    {
        picker->ShowWindow(SW_HIDE);
        picker->DestroyWindow();
    }
    delete picker;
    return picked;
}

IMPLEMENT_DYNAMIC(CObjectSheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CObjectSheet, CPropertySheet)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CObjectSheet::CObjectSheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage)
{
}

int CObjectSheet::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CPropertySheet::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Every page applies its changes to the edited object as they happen, so Apply Now has
    // nothing to do.
    CompactSheetButtons(m_hWnd);
    for (int i = 1; i < GetPageCount(); ++i)
    {
        CPropertyPage* page = GetPage(i);
        page->OnSetActive();
        page->ShowWindow(SW_HIDE);
    }
    return 0;
}

IMPLEMENT_DYNAMIC(CTemplateSheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CTemplateSheet, CPropertySheet)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CTemplateSheet::CTemplateSheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage)
{
}

int CTemplateSheet::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CPropertySheet::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(NULL, 0, 0, window.Width() + 200, window.Height(), SWP_NOMOVE | SWP_NOZORDER);
    CenterWindow();
    CWnd* apply = GetDlgItem(ID_APPLY_NOW);
    if (apply != NULL)
    {
        CRect at;
        apply->GetWindowRect(&at);
        ScreenToClient(&at);
        apply->DestroyWindow();
        m_defaults.Create("Defaults", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, at, this,
                          DEFAULTS_BUTTON_ID);
        m_defaults.ShowWindow(SW_SHOW);
    }
    return 0;
}
