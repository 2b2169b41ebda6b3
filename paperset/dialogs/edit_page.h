// The Text Effects sheet and the base of its pages. Every page edits one object, a clone the
// command made of the first selected object, and writes each change into it at once; the real
// objects are changed only when the command copies the clone's attributes over after OK.
#pragma once

#include <mfc.h>

#include "paperset/dialogs/color_picker.h"
#include "paperset/dialogs/preview_button.h"
#include "paperset/dialogs/swatch_button.h"

class CDrawable;

class CEditPage : public CPropertyPage
{
    DECLARE_DYNAMIC(CEditPage)
public:
    explicit CEditPage(UINT nIDTemplate);
    ~CEditPage() override;

    // The colour pop-up this page has open, or null; the page owns it.
    CColorPicker* m_pPopup;
    // The one colour a page edits (pages without one leave it unbound).
    CSwatchButton m_swatch;
    // Shows the edited object; it holds the object, which the command owns.
    CPreviewButton m_preview;
    // The "Preview" group box around the preview.
    CWnd m_previewFrame;

    // Where the pop-up's cells take their colours from; without a source no pop-up opens.
    static void SetColorSource(IPickerColorSource* source);
    static IPickerColorSource* GetColorSource();

protected:
    // Binds the preview (control 1027) and its frame (1018).
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    // Opens the pop-up under swatch, starting from *cell, which receives the colour chosen;
    // callback runs when the pop-up finishes. FALSE when none could be opened. A raise makes
    // the wanted rectangle that much taller while it is kept inside the page, so that near the
    // page's bottom the pop-up sits that much higher.
    BOOL OpenColorPopup(CWnd& swatch, CColorPicker::CloseCallback callback, COLORREF* cell,
                        int raise = 0);
    // Hides, destroys and deletes the open pop-up; whether a colour was picked in it.
    BOOL CloseColorPopup();
};

// The modal "Text Effects" sheet: OK and Cancel only, and every page made and initialised
// before the sheet first shows, so that a page never seen still has its controls.
class CObjectSheet : public CPropertySheet
{
    DECLARE_DYNAMIC(CObjectSheet)
public:
    CObjectSheet(LPCTSTR pszCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};

// A sheet whose Apply Now button is a "Defaults" button (child id 301), 200 pixels wider and
// centred on its parent.
class CTemplateSheet : public CPropertySheet
{
    DECLARE_DYNAMIC(CTemplateSheet)
public:
    CTemplateSheet(LPCTSTR pszCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);

    enum { DEFAULTS_BUTTON_ID = 301 };
    CButton m_defaults;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};
