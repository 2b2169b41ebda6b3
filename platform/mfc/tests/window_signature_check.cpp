// Compiled by the signature tests (windows.cmake), not linked: with SIGNATURE_GOOD every entry
// has the framework's handler signature and the file compiles; each other case names one
// handler of a wrong signature, which the map must refuse.
#include <mfc.h>

class CCheckedWnd : public CWnd
{
protected:
#if defined(SIGNATURE_GOOD)
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnCommandOne();
    afx_msg void OnUpdateOne(CCmdUI* pCmdUI);
    afx_msg LRESULT OnPrivate(WPARAM wParam, LPARAM lParam);
#elif defined(SIGNATURE_CREATE_RETURNS_VOID)
    afx_msg void OnCreate(LPCREATESTRUCT lpcs);
#elif defined(SIGNATURE_MOUSE_TAKES_INT_FLAGS)
    afx_msg void OnLButtonDown(int nFlags, CPoint point);
#elif defined(SIGNATURE_COMMAND_TAKES_AN_ID)
    afx_msg void OnCommandOne(UINT nID);
#elif defined(SIGNATURE_UPDATE_TAKES_A_REFERENCE)
    afx_msg void OnUpdateOne(CCmdUI& cmdUI);
#elif defined(SIGNATURE_MESSAGE_RETURNS_VOID)
    afx_msg void OnPrivate(WPARAM wParam, LPARAM lParam);
#endif
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCheckedWnd, CWnd)
#if defined(SIGNATURE_GOOD)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_COMMAND(1, OnCommandOne)
    ON_UPDATE_COMMAND_UI(1, OnUpdateOne)
    ON_MESSAGE(WM_APP, OnPrivate)
#elif defined(SIGNATURE_CREATE_RETURNS_VOID)
    ON_WM_CREATE()
#elif defined(SIGNATURE_MOUSE_TAKES_INT_FLAGS)
    ON_WM_LBUTTONDOWN()
#elif defined(SIGNATURE_COMMAND_TAKES_AN_ID)
    ON_COMMAND(1, OnCommandOne)
#elif defined(SIGNATURE_UPDATE_TAKES_A_REFERENCE)
    ON_UPDATE_COMMAND_UI(1, OnUpdateOne)
#elif defined(SIGNATURE_MESSAGE_RETURNS_VOID)
    ON_MESSAGE(WM_APP, OnPrivate)
#endif
END_MESSAGE_MAP()
