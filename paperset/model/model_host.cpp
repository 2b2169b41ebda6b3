#include "model_host.h"

#include <cstdio>
#include <cstdlib>

CModelHost* g_modelHost = nullptr;

void SetModelHost(CModelHost* host) { g_modelHost = host; }
CModelHost* GetModelHost() { return g_modelHost; }

static CModelHost* Host(const char* operation)
{
    if (g_modelHost == nullptr) {
        fprintf(stderr, "paperset model: %s called before the view installed its host\n", operation);
        abort();
    }
    return g_modelHost;
}

CSize HostScreenResolution() { return Host("GetScreenResolution")->GetScreenResolution(); }
CSize HostDeviceResolution() { return Host("GetDeviceResolution")->GetDeviceResolution(); }
CDC* HostOutputDC() { return Host("GetOutputDC")->GetOutputDC(); }
void HostSetOutputDevice(CDC* dc, int x, int y) { Host("SetOutputDevice")->SetOutputDevice(dc, x, y); }
double HostReduction() { return Host("GetReduction")->GetReduction(); }
CPoint HostPageOriginPixels() { return Host("GetPageOriginPixels")->GetPageOriginPixels(); }
CString HostArtworkFolder() { return Host("GetArtworkFolder")->GetArtworkFolder(); }
CString HostMissingPicturePath() { return Host("GetMissingPicturePath")->GetMissingPicturePath(); }
void HostSetPrinterOrientation(int code) { Host("SetPrinterOrientation")->SetPrinterOrientation(code); }
void HostSetPrinterPaperSize(int code) { Host("SetPrinterPaperSize")->SetPrinterPaperSize(code); }
void HostRefreshView() { Host("RefreshView")->RefreshView(); }
CDrawable* HostCurrentPage() { return Host("GetCurrentPage")->GetCurrentPage(); }
CPoint HostScrollPosition() { return Host("GetScrollPosition")->GetScrollPosition(); }
