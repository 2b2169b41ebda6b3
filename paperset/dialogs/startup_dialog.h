// The start-up chooser: four picture buttons start a letterhead set, a certificate, an
// advertisement or sign, or a logo; Help and Exit beside them. The pictures are files in the
// program folder, painted afresh on every paint.
#pragma once

#include "startup_button.h"

#include <mfc.h>

class CFilename;

// Paints a raster picture file stretched into `rect` of `pDC`. Returns 1 when it was painted;
// 0 (after a beep) when the picture could not be loaded, leaving the rectangle as it was.
int PaintPictureFile(CDC* pDC, const CRect& rect, const CFilename& picture);

class CStartupDlg : public CDialog {
public:
    // `projectOpen`: the editor already shows a project, so Exit only closes the chooser and
    // reads "Close".
    explicit CStartupDlg(CWnd* pParent = NULL, BOOL projectOpen = FALSE);

    // The project class of the button pressed; null until one is.
    const CRuntimeClass* m_chosenClass;
    BOOL m_projectOpen;

    CWnd m_help;
    CWnd m_exit;
    CStartupButton m_paperset;
    CStartupButton m_certificate;
    CStartupButton m_sign;
    CStartupButton m_logo;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnPaint();
    afx_msg void OnPaperset();
    afx_msg void OnCertificate();
    afx_msg void OnSign();
    afx_msg void OnLogo();
    afx_msg void OnHelp();

    DECLARE_MESSAGE_MAP()

private:
    void Choose(const CRuntimeClass* projectClass);
};
