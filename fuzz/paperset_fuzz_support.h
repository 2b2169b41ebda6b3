// What the project and database fuzz targets share: a model host without a view and a ui that
// shows nothing, installed once.
#pragma once

#include <mfc.h>

#include <cstddef>
#include <cstdint>
#include <vector>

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

// The objects of a fuzzed database of the given class, read as a ".sty" or ".tpl" file is
// loaded; a damaged archive gives none. The caller owns them.
inline std::vector<CObject*> ReadFuzzedDatabase(const std::uint8_t* data, std::size_t size,
                                               const CRuntimeClass* objectClass)
{
    InstallQuietModel();
    CMemFile input(data, (UINT)size);
    std::vector<CObject*> objects;
    try
    {
        CArchive ar(&input, CArchive::load);
        ReadDatabaseObjects(ar, objectClass, objects);
    }
    catch (CException* e)
    {
        e->Delete();
    }
    return objects;
}

} // namespace paperset_fuzz
