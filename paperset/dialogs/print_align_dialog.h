// The Print Alignment dialog: nudges the printed image on the paper in steps of 1/32 inch, up to
// 3/4 inch either way, so that it lines up with pre-printed stock, and prints a test page with
// the offsets it shows while the stored ones stay.
#pragma once

#include "paperset/dialogs/align_pad.h"
#include "paperset/dialogs/picture_button.h"

#include <mfc.h>

// What the dialog needs of the view: a test page printed with the stored alignment.
class IPrintAlignHost {
public:
    virtual ~IPrintAlignHost() = default;
    // preview: 1 for a print preview, 0 for a print.
    virtual void TestPrint(BOOL preview) = 0;
};

class CPrintAlignDlg : public CDialog
{
public:
    // Without a host the Test Print button is greyed.
    explicit CPrintAlignDlg(CWnd* pParent = NULL, IPrintAlignHost* host = nullptr);

    static constexpr int NUDGE_STEPS_PER_INCH = 32;
    // The farthest the offsets go either way, in inches.
    static constexpr double OFFSET_LIMIT = 0.75;

    int m_ready;
    CPictureButton m_up;
    CPictureButton m_right;
    CPictureButton m_center;
    CPictureButton m_left;
    CPictureButton m_down;
    // m_pad.m_offset holds the offsets the dialog edits: set before it runs, read after OK.
    CAlignPad m_pad;
    CString m_xText;
    CString m_yText;

    afx_msg void OnNudgeUp();
    afx_msg void OnNudgeRight();
    afx_msg void OnCenter();
    afx_msg void OnNudgeLeft();
    afx_msg void OnNudgeDown();
    afx_msg void OnTestPrint();
    afx_msg void OnHelp();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()

private:
    // One step of value by delta; beeps and stops at the limit.
    void Nudge(double& value, double delta);
    void ShowOffsets();

    IPrintAlignHost* m_pHost;
};
