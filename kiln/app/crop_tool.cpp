// The Crop tool in a document window: the frame as the window's drag preview, the crop of the
// document to it and the copy of the framed composite into a new object.
#include "kiln/app/document_window.h"

#include "kiln/app/application.h"
#include "kiln/app/refresh_queue.h"
#include "kiln/app/window_procs.h"
#include "kiln/color/color_modes.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/open_file_registry.h"
#include "kiln/formats/file_dialogs.h"
#include "kiln/formats/file_types.h"
#include "kiln/formats/lrg_rect.h"
#include "kiln/formats/source_files.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/progress.h"
#include "kiln/palettes/info_palette.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/swap_files.h"
#include "kiln/tiles/tiled_image.h"
#include "kiln/tools/crop_frame.h"
#include "kiln/tools/tool_dispatch.h"
#include "kiln/tools/tool_options.h"
#include "kiln/ui/window_helpers.h"

#include <vector>

namespace
{

// Background refresh that goes on under a drag, a few entries a pass.
constexpr int DRAG_REFRESH_ENTRIES = 5;

// The frame's view of a document window.
class CCropFrameView final : public ICropFrameWindow
{
public:
    explicit CCropFrameView(CDocumentWindow* window) : m_window(window) {}

    CRealPoint ViewToImage(CIntPoint p) const override { return m_window->ViewPointToImageReal(p); }
    CIntPoint ImageToView(CRealPoint p) const override { return m_window->ImageRealPointToView(p); }
    CIntRect GetViewRect() const override { return m_window->GetViewRect(); }
    CIntRect GetClientRect() const override { return m_window->GetClientArea(); }
    void BeginFrameDrawing() override { m_window->BeginDraw(); }
    void EndFrameDrawing() override { m_window->EndDraw(); }
    void SaveDrawState() override { m_window->PushDC(); }
    void RestoreDrawState() override { m_window->PopDC(); }
    void IntersectClip(const CIntRect& rect) override { m_window->IntersectClip(rect); }
    void DrawXorRect(const CIntRect& rect) override { m_window->DrawXorRect(rect); }
    void InvertRect(const CIntRect& rect) override { m_window->InvertRectAt(rect); }
    int IsButtonDown() override { return m_window->IsLeftButtonDownNow() ? 1 : 0; }
    CIntPoint GetCursorPosition() override
    {
        CIntPoint p;
        m_window->GetMousePosition(&p);
        return p;
    }
    int IsShiftDown() override { return ::IsShiftDown() ? 1 : 0; }
    int IsAltDown() override { return ::IsAltDown() ? 1 : 0; }
    int IsCropToolCurrent() override { return g_app && g_app->GetCurrentTool() == TOOLNO_CROP; }
    void ConfineCursor(const CIntRect& clientRect) override { m_window->ConfineCursor(clientRect); }
    void ReleaseCursor() override { m_window->ReleaseCursor(); }
    void RefreshSomeEntries() override
    {
        CRefreshQueue* queue = m_window->GetRefreshQueue();
        for (int i = 0; i < DRAG_REFRESH_ENTRIES && queue && !queue->IsEmpty(); ++i)
            queue->DrainStep();
    }
    // The frame is in full-resolution image pixels, which are the target object's pixels too.
    void ShowFrameSize(const CRealRect& rect) override
    {
        if (CInfoPalette* info = GetPalettes().info)
            info->SetDelta(static_cast<int>(rect.Width()), static_cast<int>(rect.Height()));
    }

private:
    CDocumentWindow* m_window;
};

IToolOptions& ToolOptions()
{
    IToolOptions* options = g_toolOptionsService.Get();
    return options ? *options : GetStoredToolOptions();
}

long TilesOf(CIntPoint size)
{
    return static_cast<long>((size.x + TILE_SIZE - 1) / TILE_SIZE) *
           ((size.y + TILE_SIZE - 1) / TILE_SIZE);
}

// The swap room a new object of that size takes with all its levels.
long NewObjectTiles(CIntPoint size, int channels, int levels)
{
    long tiles = 0;
    for (int i = 0; i < levels; ++i)
    {
        tiles += TilesOf(CIntPoint(size.x > 1 ? size.x : 1, size.y > 1 ? size.y : 1)) * channels;
        size = CIntPoint(size.x / 2, size.y / 2);
    }
    return tiles;
}

// The composite's full-resolution pixels of the rectangle into the object's level 0, one tile
// row at a time. 0 on failure; *cancelled when the user stopped it.
int CopyCompositeInto(CObjectLayer* composite, const CIntRect& rect, CObjectLayer* object,
                      int* cancelled)
{
    CTiledImage* from = composite->GetLevel0();
    CTiledImage* to = object->GetLevel0();
    const int w = rect.Width();
    const int h = rect.Height();
    const int channels = object->GetChannelCount();
    std::vector<std::uint8_t> row;
    try
    {
        row.resize(static_cast<std::size_t>(w));
    }
    catch (...)
    {
        return 0;
    }
    int ok = 1;
    for (int r = 0; ok && !*cancelled && r < to->GetTileRows(); ++r)
    {
        const int top = r * TILE_SIZE;
        const int bottom = top + TILE_SIZE < h ? top + TILE_SIZE : h;
        for (int y = top; ok && y < bottom; ++y)
            for (int c = 0; ok && c < channels; ++c)
                ok = from->GetRowSegmentPacked(rect.left, rect.top + y, c, w, row.data()) &&
                     to->PutRow(y, c, row.data());
        for (int c = 0; c < to->GetTileColumns(); ++c)
            StepProgress();
        *cancelled = PollUserCancel() ? 1 : 0;
    }
    return ok;
}

// The Save dialog of the LRG type until it gives a file no open document reads. 0 when it was
// cancelled.
int AskForUnusedLrgPath(char* path)
{
    for (;;)
    {
        if (!ShowSaveAsDialogForType(path, FILE_FORMAT_LRG))
            return 0;
        const COpenFileRegistry* registry = GetOpenFileRegistry();
        if (!registry || registry->GetUseCount(path) == 0)
            return 1;
        char name[PATH_BUFFER] = "";
        GetFileNamePart(name, path);
        ShowErrorBox(IDS_FILE_IN_USE, name);
    }
}

} // namespace

void CDocumentWindow::DrawDragPreview(const CIntRect& clip)
{
    if (!m_dragPreview)
        return;
    CCropFrameView view(this);
    m_dragPreview->Draw(&view, clip);
}

CursorId CDocumentWindow::GetDragPreviewCursor(CIntPoint point)
{
    if (!m_dragPreview)
        return -1;
    CCropFrameView view(this);
    return m_dragPreview->GetCursor(point, &view);
}

void CDocumentWindow::CropTool(CIntPoint point)
{
    CComposition* c = GetComposition();
    if (!m_document || !c)
        return;
    if (c->GetObjectCount() == 0)
    {
        SoundBeep();
        return;
    }
    m_document->ClearUndo();
    CCropFrameView view(this);
    auto* frame = dynamic_cast<CCropFrame*>(m_dragPreview);
    if (!frame)
    {
        frame = new CCropFrame;
        if (!frame)
        {
            ReportSystemError();
            return;
        }
        CToolSizeSettings settings;
        ToolOptions().GetCropSettings(&settings);
        frame->SetSettings(settings);
        // The window's repaints draw the frame again from here on, also under its first drag.
        SetDragPreview(frame);
        frame->DragNew(&view, point);
        // The button messages the drag polled through are not clicks of their own.
        FlushMouseMessages();
        return;
    }
    if (frame->DragHandle(&view, point))
    {
        FlushMouseMessages();
        return;
    }
    const CIntRect rect = frame->GetViewRect(&view);
    const bool inside = rect.ContainsPoint(point);
    const bool alt = IsAltDown();
    EndDragPreview();
    if (inside && !rect.IsEmpty())
    {
        if (alt)
            CropIntoNewObject(rect);
        else
            CropDocumentToView(rect);
    }
    if (g_app)
        g_app->RefreshMenus();
}

int CDocumentWindow::CropDocumentToView(const CIntRect& viewRect)
{
    CComposition* c = GetComposition();
    const CIntRect crop =
        CObjectLayer::ScaleIntRectFromLevel(ViewRectToImage(viewRect), c->GetViewLevel());
    if (!m_document->RecordCropUndo(crop))
    {
        ReportSystemError();
        return 0;
    }
    if (!c->ResizeCanvas(crop.GetSize(), CIntPoint(-crop.left, -crop.top)))
    {
        m_document->ClearUndo();
        ReportSystemError();
        return 0;
    }
    SetPendingArea(nullptr);
    FitWindowToImage();
    UpdateScrollBars();
    InvalidateAll();
    MarkAllRefreshes(1);
    return 1;
}

int CDocumentWindow::CropIntoNewObject(const CIntRect& viewRect)
{
    CComposition* c = GetComposition();
    CObjectLayer* composite = c->GetCompositeImage();
    if (!composite || !g_app)
        return 0;
    const int level = c->GetViewLevel();
    const CIntRect atLevel = CIntRect::Intersect(ViewRectToImage(viewRect), c->GetViewLevelRect());
    if (atLevel.IsEmpty())
        return 1;
    const CIntRect rect = CIntRect::Intersect(CObjectLayer::ScaleIntRectFromLevel(atLevel, level),
                                              composite->GetLocalRect());
    if (rect.IsEmpty())
        return 1;
    const int kiln = c->IsKilnMode();
    const int channels = composite->GetChannelCount();
    if (!CheckSwapSpace(NewObjectTiles(rect.GetSize(), channels, c->GetLevelCount()),
                        GetAvailableSwapTiles()))
        return 1;
    char path[PATH_BUFFER] = "";
    if (kiln && !AskForUnusedLrgPath(path))
        return 1;

    int cancelled = 0;
    if (!c->RenderRect(rect, 0, &cancelled) || cancelled)
    {
        if (!cancelled)
            ReportSystemError();
        return cancelled ? 1 : 0;
    }
    const int mode = c->GetColorMode();
    const int undoDepth = g_app->GetUndoLevels() + 1;
    auto* object = new CObjectLayer(rect.Width(), rect.Height(), mode, MakeWhiteColor(mode),
                                    channels, undoDepth, kiln);
    if (!object || !object->IsValid())
    {
        delete object;
        ReportSystemError();
        return 0;
    }
    object->SetFillSource(1);
    object->SetSelected(1);
    long total = object->GetLevel0TileCount();
    if (kiln)
        total = object->GetTotalTileCount();
    BeginProgress(IDS_UPDATING_COMPOSITE, static_cast<int>(total), 0);
    int ok = CopyCompositeInto(composite, rect, object, &cancelled);
    if (ok && !cancelled && kiln)
        ok = object->BuildReducedLevels(1, &cancelled, nullptr);
    EndProgress();
    if (ok && !cancelled && kiln)
    {
        ok = WriteLrgRect(path, 0, c->GetResolutionUnit(), c->GetResolution(), &cancelled, 1,
                          object, nullptr, c->GetColorTable());
        delete object;
        object = nullptr;
        if (ok && !cancelled)
        {
            object = OpenImageFileAsObject(path, FILE_FORMAT_LRG, undoDepth, 0, 1, nullptr, nullptr,
                                           nullptr, &cancelled, nullptr);
            // The reader showed its own message.
            if (!object)
                return cancelled ? 1 : 0;
            if (cancelled)
            {
                delete object;
                return 1;
            }
            object->SetSelected(1);
        }
    }
    if (!ok || cancelled)
    {
        delete object;
        if (!cancelled)
            ReportSystemError();
        return cancelled ? 1 : 0;
    }
    if (!m_document->RecordCropObjectsUndo())
    {
        delete object;
        ReportSystemError();
        return 0;
    }
    ResetObjectOutlines();
    c->DeselectAllObjects();
    if (!c->AddObject(object, rect.TopLeft()))
    {
        delete object;
        m_document->ClearUndo();
        ReportSystemError();
        return 0;
    }
    InvalidateAll();
    MarkAllRefreshes(1);
    g_app->SelectToolByPalette(TOOLNO_SELECT);
    return 1;
}
