#include "preferences_dialog.h"

#include "paperset/model/geometry.h"
#include "paperset/resources/resource_ids.h"

#include <cmath>

namespace
{

const char* const SECTION = "Preference";
constexpr COLORREF DEFAULT_DESKTOP = 0x808000;
// The profile keeps the snap grid in sixteenths of an inch and the guideline distance in
// hundred-thousandths.
constexpr double SNAP_UNIT = 0.0625;
constexpr double GUIDE_UNIT = 0.00001;

int ReadInt(const char* key, int defaultValue)
{
    return int(AfxGetApp()->GetProfileInt(SECTION, key, defaultValue));
}

void WriteInt(const char* key, int value)
{
    AfxGetApp()->WriteProfileInt(SECTION, key, value);
}

// Selects the item whose text begins with the length's text; none when no item does.
void SelectLength(CComboBox& list, int units, double inches)
{
    CString text;
    FormatLength(text, units, inches, 16);
    list.SetCurSel(list.FindString(-1, text));
}

// A list's choice in sixteenths of an inch; a list without a selection keeps the stored value,
// since no choice was made.
void WriteSnapSize(const char* key, const CComboBox& list)
{
    int selection = list.GetCurSel();
    if (selection != CB_ERR)
        WriteInt(key, selection + 1);
}

} // namespace

BEGIN_MESSAGE_MAP(CPreferencesDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_PREFS_UNITS, OnSelchangeUnits)
    ON_BN_CLICKED(IDC_PREFS_DEFAULT_COLOR, OnDefault)
    ON_BN_CLICKED(IDC_PREFS_DESKTOP_COLOR, OnDesktopColor)
END_MESSAGE_MAP()

CColorPicker* CPreferencesDlg::s_pPicker = nullptr;
CPreferencesDlg* CPreferencesDlg::s_pOwner = nullptr;
COLORREF CPreferencesDlg::s_chosenColor = 0;

CPreferencesDlg::CPreferencesDlg(CWnd* pParent, IPickerColorSource* colors)
    : CDialog(IDD_PREFERENCES, pParent), m_allowSound(0), m_snapOn(0), m_units(-1),
      m_guideSnap(0.0), m_warnMissingClipart(0), m_showPrintableArea(0), m_pColors(colors)
{
}

CPreferencesDlg::~CPreferencesDlg()
{
    // A dialog that goes while its picker is open takes the picker with it.
    if (s_pOwner == this)
        ClosePicker();
}

void CPreferencesDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PREFS_DESKTOP_COLOR, m_desktopColor);
    DDX_Control(pDX, IDC_PREFS_SNAP_WIDTH, m_snapWidth);
    DDX_Control(pDX, IDC_PREFS_SNAP_HEIGHT, m_snapHeight);
    DDX_Control(pDX, IDC_PREFS_ALLOW_SOUND, m_allowSoundBox);
    DDX_Check(pDX, IDC_PREFS_ALLOW_SOUND, m_allowSound);
    DDX_Check(pDX, IDC_PREFS_SNAP_ON, m_snapOn);
    DDX_CBIndex(pDX, IDC_PREFS_UNITS, m_units);
    DDX_Text(pDX, IDC_PREFS_GUIDE_SNAP, m_guideSnap);
    DDX_Check(pDX, IDC_PREFS_WARN_CLIPART, m_warnMissingClipart);
    DDX_Check(pDX, IDC_PREFS_SHOW_PRINTABLE, m_showPrintableArea);
}

BOOL CPreferencesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (const char* unit : {"Inches", "Centimeters"})
        SendDlgItemMessage(IDC_PREFS_UNITS, CB_ADDSTRING, 0, (LPARAM)unit);

    m_allowSound = ReadInt("AllowSound", 1);
    m_snapOn = ReadInt("SnapTo", 0);
    m_units = ReadInt("Units", 0);
    m_guideSnap = ReadInt("GuideSnap", 12500) * GUIDE_UNIT;
    double width = ReadInt("SnapWidth", 4) * SNAP_UNIT;
    double height = ReadInt("SnapHeight", 4) * SNAP_UNIT;
    m_warnMissingClipart = ReadInt("WarnMissingClipart", 1);
    m_desktopColor.SetColor(COLORREF(ReadInt("DesktopColor", int(DEFAULT_DESKTOP))), 1);
    // Without the picker's colours the swatch only shows the colour, and Default resets it.
    if (!m_pColors)
        m_desktopColor.EnableWindow(FALSE);

    FillSnapLists();
    SelectLength(m_snapWidth, m_units, width);
    SelectLength(m_snapHeight, m_units, height);
    m_allowSoundBox.ShowWindow(SW_HIDE);
    UpdateData(FALSE);
    return TRUE;
}

void CPreferencesDlg::FillSnapLists()
{
    m_snapWidth.ResetContent();
    m_snapHeight.ResetContent();
    CString text;
    if (m_units == 0)
    {
        for (int i = 1; i <= 16; ++i)
        {
            FormatLength(text, FALSE, i / 16.0, 16);
            m_snapWidth.AddString(text);
            m_snapHeight.AddString(text);
        }
        return;
    }
    m_units = 1;
    for (int i = 1; i <= 15; ++i)
    {
        FormatLength(text, TRUE, i / 10.0, 16);
        m_snapWidth.AddString(text);
        m_snapHeight.AddString(text);
    }
}

void CPreferencesDlg::OnSelchangeUnits()
{
    int width = m_snapWidth.GetCurSel();
    int height = m_snapHeight.GetCurSel();
    if (!UpdateData(TRUE))
        return;
    FillSnapLists();
    m_snapWidth.SetCurSel(width);
    m_snapHeight.SetCurSel(height);
}

void CPreferencesDlg::OnDefault()
{
    m_desktopColor.SetColor(DEFAULT_DESKTOP, 1);
    Invalidate(FALSE);
    // The dialog's own repaint leaves its children alone; the swatch shows the colour itself.
    m_desktopColor.Invalidate(FALSE);
    UpdateWindow();
    m_desktopColor.UpdateWindow();
}

void CPreferencesDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    WriteInt("AllowSound", m_allowSound);
    WriteInt("SnapTo", m_snapOn);
    WriteInt("Units", m_units);
    // To the nearest unit: the distance went through a decimal text, and a truncated product
    // would lower the stored value by one on some OKs that changed nothing.
    WriteInt("GuideSnap", int(std::floor(m_guideSnap / GUIDE_UNIT + 0.5)));
    WriteInt("WarnMissingClipart", m_warnMissingClipart);
    WriteInt("DesktopColor", int(m_desktopColor.GetColor()));
    WriteSnapSize("SnapWidth", m_snapWidth);
    WriteSnapSize("SnapHeight", m_snapHeight);
    EndDialog(IDOK);
}

void CPreferencesDlg::OnDesktopColor()
{
    if (s_pPicker || !m_pColors)
        return;
    CRect swatch;
    m_desktopColor.GetWindowRect(&swatch);
    ScreenToClient(&swatch);
    // Clamped with the room of "More..." under the grid, which the picker adds itself.
    CRect wanted = ClampPopupRect(this, swatch.left + 7, swatch.bottom - 1, swatch.left + 132,
                                  swatch.bottom + 73 + CColorPicker::MORE_BUTTON_HEIGHT);
    wanted.bottom -= CColorPicker::MORE_BUTTON_HEIGHT;

    s_chosenColor = m_desktopColor.GetColor();
    CColorPicker* picker = new CColorPicker;
    picker->SetColorSource(m_pColors);
    picker->Setup(CDoubleRect(4, 7, 17, 17), 1, OnPickerClosed, &s_chosenColor);
    s_pPicker = picker;
    s_pOwner = this;
    LPCTSTR windowClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(NULL, IDC_ARROW));
    if (!picker->CreateEx(0, windowClass, "", WS_CHILD | WS_VISIBLE | WS_DLGFRAME, wanted.left, wanted.top,
                          wanted.Width(), wanted.Height(), m_hWnd, (HMENU)(UINT_PTR)IDC_COLOR_POPUP))
    {
        delete picker;
        s_pPicker = nullptr;
        s_pOwner = nullptr;
    }
}

void CPreferencesDlg::OnPickerClosed(COLORREF* target)
{
    (void)target;
    CPreferencesDlg* owner = s_pOwner;
    if (owner)
        owner->OnColorChosen();
}

void CPreferencesDlg::ClosePicker()
{
    CColorPicker* picker = s_pPicker;
    s_pPicker = nullptr;
    s_pOwner = nullptr;
    if (!picker)
        return;
    if (picker->GetSafeHwnd())
    {
        picker->ShowWindow(SW_HIDE);
        picker->DestroyWindow();
    }
    delete picker;
}

void CPreferencesDlg::OnColorChosen()
{
    int picked = s_pPicker ? s_pPicker->m_picked : 0;
    ClosePicker();
    if (!picked)
        return;
    m_desktopColor.SetColor(s_chosenColor, 1);
    m_desktopColor.Invalidate(FALSE);
    m_desktopColor.UpdateWindow();
}
