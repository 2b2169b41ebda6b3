// Dialogs: CDialog over the platform's dialog manager, dialog data exchange and validation,
// property sheets and pages, and the common-dialog classes (open and save, font).
//
// A dialog object is attached to its window by the creation hook, before the window's first
// message; its messages go through the object's message map first and the dialog manager's own
// handling second. OnInitDialog runs from the dialog procedure's WM_INITDIALOG.
#pragma once

#include "mfc_app.h"
#include "mfc_collections.h"
#include "mfc_controls.h"
#include "mfc_exceptions.h"
#include "mfc_gdi.h"
#include "mfc_window.h"

#include <win32.h>

#include <vector>

// The framework's own control and command ids.
#ifndef ID_APPLY_NOW
#define ID_APPLY_NOW 0xEA00
#endif
#ifndef ID_HELP
#define ID_HELP 0xE145
#endif

// The framework's data-exchange prompts (string ids of the framework's own rows).
#define AFX_IDP_PARSE_INT 0xF110
#define AFX_IDP_PARSE_REAL 0xF111
#define AFX_IDP_PARSE_INT_RANGE 0xF112
#define AFX_IDP_PARSE_REAL_RANGE 0xF113
#define AFX_IDP_PARSE_STRING_SIZE 0xF114
#define AFX_IDP_PARSE_RADIO_BUTTON 0xF115

// Registers the framework's dialog strings with the resource module (done before every prompt,
// so that a program never needs to; calling it again does nothing harmful).
void AFXAPI AfxRegisterDialogStrings();

// Thrown by CDataExchange::Fail once the user has been told what is wrong; UpdateData catches
// it and answers FALSE.
class CUserException : public CException
{
    DECLARE_DYNAMIC(CUserException)
public:
    CUserException();
};
[[noreturn]] void AFXAPI AfxThrowUserException();

class CDataExchange
{
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate; // TRUE: controls to members, with validation
    CWnd* m_pDlgWnd;

    // The control nIDC of the dialog, remembered as the one a failure focuses. A missing
    // control is a programming error (CNotSupportedException).
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Focuses the last prepared control (an edit gets its text selected) and throws
    // CUserException.
    [[noreturn]] void Fail();

    HWND m_hWndLastControl;
    BOOL m_bEditLastControl;
};

// Edit controls and their text.
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, short& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value); // DWORD too (the same type)
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, float& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& value);

// Buttons: a check box's state (0, 1, 2); the index of the checked button of the radio group
// that starts at nIDC (-1 for none).
void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value);
void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value);

// List and combo boxes.
void AFXAPI DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void AFXAPI DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value);
void AFXAPI DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);

// Subclasses control nIDC into rControl the first time (the object then gets its messages).
void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

// Validation of the value just exchanged (call right after its DDX_): out of range shows the
// framework's message and fails. DDV_MaxChars also limits the edit when loading.
void AFXAPI DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars);
void AFXAPI DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal);
void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void AFXAPI DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void AFXAPI DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal);
void AFXAPI DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal);
void AFXAPI DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal,
                             double maxVal);

class CDialog : public CWnd
{
    DECLARE_DYNAMIC(CDialog)
public:
    // Modeless dialogs: construct, then Create.
    CDialog();
    // Modal dialogs: construct on a template, then DoModal.
    CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL);
    CDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    ~CDialog() override;

    BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL);
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = NULL);

    // Runs the dialog modally (the owner is disabled meanwhile); the EndDialog value, or -1
    // when the template is missing or the window could not be made.
    virtual int DoModal();
    void EndDialog(int nResult);

    void MapDialogRect(LPRECT lpRect) const;
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;

    // Controls to members (TRUE, with validation) or members to controls (FALSE); FALSE when
    // a value was refused (the user has been told).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Puts the initial data of the RT_DLGINIT resource of that name into the dialog's list and
    // combo boxes: entries of a control id (WORD), a message (WORD; LB_ADDSTRING or
    // CB_ADDSTRING, also in their 16-bit numbers 0x0401 and 0x0403), a length (DWORD) and that
    // many bytes of a NUL-terminated string, ended by a control id 0. TRUE without such a
    // resource; FALSE when an entry is damaged or refused (the entries before it stay).
    // OnInitDialog runs it for the dialog's template first.
    BOOL ExecuteDlgInit(LPCTSTR lpszResourceName);

    LPCTSTR m_lpszTemplateName; // a name, or MAKEINTRESOURCE id
    UINT m_nIDHelp;
    CWnd* m_pParentWnd;

    // The layer's own: the dialog procedure every framework dialog window runs.
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnOK();
    virtual void OnCancel();

    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    // Control notifications sent while UpdateData fills or reads the controls are not the
    // user's: they are dropped.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // An owner-drawn list or combo box's removed item goes back to the control's object.
    afx_msg LRESULT OnDeleteItemMessage(WPARAM wParam, LPARAM lParam);

    // The parent the dialog window is made for (the parent, else the main window), as a
    // handle.
    HWND PreModal();

    BOOL m_bModeless;
    HWND m_hWndLastFailed; // the control the last refused UpdateData(TRUE) focused
    BOOL m_bLockNotify;    // inside UpdateData

    DECLARE_MESSAGE_MAP()
};

class CPropertySheet;

#define PSBTN_BACK 0
#define PSBTN_NEXT 1
#define PSBTN_FINISH 2
#define PSBTN_OK 3
#define PSBTN_APPLYNOW 4
#define PSBTN_CANCEL 5
#define PSBTN_HELP 6

// A page of a property sheet: a child dialog made from its template inside the sheet the first
// time it is activated. Its tab shows the caption string nIDCaption, or the template's caption
// when that is 0.
class CPropertyPage : public CDialog
{
    DECLARE_DYNAMIC(CPropertyPage)
public:
    CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);
    ~CPropertyPage() override;

    // Becoming the shown page: makes the page window the first time (OnInitDialog loads the
    // controls), loads them again on every later activation. FALSE keeps the previous page.
    virtual BOOL OnSetActive();
    // Leaving the page: the controls are read and validated; FALSE keeps the page.
    virtual BOOL OnKillActive();
    // The sheet closes with OK (after every page's OnKillActive) or Cancel.
    void OnOK() override;
    void OnCancel() override;
    // Apply Now: OnOK, then the page is no longer modified.
    virtual BOOL OnApply();

    // Marks the page changed (Apply Now becomes available) or unchanged.
    void SetModified(BOOL bChanged = TRUE);
    // After a change that cannot be undone: OK reads "Close" and Cancel is disabled.
    void CancelToClose();

    CString m_strCaption;
    CPropertySheet* m_pSheet;
    BOOL m_bModified;

protected:
    // Enter and Escape inside the page are the sheet's.
    afx_msg void OnPageOK();
    afx_msg void OnPageCancel();

    DECLARE_MESSAGE_MAP()

private:
    friend class CPropertySheet;
    // Makes the page window inside the sheet at the sheet's page rectangle and shows it.
    BOOL CreatePage();
    // The page's template among the resources, or null.
    const DLGTEMPLATE* FindPageTemplate() const;
    DLGTEMPLATE m_childTemplate;
};

class CPropertySheet : public CWnd
{
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    int GetPageCount() const;
    CPropertyPage* GetPage(int nPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    int GetPageIndex(CPropertyPage* pPage) const;
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    void SetTitle(LPCTSTR lpszText);

    // Pages are the caller's; the sheet never deletes them.
    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);

    // Runs the sheet modally: IDOK or IDCANCEL (-1 when the window could not be made).
    virtual int DoModal();
    void EndDialog(int nEndID);
    // Presses a button of the sheet as the user would (PSBTN_OK, PSBTN_CANCEL,
    // PSBTN_APPLYNOW, PSBTN_HELP).
    void PressButton(int nButton);

    // The rectangle pages take, in the sheet's client coordinates.
    CRect GetPageRect() const { return m_rectPage; }

    CString m_strCaption;
    CWnd* m_pParentWnd;

protected:
    // Lays out the sheet for its largest page, makes its buttons and shows its first page; -1
    // when that page cannot be made.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnOK();
    afx_msg void OnCancel();
    afx_msg void OnApplyNow();
    afx_msg void OnHelp();

    DECLARE_MESSAGE_MAP()

private:
    friend class CPropertyPage;
    static INT_PTR CALLBACK SheetDialogProc(HWND hWnd, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    CRect TabRect(int nPage) const;
    void UpdateApplyNow();
    // Shows page nPage in place of the current one without asking either page.
    void ShowPage(int nPage);
    // Reads and validates every page that has a window, the shown one first; the first one
    // that refuses is shown with its refused control focused. FALSE when one refused.
    BOOL KillActiveAll();

    CPtrArray m_pages;
    int m_nCurPage;
    CRect m_rectPage;
    CRect m_rectTabs;
    DLGTEMPLATE m_template;
};

// The common dialogs' base: a dialog whose window the system makes.
class CCommonDialog : public CDialog
{
    DECLARE_DYNAMIC(CCommonDialog)
public:
    explicit CCommonDialog(CWnd* pParentWnd);

protected:
    void OnOK() override;
    void OnCancel() override;
};

// The Open and Save As dialogs (Explorer style). The object is attached to the dialog window
// itself, so that its OnInitDialog can resize it and add controls; the system's notifications
// arrive as the virtual On... calls below.
class CFileDialog : public CCommonDialog
{
    DECLARE_DYNAMIC(CFileDialog)
public:
    // lpszFilter: "text|pattern|text|pattern||".
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = NULL,
                         LPCTSTR lpszFileName = NULL,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         LPCTSTR lpszFilter = NULL, CWnd* pParentWnd = NULL);
    ~CFileDialog() override;

    OPENFILENAME m_ofn;

    int DoModal() override;

    // After DoModal, or while the dialog is open: the full path, the name, its extension
    // (without the dot) and the name without the extension.
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    BOOL GetReadOnlyPref() const;
    // While the dialog is open: the folder shown.
    CString GetFolderPath() const;

    // The layer's own: the dialog of a hook's child dialog window, or null.
    static CFileDialog* FromChild(HWND hWndChild);

    // The layer's own: the hook procedure the framework installs (m_ofn.lpfnHook).
    static UINT_PTR CALLBACK HookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // TRUE refuses the name the user chose (the dialog stays open).
    virtual BOOL OnFileNameOK();
    virtual void OnInitDone();
    virtual void OnFileNameChange();
    virtual void OnFolderChange();
    virtual void OnTypeChange();

    BOOL m_bOpenFileDialog;
    CString m_strFilter;
    TCHAR m_szFileTitle[64];
    TCHAR m_szFileName[_MAX_PATH];
    HWND m_hWndChild; // the hook's child dialog while open
};

// The font dialog: ChooseFontA over m_cf and m_lf. No hook is installed, so the object is not
// attached to the system's window and answers once DoModal has returned.
class CFontDialog : public CCommonDialog
{
    DECLARE_DYNAMIC(CFontDialog)
public:
    explicit CFontDialog(LPLOGFONT lplfInitial = NULL,
                         DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS, CDC* pdcPrinter = NULL,
                         CWnd* pParentWnd = NULL);

    CHOOSEFONT m_cf;
    LOGFONT m_lf;

    int DoModal() override;

    void GetCurrentFont(LPLOGFONT lplf);
    CString GetFaceName() const;
    CString GetStyleName() const;
    int GetSize() const; // tenths of a point
    COLORREF GetColor() const;
    int GetWeight() const;
    BOOL IsStrikeOut() const;
    BOOL IsUnderline() const;
    BOOL IsBold() const;
    BOOL IsItalic() const;

protected:
    TCHAR m_szStyleName[64];
};
