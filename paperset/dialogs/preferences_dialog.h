// The Preferences dialog: the unit of measurement, the snap grid and the desktop colour. It
// reads the section "Preference" of the profile when it opens and writes it on OK; the view
// then takes the new values over.
#pragma once

#include <mfc.h>

#include "paperset/dialogs/swatch_button.h"

class CPreferencesDlg : public CDialog
{
public:
    explicit CPreferencesDlg(CWnd* pParent = NULL);

    CSwatchButton m_desktopColor;
    CComboBox m_snapWidth;
    CComboBox m_snapHeight;
    CButton m_allowSoundBox;

    int m_allowSound;
    int m_snapOn;
    // The selection of the unit list: 0 inches, 1 centimetres.
    int m_units;
    // Inches.
    double m_guideSnap;
    int m_warnMissingClipart;
    int m_showPrintableArea;

    // The snap lists' items for the current units: sixteenths of an inch from 1/16 to 1 inch,
    // or tenths from 0.1 to 1.5 marked in centimetres (other units become centimetres).
    void FillSnapLists();

    afx_msg void OnSelchangeUnits();
    afx_msg void OnDefault();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    DECLARE_MESSAGE_MAP()
};
