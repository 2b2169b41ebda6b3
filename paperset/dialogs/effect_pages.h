// The Text Effects sheet's Color Fill, Shadow and Background pages. Each edits one attribute of
// the edited object (the command's clone) live: a control reads the attribute through its
// getter, changes what it governs, writes it back and repaints. The pages keep no copy of the
// attribute, so the sheet's OK has nothing to apply.
#pragma once

#include <mfc.h>

#include "paperset/dialogs/edit_page.h"
#include "paperset/dialogs/picture_button.h"

class CDrawable;

// "Color Fill" (template 190): the fill style presets F1 to F4 and the fill's start and end
// colours.
class CEffectPage : public CEditPage
{
    DECLARE_DYNCREATE(CEffectPage)
public:
    CEffectPage();
    explicit CEffectPage(CDrawable* object);
    ~CEffectPage() override;

    CSwatchButton m_startSwatch;
    CSwatchButton m_endSwatch;
    CPictureButton m_f4;
    CPictureButton m_f3;
    CPictureButton m_f2;
    CPictureButton m_f1;

    // The preset of the fill's kind shows pushed (F1 also for kind 0), the others up.
    void UpdatePresetButtons();

    afx_msg void OnPresetF1();
    afx_msg void OnPresetF2();
    afx_msg void OnPresetF3();
    afx_msg void OnPresetF4();
    afx_msg void OnStartColor();
    afx_msg void OnEndColor();
    // The pop-up has finished: a colour picked goes into the start or end colour.
    void OnColorChosen();

    // The page whose pop-up is open, the colour picked in it and which colour it edits
    // (1 start, 0 end).
    static CEffectPage* s_pOwner;
    static COLORREF s_color;
    static int s_editStart;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()

private:
    void SetKind(DWORD kind);
    void OpenPopupFor(CSwatchButton& swatch, int start);
    static void OnPopupClosed(COLORREF* target);
};

// "Shadow" (template 194): the shadow shown or not, its position, its colour and its spacing of
// 1 to 10 steps of 0.05 inch. It is made only for an object.
class CShadowPage : public CEditPage
{
public:
    explicit CShadowPage(CDrawable* object);
    ~CShadowPage() override;

    CScrollBar m_spacingBar;
    CComboBox m_position;
    int m_shown;
    int m_spacing;

    enum { MIN_SPACING = 1, MAX_SPACING = 10 };

    afx_msg void OnShowShadow();
    afx_msg void OnColor();
    afx_msg void OnSelchangePosition();
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnColorChosen();

    // The position (0 top-right, 1 top-left, 2 bottom-left, 3 bottom-right) of an offset's
    // signs, and an offset of size d in each axis signed for a position (any other index
    // leaves both positive).
    static int PositionOfOffset(const CDoublePoint& offset);
    static CDoublePoint OffsetAt(int position, double dx, double dy);

    static CShadowPage* s_pOwner;
    static COLORREF s_color;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()

private:
    void RepaintPreview();
    static void OnPopupClosed(COLORREF* target);
};

// "Background" (template 188): no background, or a custom colour.
class CShadePage : public CEditPage
{
    DECLARE_DYNCREATE(CShadePage)
public:
    CShadePage();
    explicit CShadePage(CDrawable* object);
    ~CShadePage() override;

    CButton m_custom;
    CButton m_none;

    afx_msg void OnNone();
    afx_msg void OnCustom();
    afx_msg void OnColorPopup();
    void OnColorChosen();

    static CShadePage* s_pOwner;
    static COLORREF s_color;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()

private:
    // Checks "None" or "Custom" and shows the swatch's colour (white for none).
    void ShowKind(BOOL custom, COLORREF colour);
    static void OnPopupClosed(COLORREF* target);
};
