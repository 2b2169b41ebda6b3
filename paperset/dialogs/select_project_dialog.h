// The Select Project dialog: lists the saved projects of one type, previews the selected one,
// and offers a new project from a template or a project file elsewhere.
#pragma once

#include <mfc.h>

#include "paperset/dialogs/picture_button.h"
#include "paperset/dialogs/preview_button.h"

class CProject;

class CSelectProjectDlg : public CDialog {
public:
    // The result of the create-new button.
    enum { ID_CREATE_NEW = -10 };

    // The type's project folder (relative to the program folder or full), its extension and its
    // display name come from the caller, which keeps the project type table.
    CSelectProjectDlg(const CRuntimeClass* projectClass, const CString& folder, const CString& extension,
                      const CString& typeName, CWnd* pParent = NULL);
    ~CSelectProjectDlg() override;

    // Lists the saved projects and previews the first; the number listed.
    int FillProjectList();
    // Loads a project for the preview; the held one is kept when the file cannot be read.
    BOOL LoadPreviewProject(const CString& file);
    // Sizes the preview to the page's proportions inside the Preview group.
    void FitPreview();

    CProject* m_project;
    const CRuntimeClass* m_projectClass;
    CString m_path;
    CString m_folder;
    CString m_extension;
    CString m_typeName;

    CWnd m_previewGroup;
    CWnd m_okButton;
    CWnd m_newGroup;
    CPictureButton m_newButton;
    CListBox m_projectList;
    CPreviewButton m_preview;

    afx_msg void OnSelchangeProject();
    afx_msg void OnPicture();
    afx_msg void OnBrowse();
    afx_msg void OnHelp();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()
};
