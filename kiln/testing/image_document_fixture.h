// Image documents over a running engine, with a window and a shell that record what the
// document asks of them.
#pragma once

#include "kiln/document/image_document.h"
#include "kiln/foundation/color_values.h"
#include "kiln/foundation/progress.h"
#include "kiln/testing/composition_fixture.h"
#include "platform/win32/testing/message_box_script.h"

#include <win32.h>
#include <win32_harness.h>

#include <algorithm>
#include <string>
#include <vector>

class CRecordingDocumentWindows final : public IDocumentWindows
{
public:
    CDocumentWindow* CreateDocumentWindow(CImageDocument* document, CIntPoint size,
                                          int zoom) override
    {
        m_document = document;
        m_size = size;
        m_zoom = zoom;
        Log("create");
        return m_refuse ? nullptr : Window();
    }
    void SetFitZoom(CDocumentWindow*, int zoom) override
    {
        m_fitZoom = zoom;
        Log("fit zoom");
    }
    void MarkAllRefreshes(CDocumentWindow*) override { Log("all refreshes"); }
    void SetObjectsRefreshPending(CDocumentWindow*) override { Log("objects refresh"); }
    void SetDocumentRefreshPending(CDocumentWindow*) override { Log("document refresh"); }
    void SetMenuRefreshPending(CDocumentWindow*) override { Log("menu refresh"); }
    void RestartRenderJob(CDocumentWindow*) override { Log("restart render"); }
    void InvalidateAll(CDocumentWindow*) override { Log("invalidate"); }
    void UpdateNow(CDocumentWindow*) override { Log("update now"); }
    void RepaintNow(CDocumentWindow*) override { Log("repaint"); }
    void InvalidateObjects(CDocumentWindow*, int selectedOnly) override
    {
        Log(selectedOnly ? "invalidate selected" : "invalidate objects");
    }
    void InvalidateObject(CDocumentWindow*, CObjectLayer*) override { Log("invalidate object"); }
    void RebuildObjectOutlines(CDocumentWindow*) override { Log("rebuild outlines"); }
    void ResetObjectOutlines(CDocumentWindow*) override { Log("reset outlines"); }
    void DrawObjectOutlines(CDocumentWindow*) override { Log("draw outlines"); }
    void RedrawRulerMarks(CDocumentWindow*) override { Log("ruler marks"); }
    void UpdateInfoPalette(CDocumentWindow*) override { Log("info"); }
    void ShowMemorySize(CDocumentWindow*) override { Log("memory text"); }
    void UpdateZoomMenuChecks(CDocumentWindow*) override { Log("zoom checks"); }
    void UpdateScrollBars(CDocumentWindow*) override { Log("scroll bars"); }
    void SetFocus(CDocumentWindow*) override { Log("focus"); }
    void StartActivationTimer(CDocumentWindow*, int ticks) override
    {
        m_timerTicks = ticks;
        Log("timer");
    }
    CIntPoint GetClientSize(CDocumentWindow*) override { return m_clientSize; }
    void SetClientSize(CDocumentWindow*, CIntPoint size) override
    {
        m_clientSize = size;
        Log("client size");
    }
    void FitWindowToImage(CDocumentWindow*) override { Log("fit window"); }
    void GetViewState(CDocumentWindow*, int* zoom, CIntPoint* a, CIntPoint* b) override
    {
        *zoom = m_viewZoom;
        *a = m_scrollA;
        *b = m_scrollB;
    }
    void SetViewState(CDocumentWindow*, int zoom, CIntPoint a, CIntPoint b) override
    {
        m_viewZoom = zoom;
        m_scrollA = a;
        m_scrollB = b;
    }
    CRealRect ImageRectThroughView(CDocumentWindow*, const CIntRect& rect) override
    {
        return CRealRect(rect.left, rect.top, rect.right, rect.bottom);
    }
    void SetPendingArea(CDocumentWindow*, const CRealRect* area) override
    {
        m_hasPendingArea = area != nullptr;
        if (area)
            m_pendingArea = *area;
    }

    CIntRect GetVisibleImageRect(CDocumentWindow*) override { return m_visibleRect; }
    IProgress* BeginJobProgress(CDocumentWindow*, long total) override
    {
        m_jobTotal = total;
        Log("begin job");
        return m_jobProgress;
    }
    void EndJobProgress(CDocumentWindow*) override { Log("end job"); }
    CRealPoint GetViewCenterInImage(CDocumentWindow*) override { return m_viewCenter; }
    void SetZoomAbout(CDocumentWindow*, int zoom, CRealPoint imagePoint) override
    {
        m_viewZoom = zoom;
        m_zoomPoint = imagePoint;
        Log("zoom about centre");
    }
    CRealPoint GetViewTopLeftInImage(CDocumentWindow*) override { return m_viewTopLeft; }
    void SetZoomKeepingTopLeft(CDocumentWindow*, int zoom, CRealPoint imagePoint) override
    {
        m_viewZoom = zoom;
        m_zoomPoint = imagePoint;
        Log("zoom at top-left");
    }
    int GetZoom(CDocumentWindow*) override { return m_viewZoom; }
    void MarkRenderState(CDocumentWindow*) override { Log("render state"); }
    void SetViewRefreshPending(CDocumentWindow*) override { Log("view refresh"); }

    static CDocumentWindow* Window() { return reinterpret_cast<CDocumentWindow*>(0x4000); }
    void Log(const char* call) { m_calls.emplace_back(call); }
    bool Called(const char* call) const
    {
        return std::find(m_calls.begin(), m_calls.end(), call) != m_calls.end();
    }

    bool m_refuse = false;
    CImageDocument* m_document = nullptr;
    CIntPoint m_size;
    int m_zoom = 99;
    int m_fitZoom = 99;
    CIntRect m_visibleRect{0, 0, 640, 480};
    int m_timerTicks = 0;
    CIntPoint m_clientSize{640, 480};
    int m_viewZoom = 0;
    CIntPoint m_scrollA;
    CIntPoint m_scrollB;
    bool m_hasPendingArea = false;
    CRealRect m_pendingArea;
    IProgress* m_jobProgress = nullptr;
    long m_jobTotal = -1;
    CRealPoint m_viewCenter;
    CRealPoint m_viewTopLeft;
    CRealPoint m_zoomPoint;
    std::vector<std::string> m_calls;
};

class CRecordingDocumentShell final : public IDocumentShell
{
public:
    CImageDocument* GetActiveDocument() override { return m_active; }
    void SetActiveDocument(CImageDocument* document) override { m_active = document; }
    int IsFrameMinimized() override { return m_minimized; }
    CIntPoint GetMdiClientSize() override { return m_mdiClient; }
    CIntPoint GetDialogFrameSize() override { return CIntPoint(4, 4); }
    int GetCaptionHeight() override { return 20; }
    void ShowFrameMaximized() override
    {
        m_minimized = 0;
        m_mdiClient = m_maximizedClient;
        Log("maximize");
    }
    int GetShowRulers() override { return m_rulers; }
    void UpdateFreeMemoryDisplay() override { ++m_memoryDisplays; }
    void UpdateMenus() override { Log("menus"); }
    void CheckColorModeItem(int colorMode) override { m_colorCheck = colorMode; }
    void ClearColorModeChecks() override { m_colorCheck = -1; }
    void CheckWorkModeItem(int kilnMode) override { m_workCheck = kilnMode; }
    void ClearWorkModeChecks() override { m_workCheck = -1; }
    void NotifyColorMode(int colorMode) override { m_notifiedColorMode = colorMode; }
    void NotifyWorkMode(int kilnMode) override { m_notifiedWorkMode = kilnMode; }
    void SetBrushLevel(int level) override { m_brushLevel = level; }
    void UpdateShapeSize() override {}
    void SetMaskModeButton(int maskMode) override { m_maskButton = maskMode; }
    void RefreshChannelsPalette() override { Log("channels"); }
    void RefreshObjectsPalette() override { Log("objects"); }
    void RefreshPathsPalette() override { Log("paths"); }
    void SetSwatchesColorTable(CColorTable* table, int) override { m_swatchesTable = table; }
    void ClearStatusInfo() override { Log("status cleared"); }
    int IsSelectionPathShown() override { return 0; }
    void DrawSelectionPath() override {}
    void GetToolsColorForMode(int colorMode, CColorTable*, CColor* color) override
    {
        m_toolsColorMode = colorMode;
        *color = m_toolsColor;
    }
    int IsShiftDown() override { return m_shift; }

    void Log(const char* call) { m_calls.emplace_back(call); }

    CImageDocument* m_active = nullptr;
    int m_minimized = 0;
    CIntPoint m_mdiClient{1200, 900};
    CIntPoint m_maximizedClient{1600, 1000};
    int m_rulers = 0;
    int m_memoryDisplays = 0;
    int m_colorCheck = -2;
    int m_workCheck = -2;
    int m_notifiedColorMode = -1;
    int m_notifiedWorkMode = -1;
    int m_brushLevel = -1;
    int m_maskButton = -1;
    CColorTable* m_swatchesTable = nullptr;
    CColor m_toolsColor;
    int m_toolsColorMode = -1;
    int m_shift = 0;
    std::vector<std::string> m_calls;
};

struct CDocumentDeleter
{
    void operator()(CImageDocument* d) const { delete d; }
};
using DocumentPtr = std::unique_ptr<CImageDocument, CDocumentDeleter>;

class CImageDocumentFixture : public CCompositionFixture
{
protected:
    void SetUp() override
    {
        CCompositionFixture::SetUp();
        m_previousWindows = g_documentWindowsService.Get();
        m_previousShell = g_documentShellService.Get();
        g_documentWindowsService.Install(&m_windows);
        g_documentShellService.Install(&m_shell);
        CImageDocument::SetUntitledCounter(0);
        w32::HarnessReset();
        w32test::ScriptMessageBoxes(&m_boxes, &m_answers);
    }
    void TearDown() override
    {
        w32::HarnessReset();
        g_documentWindowsService.Install(m_previousWindows);
        g_documentShellService.Install(m_previousShell);
        CCompositionFixture::TearDown();
    }
    // A document over a new composition of the size; the document owns the composition.
    DocumentPtr MakeDocument(int width, int height, int kiln = 0, const char* path = nullptr,
                             int mode = COLOR_MODE_RGB)
    {
        CompositionPtr c = MakeComposition(width, height, mode, kiln);
        return DocumentPtr(new CImageDocument(c.release(), CIntPoint(1200, 900), path, 19));
    }
    // An object of the size added to the document's composition at a position, selected.
    CObjectLayer* AddObject(CImageDocument* document, int width, int height,
                            CIntPoint position = CIntPoint())
    {
        CComposition* c = document->GetComposition();
        CObjectLayer* object = NewObject(width, height, c->GetColorMode(), c->IsKilnMode());
        EXPECT_EQ(c->AddObject(object, position), 1);
        object->SetSelected(1);
        return object;
    }

    CRecordingDocumentWindows m_windows;
    CRecordingDocumentShell m_shell;
    IDocumentWindows* m_previousWindows = nullptr;
    IDocumentShell* m_previousShell = nullptr;
    std::vector<w32::HarnessMessageBox> m_boxes;
    std::vector<int> m_answers;
};
