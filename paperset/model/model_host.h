// The model's only way to the view that shows it. The view implements the host
// and installs it once; nothing in the model includes the view.
#pragma once

#include <mfc.h>

class CDrawable;

class CModelHost {
public:
    virtual ~CModelHost() = default;

    virtual CSize GetScreenResolution() = 0;
    virtual CSize GetDeviceResolution() = 0;
    virtual CDC* GetOutputDC() = 0;
    // A resolution of -1 keeps the old one.
    virtual void SetOutputDevice(CDC* dc, int resolutionX, int resolutionY) = 0;
    virtual double GetReduction() = 0;
    virtual CPoint GetPageOriginPixels() = 0;
    virtual CString GetArtworkFolder() = 0;
    virtual CString GetMissingPicturePath() = 0;
    virtual void SetPrinterOrientation(int code) = 0;
    virtual void SetPrinterPaperSize(int code) = 0;
    virtual void RefreshView() = 0;
    virtual CDrawable* GetCurrentPage() { return nullptr; }

    // The view window itself (dialogs centre over it, text is measured in its client DC).
    virtual HWND GetHostWindow() { return nullptr; }
    // The view's scroll position in pixels (trackers are drawn and hit relative to it).
    virtual CPoint GetScrollPosition() { return CPoint(0, 0); }
    // Editing requests of CDrawable::Edit: the property sheet for shapes, the view's
    // own editors for text and clipart.
    virtual void EditObjectProperties(CDrawable* object) { (void)object; }
    virtual void EditText(CDrawable* object) { (void)object; }
    virtual void EditClipart(CDrawable* object) { (void)object; }
};

extern CModelHost* g_modelHost;
void SetModelHost(CModelHost* host);
CModelHost* GetModelHost();

// Forwarders: each calls the installed host; calling one with no host installed
// is an internal error that stops the program with a message.
CSize HostScreenResolution();
CSize HostDeviceResolution();
CDC* HostOutputDC();
void HostSetOutputDevice(CDC* dc, int resolutionX, int resolutionY);
double HostReduction();
CPoint HostPageOriginPixels();
CString HostArtworkFolder();
CString HostMissingPicturePath();
void HostSetPrinterOrientation(int code);
void HostSetPrinterPaperSize(int code);
void HostRefreshView();
CDrawable* HostCurrentPage();
CPoint HostScrollPosition();
