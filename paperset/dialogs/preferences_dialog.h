// The Preferences dialog: the unit of measurement, the snap grid and the desktop colour. It
// reads the section "Preference" of the profile when it opens and writes it on OK; the view
// then takes the new values over.
#pragma once

#include <mfc.h>

#include "paperset/dialogs/color_picker.h"
#include "paperset/dialogs/swatch_button.h"

class CPreferencesDlg : public CDialog
{
public:
    // The desktop colour is chosen from the colour picker's cells, whose colours come from
    // colors; without one the swatch only shows the colour.
    explicit CPreferencesDlg(CWnd* pParent = NULL, IPickerColorSource* colors = nullptr);
    ~CPreferencesDlg() override;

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
    // Opens the colour picker under the swatch, starting from the swatch's colour.
    afx_msg void OnDesktopColor();
    // The picker has finished: it goes away, and a chosen colour shows in the swatch.
    void OnColorChosen();

    // The open picker and the dialog that opened it; one at a time, since it holds the mouse.
    static CColorPicker* s_pPicker;
    static CPreferencesDlg* s_pOwner;
    // Where the picker writes the colour chosen.
    static COLORREF s_chosenColor;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    DECLARE_MESSAGE_MAP()

private:
    static void OnPickerClosed(COLORREF* target);
    void ClosePicker();

    IPickerColorSource* m_pColors;
};
