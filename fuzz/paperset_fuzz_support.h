// What the project and database fuzz targets share: a model host without a view and a ui that
// shows nothing, installed once.
#pragma once

#include <mfc.h>

#include "paperset/model/model_host.h"
#include "paperset/model/paper_style_db.h"
#include "paperset/model/project.h"

namespace paperset_fuzz
{

class CQuietHost : public CModelHost {
public:
    CSize GetScreenResolution() override { return CSize(96, 96); }
    CSize GetDeviceResolution() override { return CSize(96, 96); }
    CDC* GetOutputDC() override { return nullptr; }
    void SetOutputDevice(CDC*, int, int) override {}
    double GetReduction() override { return 1.0; }
    CPoint GetPageOriginPixels() override { return CPoint(0, 0); }
    CString GetArtworkFolder() override { return CString("/nonexistent-artwork"); }
    CString GetMissingPicturePath() override { return CString("/nonexistent-artwork/notavail.wmf"); }
    void SetPrinterOrientation(int) override {}
    void SetPrinterPaperSize(int) override {}
    void RefreshView() override {}
};

class CQuietUi : public CDatabaseUi {
public:
    int ShowMessage(const CString&, UINT) override { return IDOK; }
};

inline void InstallQuietModel()
{
    static CQuietHost host;
    static CQuietUi ui;
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    SetModelHost(&host);
    SetModelUi(&ui);
    RegisterModelClasses();
}

} // namespace paperset_fuzz
