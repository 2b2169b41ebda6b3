// The application as a palette test without documents or windows sees it: no brush, no sets,
// no document windows, the canvas tools' stored defaults. A test's own application derives from
// it and answers only what it watches; the six questions every palette asks stay its own.
#pragma once

#include "kiln/palettes/palette_application.h"

namespace kiln_test
{

class CPaletteApplicationStandIn : public IPaletteApplication
{
public:
    CBrushDescriptor* GetCurrentBrush() override { return nullptr; }
    void SetSelectObject(int) override {}
    void SetRealTimeDragging(int) override {}
    int GetBucketTolerance() override { return 50; }
    int GetBucketOpacity() override { return 100; }
    int GetBucketAntiAlias() override { return 1; }
    int GetWandTolerance() override { return 50; }
    int GetWandOpacity() override { return 100; }
    int GetWandAntiAlias() override { return 1; }
    void SetBucketTolerance(int) override {}
    void SetBucketOpacity(int) override {}
    void SetBucketAntiAlias(int) override {}
    void SetWandTolerance(int) override {}
    void SetWandOpacity(int) override {}
    void SetWandAntiAlias(int) override {}
    void SetEyedropperRadius(int) override {}
    int LoadDefaultGradientSet() override { return 0; }
    CObjectPaletteCommands* GetObjectsController() override { return nullptr; }
    CChannelsContext* GetChannelsContext() override { return nullptr; }
    void SetCursorById(int) override {}
    CDocumentWindow* GetDocumentWindowAt(CIntPoint) override { return nullptr; }
    void DrawImageFrame(CDocumentWindow*) override {}
    CTileStateStack* GetObjectReferenceTile(CDocumentWindow*, CObjectLayer*) override
    {
        return nullptr;
    }
    void SetChannelsRefreshPending(CDocumentWindow*) override {}
    void UpdateMenus() override {}
    void RedrawFastMaskWindows() override {}
    IPathView* GetDocumentPathView(CImageDocument*) override { return nullptr; }
    CImageDocument* GetDocumentAtScreenPoint(CIntPoint) override { return nullptr; }
    void DrawDocumentFrame(CImageDocument*) override {}
    void ActivateDocument(CImageDocument*) override {}
    int GetMdiClientHeight() override { return 0; }
    CIntPoint GetScreenSize() override { return CIntPoint(); }
    bool HasDocumentWindow() override { return false; }
    void SetPreviewRefreshPending(int) override {}
    CBrushSetManager* GetBrushSetManager() override { return nullptr; }
};

} // namespace kiln_test
