#include "effect_pages.h"

#include <cmath>

#include "paperset/model/attributes.h"
#include "paperset/model/drawable.h"
#include "paperset/resources/resource_ids.h"

namespace
{

constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr double SPACING_STEP = 0.05;
// Near the page's bottom edge the shadow's pop-up sits this much higher than the plain keeping
// inside the page would put it.
constexpr int SHADOW_POPUP_RAISE = 20;

// A repaint of the whole page, children included, at once.
void RepaintPage(CWnd* page, BOOL erase)
{
    page->Invalidate(erase);
    page->UpdateWindow();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Color Fill

IMPLEMENT_DYNCREATE(CEffectPage, CEditPage)

BEGIN_MESSAGE_MAP(CEffectPage, CEditPage)
    ON_BN_CLICKED(IDC_EFFECT_F1, OnPresetF1)
    ON_BN_CLICKED(IDC_EFFECT_F2, OnPresetF2)
    ON_BN_CLICKED(IDC_EFFECT_F3, OnPresetF3)
    ON_BN_CLICKED(IDC_EFFECT_F4, OnPresetF4)
    ON_BN_CLICKED(IDC_EFFECT_START_COLOR, OnStartColor)
    ON_BN_CLICKED(IDC_EFFECT_END_COLOR, OnEndColor)
END_MESSAGE_MAP()

CEffectPage* CEffectPage::s_pOwner = nullptr;
COLORREF CEffectPage::s_color = 0;
int CEffectPage::s_editStart = 1;

CEffectPage::CEffectPage() : CEditPage(IDD_EFFECT_PAGE) {}

CEffectPage::CEffectPage(CDrawable* object) : CEditPage(IDD_EFFECT_PAGE)
{
    m_preview.m_object = object;
}

CEffectPage::~CEffectPage()
{
    if (s_pOwner == this)
        s_pOwner = nullptr;
}

void CEffectPage::DoDataExchange(CDataExchange* pDX)
{
    CEditPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EFFECT_START_COLOR, m_startSwatch);
    DDX_Control(pDX, IDC_EFFECT_END_COLOR, m_endSwatch);
    DDX_Control(pDX, IDC_EFFECT_F4, m_f4);
    DDX_Control(pDX, IDC_EFFECT_F3, m_f3);
    DDX_Control(pDX, IDC_EFFECT_F2, m_f2);
    DDX_Control(pDX, IDC_EFFECT_F1, m_f1);
}

BOOL CEffectPage::OnInitDialog()
{
    CEditPage::OnInitDialog();
    struct Preset
    {
        CPictureButton* m_button;
        const char* m_up;
        const char* m_down;
    } presets[] = {
        {&m_f1, "F1U", "F1D"},
        {&m_f2, "F2U", "F2D"},
        {&m_f3, "F3U", "F3D"},
        {&m_f4, "F4U", "F4D"},
    };
    for (const Preset& preset : presets)
    {
        preset.m_button->LoadBitmaps(preset.m_up, preset.m_down);
        preset.m_button->FitToBitmap(this, 0, 0);
    }
    if (CDrawable* object = m_preview.m_object)
    {
        CShading fill = object->GetFill();
        m_startSwatch.SetColor(fill.m_color1, 1);
        m_endSwatch.SetColor(fill.m_color2, 1);
    }
    UpdatePresetButtons();
    return TRUE;
}

void CEffectPage::UpdatePresetButtons()
{
    CDrawable* object = m_preview.m_object;
    DWORD kind = object ? object->GetFill().m_kind : DWORD(SHADING_SOLID);
    CPictureButton* buttons[] = {&m_f1, &m_f2, &m_f3, &m_f4};
    for (int i = 0; i < 4; ++i)
    {
        BOOL pushed = kind == DWORD(i + 1) || (i == 0 && kind == SHADING_NONE);
        if (buttons[i]->GetSafeHwnd())
            buttons[i]->SendMessage(BM_SETSTATE, pushed ? TRUE : FALSE, 0);
    }
}

void CEffectPage::SetKind(DWORD kind)
{
    CDrawable* object = m_preview.m_object;
    if (!object)
        return;
    CShading fill = object->GetFill();
    fill.m_kind = kind;
    object->SetFill(fill);
    UpdatePresetButtons();
    RepaintPage(this, TRUE);
}

void CEffectPage::OnPresetF1() { SetKind(SHADING_SOLID); }
void CEffectPage::OnPresetF2() { SetKind(SHADING_VERTICAL); }
void CEffectPage::OnPresetF3() { SetKind(SHADING_RADIAL); }
void CEffectPage::OnPresetF4() { SetKind(SHADING_CONICAL); }

void CEffectPage::OpenPopupFor(CSwatchButton& swatch, int start)
{
    if (m_pPopup)
        return;
    s_editStart = start;
    s_pOwner = this;
    s_color = swatch.GetColor();
    if (!OpenColorPopup(swatch, OnPopupClosed, &s_color))
        s_pOwner = nullptr;
}

void CEffectPage::OnStartColor() { OpenPopupFor(m_startSwatch, 1); }
void CEffectPage::OnEndColor() { OpenPopupFor(m_endSwatch, 0); }

void CEffectPage::OnPopupClosed(COLORREF*)
{
    CEffectPage* owner = s_pOwner;
    s_pOwner = nullptr;
    if (owner)
        owner->OnColorChosen();
}

void CEffectPage::OnColorChosen()
{
    if (!CloseColorPopup())
        return;
    CDrawable* object = m_preview.m_object;
    if (!object)
        return;
    CShading fill = object->GetFill();
    if (s_editStart)
    {
        fill.m_color1 = s_color;
        m_startSwatch.SetColor(s_color, 1);
    }
    else
    {
        fill.m_color2 = s_color;
        m_endSwatch.SetColor(s_color, 1);
    }
    object->SetFill(fill);
    RepaintPage(this, FALSE);
}

// ---------------------------------------------------------------------------------------------
// Shadow

BEGIN_MESSAGE_MAP(CShadowPage, CEditPage)
    ON_BN_CLICKED(IDC_SHADOW_SHOW, OnShowShadow)
    ON_BN_CLICKED(IDC_SHADOW_COLOR, OnColor)
    ON_CBN_SELCHANGE(IDC_SHADOW_POSITION, OnSelchangePosition)
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

CShadowPage* CShadowPage::s_pOwner = nullptr;
COLORREF CShadowPage::s_color = 0;

CShadowPage::CShadowPage(CDrawable* object) : CEditPage(IDD_SHADOW_PAGE), m_shown(0), m_spacing(0)
{
    m_preview.m_object = object;
}

CShadowPage::~CShadowPage()
{
    if (s_pOwner == this)
        s_pOwner = nullptr;
}

void CShadowPage::DoDataExchange(CDataExchange* pDX)
{
    CEditPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SHADOW_SPACING_BAR, m_spacingBar);
    DDX_Control(pDX, IDC_SHADOW_POSITION, m_position);
    DDX_Control(pDX, IDC_SHADOW_COLOR, m_swatch);
    DDX_Check(pDX, IDC_SHADOW_SHOW, m_shown);
    DDX_Text(pDX, IDC_SHADOW_SPACING, m_spacing);
}

int CShadowPage::PositionOfOffset(const CDoublePoint& offset)
{
    if (offset.x >= 0)
        return offset.y >= 0 ? 3 : 0;
    return offset.y >= 0 ? 2 : 1;
}

CDoublePoint CShadowPage::OffsetAt(int position, double dx, double dy)
{
    dx = std::fabs(dx);
    dy = std::fabs(dy);
    switch (position)
    {
    case 0:
        return CDoublePoint(dx, -dy);
    case 1:
        return CDoublePoint(-dx, -dy);
    case 2:
        return CDoublePoint(-dx, dy);
    default:
        return CDoublePoint(dx, dy);
    }
}

BOOL CShadowPage::OnInitDialog()
{
    // The position list's items come with the template.
    CEditPage::OnInitDialog();
    CShadow shadow;
    if (CDrawable* object = m_preview.m_object)
        shadow = object->GetShadow();
    m_swatch.SetColor(shadow.m_farColor, 1);
    m_position.SetCurSel(PositionOfOffset(shadow.m_offset));
    m_shown = shadow.m_on ? 1 : 0;
    m_spacingBar.SetScrollRange(MIN_SPACING, MAX_SPACING, FALSE);
    m_spacing = int(std::fabs(shadow.m_offset.x) * 20);
    m_spacingBar.SetScrollPos(m_spacing, TRUE);
    UpdateData(FALSE);
    return TRUE;
}

void CShadowPage::RepaintPreview()
{
    m_preview.Invalidate(FALSE);
    m_preview.UpdateWindow();
}

void CShadowPage::OnShowShadow()
{
    UpdateData(TRUE);
    CDrawable* object = m_preview.m_object;
    if (!object)
        return;
    CShadow shadow = object->GetShadow();
    shadow.m_on = m_shown ? 1 : 0;
    object->SetShadow(shadow);
    RepaintPreview();
}

void CShadowPage::OnSelchangePosition()
{
    UpdateData(TRUE);
    CDrawable* object = m_preview.m_object;
    if (!object)
        return;
    CShadow shadow = object->GetShadow();
    shadow.m_offset = OffsetAt(m_position.GetCurSel(), shadow.m_offset.x, shadow.m_offset.y);
    object->SetShadow(shadow);
    RepaintPreview();
}

void CShadowPage::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    UpdateData(TRUE);
    if (pScrollBar && pScrollBar->GetSafeHwnd() == m_spacingBar.GetSafeHwnd())
    {
        // The up arrow widens the shadow.
        if (nSBCode == SB_LINEUP)
            m_spacingBar.SetScrollPos(m_spacingBar.GetScrollPos() + 1);
        else if (nSBCode == SB_LINEDOWN)
            m_spacingBar.SetScrollPos(m_spacingBar.GetScrollPos() - 1);
    }
    if (CDrawable* object = m_preview.m_object)
    {
        m_spacing = m_spacingBar.GetScrollPos();
        double d = m_spacing * SPACING_STEP;
        CShadow shadow = object->GetShadow();
        shadow.m_offset = OffsetAt(m_position.GetCurSel(), d, d);
        object->SetShadow(shadow);
        UpdateData(FALSE);
        RepaintPreview();
    }
    CEditPage::OnVScroll(nSBCode, nPos, pScrollBar);
}

void CShadowPage::OnColor()
{
    if (m_pPopup)
        return;
    s_pOwner = this;
    s_color = m_swatch.GetColor();
    if (!OpenColorPopup(m_swatch, OnPopupClosed, &s_color, SHADOW_POPUP_RAISE))
        s_pOwner = nullptr;
}

void CShadowPage::OnPopupClosed(COLORREF*)
{
    CShadowPage* owner = s_pOwner;
    s_pOwner = nullptr;
    if (owner)
        owner->OnColorChosen();
}

void CShadowPage::OnColorChosen()
{
    if (!CloseColorPopup())
        return;
    CDrawable* object = m_preview.m_object;
    if (!object)
        return;
    m_swatch.SetColor(s_color, 1);
    CShadow shadow = object->GetShadow();
    shadow.m_farColor = s_color;
    object->SetShadow(shadow);
    RepaintPage(this, FALSE);
}

// ---------------------------------------------------------------------------------------------
// Background

IMPLEMENT_DYNCREATE(CShadePage, CEditPage)

BEGIN_MESSAGE_MAP(CShadePage, CEditPage)
    ON_BN_CLICKED(IDC_SHADE_NONE, OnNone)
    ON_BN_CLICKED(IDC_SHADE_CUSTOM, OnCustom)
    ON_BN_CLICKED(IDC_SHADE_COLOR, OnColorPopup)
END_MESSAGE_MAP()

CShadePage* CShadePage::s_pOwner = nullptr;
COLORREF CShadePage::s_color = 0;

CShadePage::CShadePage() : CEditPage(IDD_SHADE_PAGE) {}

CShadePage::CShadePage(CDrawable* object) : CEditPage(IDD_SHADE_PAGE)
{
    m_preview.m_object = object;
}

CShadePage::~CShadePage()
{
    if (s_pOwner == this)
        s_pOwner = nullptr;
}

void CShadePage::DoDataExchange(CDataExchange* pDX)
{
    CEditPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SHADE_COLOR, m_swatch);
    DDX_Control(pDX, IDC_SHADE_CUSTOM, m_custom);
    DDX_Control(pDX, IDC_SHADE_NONE, m_none);
}

void CShadePage::ShowKind(BOOL custom, COLORREF colour)
{
    m_none.SetCheck(custom ? 0 : 1);
    m_custom.SetCheck(custom ? 1 : 0);
    m_swatch.SetColor(custom ? colour : WHITE, 1);
}

BOOL CShadePage::OnInitDialog()
{
    CEditPage::OnInitDialog();
    CShading background(TRUE);
    if (CDrawable* object = m_preview.m_object)
        background = object->GetBackground();
    ShowKind(background.m_kind != SHADING_NONE, background.m_color1);
    return FALSE;
}

void CShadePage::OnNone()
{
    CDrawable* object = m_preview.m_object;
    if (!object)
        return;
    CShading background = object->GetBackground();
    background.m_kind = SHADING_NONE;
    object->SetBackground(background);
    UpdateData(TRUE);
    ShowKind(FALSE, background.m_color1);
    RepaintPage(this, TRUE);
}

void CShadePage::OnCustom()
{
    CDrawable* object = m_preview.m_object;
    if (!object)
        return;
    CShading background = object->GetBackground();
    background.m_kind = SHADING_SOLID;
    object->SetBackground(background);
    UpdateData(TRUE);
    ShowKind(TRUE, background.m_color1);
    RepaintPage(this, TRUE);
}

void CShadePage::OnColorPopup()
{
    if (m_pPopup)
        return;
    s_pOwner = this;
    CDrawable* object = m_preview.m_object;
    s_color = object ? COLORREF(object->GetBackground().m_color1) : m_swatch.GetColor();
    if (!OpenColorPopup(m_swatch, OnPopupClosed, &s_color))
        s_pOwner = nullptr;
}

void CShadePage::OnPopupClosed(COLORREF*)
{
    CShadePage* owner = s_pOwner;
    s_pOwner = nullptr;
    if (owner)
        owner->OnColorChosen();
}

void CShadePage::OnColorChosen()
{
    if (!CloseColorPopup())
        return;
    CDrawable* object = m_preview.m_object;
    if (!object)
        return;
    CShading background = object->GetBackground();
    background.m_color1 = s_color;
    background.m_kind = SHADING_SOLID;
    object->SetBackground(background);
    m_swatch.SetColor(s_color, 1);
    RepaintPage(this, FALSE);
    ShowKind(TRUE, s_color);
}
