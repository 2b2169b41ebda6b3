// The Select Template dialog, where a new project begins: the templates of one project type,
// the paper styles of one vendor and a preview of the chosen template on the chosen paper,
// filled with the user's personal information. OK hands the caller a copy of the template
// carrying the paper style. The developer's template adds buttons that keep the databases:
// delete templates, delete paper styles, and export or import a vendor's styles as ".dat" text.
//
// The databases are read only while the dialog is open: the templates and the last vendor's
// styles on the first paint of the hidden sentinel button, so that the dialog shows at once
// with "Loading, please wait....". Both are emptied when the dialog closes.
#pragma once

#include <mfc.h>

#include "paperset/dialogs/preview_button.h"
#include "paperset/model/paper_style_db.h"
#include "paperset/model/template_db.h"

class CProject;
class CPaperStyle;

// The sentinel: an owner-drawn button painted in the button face, whose first paint has the
// dialog load its databases.
class CTemplatePreview : public CBitmapButton {
public:
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
};

class CSelectTemplateDlg : public CDialog {
public:
    // `templateId` is IDD_SELECT_TEMPLATE, or IDD_SELECT_TEMPLATE_DEV with the developer's
    // buttons.
    CSelectTemplateDlg(const CRuntimeClass* projectClass, UINT templateId, CWnd* pParent = NULL);
    ~CSelectTemplateDlg() override;

    // Loads the templates and the last vendor's styles, once.
    void DeferredInit();
    // Lists the styles of the listed kind; selects `selection` and returns its style (null
    // when there is none), or selects nothing and returns null for -1.
    CPaperStyle* FillPaperList(int selection);
    // Gives the shown template its copy of `style` and redraws the preview; null leaves the
    // template's paper as it is.
    void ShowPaperStyle(CPaperStyle* style);
    // Places the preview inside the Preview group in the proportions of the shown page.
    void LayoutPreview();
    // OK is offered only with a template and a paper style of the listed kind to hand over.
    void UpdateOkButton();
    // Switches to vendor `index` (0 to PAPER_SOURCE_COUNT - 1) and keeps it as the last one.
    void SelectVendor(int index);
    // What Add does with the style the paper style editor made (whose picture exists): shown,
    // appended to the vendor's database, which is saved, and selected last in the list. FALSE
    // (the style freed, nothing saved) when the database has no slot left or no vendor is shown.
    BOOL AppendPaperStyle(CPaperStyle* style);
    // What Edit does with the values the editor gave for the style at list place `selection`:
    // copied into it, shown and saved. FALSE when there is no such style.
    BOOL StoreEditedPaperStyle(int selection, const CPaperStyle& edited);

    afx_msg void OnSelchangeTemplate();
    afx_msg void OnSelchangePaper();
    afx_msg void OnSourceBeaver();
    afx_msg void OnSourceLarchmere();
    afx_msg void OnSourceSouthworth();
    afx_msg void OnSourcePeacetree();
    afx_msg void OnSourcePrintable();
    afx_msg void OnPersonalize();
    afx_msg void OnHelp();
    afx_msg void OnDevAddPaper();
    afx_msg void OnDevEditPaper();
    afx_msg void OnDevDeleteTemplate();
    afx_msg void OnDevDeletePaper();
    afx_msg void OnDevNew();
    afx_msg void OnDevImport();
    afx_msg void OnDevExport();

    const CRuntimeClass* m_projectClass;
    int m_paperKind;
    // The template shown; one of m_templates' (not owned).
    CProject* m_template;
    CString m_vendorFile;
    BOOL m_loaded;
    int m_templateIndex;
    // The copy handed over on OK, owned by the caller from then; null until OK and after Cancel.
    CProject* m_result;
    int m_vendor;

    CPaperStyleDatabase m_styles;
    CTemplateDatabase m_templates;
    // The full path of the template database read, "" when none could be read.
    CString m_templatePath;

    CButton m_personalize;
    CWnd m_loading;
    CTemplatePreview m_sentinel;
    CWnd m_previewGroup;
    CListBox m_paperList;
    CPreviewButton m_preview;
    CListBox m_templateList;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

    DECLARE_MESSAGE_MAP()

private:
    // Gives the template the personal information of the profile section "Personal".
    static void FillPersonalFields(CProject* project);
    void ShowTemplate(CProject* project);
    void CloseDatabases();
    void RedrawPreview();
};

// The dialog whose OnInitDialog ran last; the sentinel reaches its dialog through it.
extern CSelectTemplateDlg* g_currentSelectTemplateDlg;
