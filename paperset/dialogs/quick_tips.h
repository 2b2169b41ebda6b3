// The quick-tips dialog: one bitmap resource shown in a frame, with a close button and, for the
// tips pictures, a "Display Quick Tips" check box. The program shows its About picture in it.
#pragma once

#include <mfc.h>

class CQuickTipsDlg : public CDialog {
public:
    explicit CQuickTipsDlg(int bitmapId, CWnd* pParent = NULL);

    // The picture size the dialog lays out for: 345 x 265 for the About picture (its own
    // size), 490 x 340 for every other.
    static CSize GetPictureSize(int bitmapId);
    // The window size: 1.1 times the picture wide, 1.24 times it high (truncated).
    static CSize GetDialogSize(int bitmapId);
    // Where the picture is painted, in client coordinates.
    static CRect GetPictureRect(int bitmapId);
    // Where the frame around the picture goes, in client coordinates.
    static CRect GetFrameRect(int bitmapId);

    // The resource id of the bitmap shown.
    int m_bitmapId;
    // Whether the check box is shown: not for the About pictures 198 and 203.
    int m_showCheckBox;
    // The check box's state, read when the dialog closes.
    BOOL m_displayTips;

    CWnd m_frame;
    CWnd m_close;
    CWnd m_checkBox;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // The only button has the cancel id: the check box is read first.
    void OnCancel() override;

    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    DECLARE_MESSAGE_MAP()
};
