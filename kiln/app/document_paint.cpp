// How a document window puts its document on the screen: painting only queues the damaged
// image area; the queue's steps render it band by band through the shared display buffer and
// draw the overlays again on top. Also the rulers, the marching ants, the XOR frames, handles,
// anchors and markers, and the job window through which the refresh queue and the render job
// reach this window.
#include "kiln/app/document_window.h"

#include "kiln/app/application.h"
#include "kiln/app/cursors.h"
#include "kiln/app/paint_bands.h"
#include "kiln/app/refresh_queue.h"
#include "kiln/app/render_job.h"
#include "kiln/app/rulers.h"
#include "kiln/app/startup.h"
#include "kiln/document/compositing.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/path_collection.h"
#include "kiln/foundation/point_containers.h"
#include "kiln/foundation/units.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/status_bar.h"
#include "kiln/tiles/tiled_image.h"
#include "kiln/tools/crop_frame.h"
#include "kiln/ui/level_display.h"
#include "kiln/ui/window_helpers.h"

#include <cmath>

namespace
{

constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr CursorId RULER_ORIGIN_CURSOR = 21;
constexpr int STAMP_PAINT_MODE = 3;
constexpr int MARKER_HALF = 8;

// Outline point edge flags.
constexpr std::uint8_t EDGE_TOP = 1;
constexpr std::uint8_t EDGE_BOTTOM = 2;
constexpr std::uint8_t EDGE_LEFT = 4;
constexpr std::uint8_t EDGE_RIGHT = 8;

// The marching ants' dashes: three white, three black along each diagonal, swapped by phase.
COLORREF AntColor(CIntPoint p, int phase)
{
    const int k = ((p.x + p.y) % 6 + 6) % 6;
    return (k < 3) == (phase == 0) ? WHITE : BLACK;
}

CIntPoint Trunc(CRealPoint p)
{
    return CIntPoint(static_cast<int>(p.x), static_cast<int>(p.y));
}

// The stamp marker's state between calls.
CIntPoint g_markerMouse;
CIntRect g_markerRect;

// The refresh queue's and the render job's view of a real document window.
class CDocumentJobWindow final : public CCompositionJobWindow
{
public:
    explicit CDocumentJobWindow(CDocumentWindow* window) : m_window(window) {}

    CIntRect GetClientRect() override { return m_window->GetClientArea(); }
    int GetZoom() override { return m_window->GetZoom(); }
    CIntRect ViewRectToImage(const CIntRect& rect) override
    {
        return m_window->ViewRectToImage(rect);
    }
    CIntRect ImageRectToView(const CIntRect& rect) override
    {
        return m_window->ImageRectToView(rect);
    }
    int RenderRectAtLevel(const CIntRect& rect, int level, int* budget, int compute,
                          int interruptible, int* cancelled) override
    {
        return m_window->RenderRectAtLevel(rect, level, budget, compute, interruptible, cancelled);
    }
    int PrepareRectAtLevel(const CIntRect& rect, int level, int* counter) override
    {
        return m_window->PrepareRectAtLevel(rect, level, counter);
    }
    void IntersectClip(const CIntRect& rect) override { m_window->IntersectClip(rect); }
    void SetProgressText(const char* text) override
    {
        m_window->SetStatusText(text && *text ? text : nullptr);
    }
    int HasStatusBar() override { return GetPalettes().statusBar != nullptr; }
    void BeginProgressBar(int total) override
    {
        if (CStatusBarPalette* bar = GetPalettes().statusBar)
            bar->BeginProgress(total);
    }
    void StepProgressBar() override
    {
        if (CStatusBarPalette* bar = GetPalettes().statusBar)
            bar->StepProgress();
    }
    void RepaintStatusBar() override
    {
        if (CStatusBarPalette* bar = GetPalettes().statusBar)
            bar->Repaint();
    }
    void RefreshChannelsPalette() override
    {
        if (IDocumentShell* shell = g_documentShellService.Get())
            shell->RefreshChannelsPalette();
    }
    void RebuildObjectOutlines() override { m_window->RebuildObjectOutlines(); }
    void RefreshObjectsPalette() override
    {
        if (IDocumentShell* shell = g_documentShellService.Get())
            shell->RefreshObjectsPalette();
    }
    void RefreshMenus() override
    {
        if (g_app)
            g_app->RefreshMenus();
    }
    void RefreshMemorySize() override
    {
        if (CImageDocument* d = m_window->GetDocument())
            d->RefreshMemorySize();
    }

private:
    CComposition* Composition() override { return m_window->GetComposition(); }

    CDocumentWindow* m_window;
};

} // namespace

IJobWindow* MakeDocumentJobWindow(CDocumentWindow* window)
{
    return new CDocumentJobWindow(window);
}

CRefreshQueue::CRefreshQueue(CDocumentWindow* window) : CRefreshQueue(MakeDocumentJobWindow(window))
{
    m_ownedWindow = m_window;
}

CRenderJob::CRenderJob(CDocumentWindow* window) : CRenderJob(MakeDocumentJobWindow(window))
{
    m_ownedWindow = m_window;
}

// --- painting ---------------------------------------------------------------------------------

int CDocumentWindow::OnPaint(const CIntRect& update)
{
    CComposition* composition = GetComposition();
    if (!composition)
        return 1;
    const CIntPoint s = doc_view::ShiftBy(composition->GetViewLevelSize(), m_zoom);
    const CIntRect v = GetViewRect();
    const int g = g_app ? g_app->GetViewBackgroundGrey() : 192;
    const COLORREF grey = RGB(g, g, g);

    PushDC();
    IntersectClip(update);
    CIntRect bands[4];
    const int n = ComputeSurroundBands(v, s, bands);
    for (int i = 0; i < n; ++i)
        FillRectColor(bands[i], grey);
    // Over the surround only: the image part gets it when the queue repaints that part.
    for (int i = 0; i < n; ++i)
    {
        const CIntRect band = CIntRect::Intersect(bands[i], update);
        if (!band.IsEmpty())
            DrawDragPreview(band);
    }
    PopDC();

    XorSelectionPath();
    if (!DrawRulers(update))
        return 0;
    const CIntRect r = QueuedPaintRect(update, GetVisibleImageArea());
    if (r.IsEmpty() || !m_refreshQueue)
        return 1;
    return m_refreshQueue->AddRegion(r, m_allowCoarsePreview);
}

int CDocumentWindow::RenderRectAtLevel(const CIntRect& rect, int level, int* budget, int compute,
                                       int interruptible, int* cancelled)
{
    CComposition* composition = GetComposition();
    if (!composition)
        return 0;
    BeginDraw();
    const int z = m_zoom;
    const int viewLevel = composition->GetViewLevel();
    // A coarser level is drawn magnified to the same screen scale: the coarse preview.
    composition->SetViewLevelRaw(level);
    m_zoom = level + z - viewLevel;
    const int ok = PaintViewRect(rect, compute, budget, interruptible, cancelled);
    composition->SetViewLevelRaw(viewLevel);
    m_zoom = z;

    PushDC();
    IntersectClip(CIntRect::Intersect(rect, GetViewRect()));
    if (ok && !m_scrolling)
    {
        DrawObjectOutlines();
        DrawAllOutlinePixels();
        DrawStampAnchors();
        if (g_app && (g_app->IsCurrentToolPen() || g_app->GetShowSelectionPath()))
            XorSelectionPath();
        DrawDragPreview(GetViewRect());
    }
    PopDC();
    EndDraw();
    return ok;
}

int CDocumentWindow::PrepareRectAtLevel(const CIntRect& rect, int level, int* counter)
{
    CComposition* composition = GetComposition();
    if (!composition || !composition->GetCompositeImage())
        return 0;
    const int z = m_zoom;
    const int viewLevel = composition->GetViewLevel();
    composition->SetViewLevelRaw(level);
    m_zoom = level + z - viewLevel;
    const CIntRect r = ViewRectToImage(CIntRect::Intersect(rect, GetVisibleImageArea()));
    CTiledImage* image = composition->GetCompositeImage()->GetLevel(level);
    const int result =
        CLevelCompositor(image).CountReplaySteps(r, composition->GetObjectList(), level, counter);
    composition->SetViewLevelRaw(viewLevel);
    m_zoom = z;
    return result;
}

int CDocumentWindow::PaintViewRect(const CIntRect& rect, int compute, int* budget,
                                   int interruptible, int* cancelled)
{
    int localCancel = 0;
    if (!cancelled)
        cancelled = &localCancel;
    *cancelled = 0;
    CComposition* composition = GetComposition();
    if (!composition || !composition->GetCompositeImage() || !g_displayBuffer)
        return 0;
    const int palette = g_app && g_app->UsesDisplayPalette();
    CPaletteBitmapInfo info{};
    if (palette)
    {
        SelectDisplayPalette(GetHandle());
        FillIdentityIndexTable(&info);
    }
    const CIntPoint o = GetViewOrigin();
    const CIntPoint zoomed = doc_view::ShiftBy(composition->GetViewLevelSize(), m_zoom);
    const CIntRect image(0, 0, zoomed.x, zoomed.y);
    const CIntRect r = CIntRect::Intersect(
        CIntRect::Subtract(CIntRect::Add(CIntRect::Intersect(rect, GetViewRect()), m_scrollPos), o),
        image);
    if (r.IsEmpty())
        return 1;
    if (compute)
    {
        CTiledImage* level =
            composition->GetCompositeImage()->GetLevel(composition->GetViewLevel());
        const CIntRect levelRect = doc_view::ShiftBy(r, -m_zoom);
        int ok = 1;
        if (CLevelCompositor(level).CountPendingTiles(levelRect) > 0)
        {
            CJobProgress progress(m_refreshQueue);
            ok = CLevelCompositor(level).RenderRect(
                levelRect, composition->GetObjectList(), composition->GetViewLevel(),
                composition->GetBackgroundColor(), composition->GetMaskMode(), interruptible,
                cancelled, &progress, budget, composition->GetMatteIndex());
        }
        if (!ok || (budget && *budget != -1 && *budget <= 0) || *cancelled)
            return 0;
    }
    const int bits = palette ? 8 : 24;
    const int stride = static_cast<int>(DibStride(r.Width(), bits));
    const int rowsPerBand = RowsPerBand(stride);
    if (rowsPerBand <= 0)
        return 0;
    HDC dc = BeginDraw();
    if (!dc)
        return 0;
    CIntPoint d = r.TopLeft() + o - m_scrollPos;
    int ok = 1;
    for (int y0 = r.top; y0 < r.bottom && ok;)
    {
        const int n = std::min(rowsPerBand, r.bottom - y0);
        FillBitmapInfoHeader(&info.m_header, r.Width(), n, bits, stride * n);
        ok = composition->RenderViewToDib(g_displayBuffer, stride, CIntPoint(r.Width(), n), d,
                                          CIntPoint(r.left, y0), m_zoom, palette, 0);
        if (ok)
            SetDIBitsToDevice(dc, d.x, d.y, r.Width(), n, 0, 0, 0, n, g_displayBuffer,
                              reinterpret_cast<BITMAPINFO*>(&info),
                              palette ? DIB_PAL_COLORS : DIB_RGB_COLORS);
        d.y += n;
        y0 += n;
    }
    EndDraw();
    return ok;
}

// --- rulers ------------------------------------------------------------------------------------

int CDocumentWindow::DrawRulers(const CIntRect& update)
{
    CComposition* composition = GetComposition();
    if (!g_app || !g_app->GetShowRulers() || !GetDocument() || !composition)
        return 1;
    const CIntRect c = GetClientArea();
    const bool active = g_app->GetActiveDocument() == GetDocument();
    RulerScale scale;
    scale.unit = g_app->GetRulerUnit();
    scale.rel = m_zoom - composition->GetViewLevel();
    NormalizeResolution(composition->GetResolution(), composition->GetResolutionUnit(), &scale.ppi,
                        &scale.ppcm);
    const CIntPoint corner =
        Trunc(ViewPointToImageReal(CIntPoint(RULER_THICKNESS, RULER_THICKNESS)));
    PushDC();
    IntersectClip(c);
    if (active)
        EraseRulerMarks();
    DrawRulerBands(*this, c, update, scale, corner, m_rulerOrigin);
    if (active)
        DrawRulerMarks();
    PopDC();
    return 1;
}

void CDocumentWindow::DrawRulerMarks()
{
    if (!g_app || !g_app->GetShowRulers())
        return;
    const CIntRect v = GetViewRect();
    const CIntPoint m = m_rulerMarkPos;
    const int t = RULER_THICKNESS;
    if (v.left < m.x && m.x < v.right)
        DrawXorDottedLine(CIntPoint(m.x, v.top - t), CIntPoint(m.x, v.top - 1));
    if (v.top < m.y && m.y < v.bottom)
        DrawXorDottedLine(CIntPoint(v.left - t, m.y), CIntPoint(v.left - 1, m.y));
}

void CDocumentWindow::EraseRulerMarks()
{
    DrawRulerMarks();
}

void CDocumentWindow::UpdateRulerMarks(CIntPoint point)
{
    if (!g_app || g_app->GetActiveDocument() != GetDocument() || point == m_rulerMarkPos)
        return;
    EraseRulerMarks();
    m_rulerMarkPos = point;
    DrawRulerMarks();
}

bool CDocumentWindow::IsInRulerCorner(CIntPoint point) const
{
    return g_app && g_app->GetShowRulers() &&
           CIntRect(0, 0, RULER_THICKNESS, RULER_THICKNESS).ContainsPoint(point);
}

void CDocumentWindow::DrawOriginGuides(CIntPoint point)
{
    const CIntRect c = GetClientArea();
    if (c.left < point.x && point.x < c.right)
        DrawXorDottedLine(CIntPoint(point.x, c.top), CIntPoint(point.x, c.bottom));
    if (c.top < point.y && point.y < c.bottom)
        DrawXorDottedLine(CIntPoint(c.left, point.y), CIntPoint(c.right, point.y));
}

void CDocumentWindow::DragRulerOrigin(CIntPoint press)
{
    SetCursorById(RULER_ORIGIN_CURSOR);
    EraseRulerMarks();
    CIntPoint at = press;
    DrawOriginGuides(at);
    while (IsLeftButtonDownNow())
    {
        CIntPoint now;
        CWindow::GetMousePosition(&now);
        if (now != at)
        {
            DrawOriginGuides(at);
            at = now;
            DrawOriginGuides(at);
        }
        PumpWaitingMessages();
    }
    m_rulerOrigin = Trunc(ViewPointToImageReal(at));
    DrawOriginGuides(at);
    DrawRulerMarks();
    if (at != press)
        DrawRulers(GetClientArea());
}

// --- object outlines (marching ants) -----------------------------------------------------------

int CDocumentWindow::BuildObjectOutline(CObjectLayer* object)
{
    if (!object->IsSelected() || !object->IsVisible())
    {
        object->ClearMaskOutline();
        return 1;
    }
    const CIntRect r = ObjectRectToView(object);
    if (r.IsEmpty())
        return 1;
    const int level = ViewLevel();
    if (!object->HasMask(level))
    {
        object->ClearMaskOutline();
        return 1;
    }
    const CIntRect area = CIntRect::Intersect(
        object->RectDocumentToLocal(ViewRectToImage(r), level), object->GetLocalRectAtLevel(level));
    return object->BuildMaskOutline(level, area);
}

int CDocumentWindow::BuildObjectOutlines()
{
    CComposition* composition = GetComposition();
    if (!composition || composition->GetMaskMode() == 1)
        return 1;
    int ok = 1;
    for (int i = 0; i < composition->GetObjectCount() && ok; ++i)
        ok = BuildObjectOutline(composition->GetObject(i));
    return ok;
}

int CDocumentWindow::ResetObjectOutlines()
{
    CComposition* composition = GetComposition();
    if (!composition)
        return 0;
    for (int i = 0; i < composition->GetObjectCount(); ++i)
        composition->GetObject(i)->ClearMaskOutline();
    return composition->GetObjectCount();
}

int CDocumentWindow::RebuildObjectOutlines()
{
    ResetObjectOutlines();
    return BuildObjectOutlines();
}

void CDocumentWindow::ExcludeObjectsAbove(CObjectLayer* object)
{
    CComposition* composition = GetComposition();
    if (!composition)
        return;
    for (int i = composition->GetObjectCount() - 1; i >= 0; --i)
    {
        CObjectLayer* above = composition->GetObject(i);
        if (above == object)
            break;
        if (above->IsVisible())
            ExcludeClip(ObjectRectToView(above));
    }
}

void CDocumentWindow::DrawOutlinePixels(int phase, CObjectLayer* object)
{
    CPointBuffer* points = object->GetMaskOutlinePoints();
    if (!g_app || g_app->GetActiveDocument() != GetDocument() || !object->IsSelected() || !points ||
        points->GetCount() == 0)
        return;
    const int level = ViewLevel();
    BeginDraw();
    PushDC();
    IntersectClip(ObjectRectToView(object));
    ExcludeObjectsAbove(object);
    const CIntPoint b =
        ImagePointToView(object->LocalToDocument(object->GetLevelSize(level), level));
    points->Rewind();
    const int w = m_zoom > 0 ? 1 << m_zoom : 1;
    for (int k = 0; k < points->GetCount(); ++k)
    {
        CIntPoint p;
        std::uint8_t flag = 0;
        points->Next(&p, &flag);
        CIntPoint q = ImagePointToView(object->LocalToDocument(p, level));
        if (m_zoom <= 0)
        {
            // Points on the far edges are pulled in, so the ants stay on the object.
            if (q.x == b.x)
                q.x = b.x - 1;
            if (q.y == b.y)
                q.y = b.y - 1;
            DrawPixel(q, AntColor(q, phase));
            continue;
        }
        for (int i = 0; i < w; ++i)
        {
            const CIntPoint down[2] = {CIntPoint(q.x, q.y + i), CIntPoint(q.x + w - 1, q.y + i)};
            const CIntPoint along[2] = {CIntPoint(q.x + i, q.y), CIntPoint(q.x + i, q.y + w - 1)};
            if (flag & EDGE_LEFT)
                DrawPixel(down[0], AntColor(down[0], phase));
            if (flag & EDGE_RIGHT)
                DrawPixel(down[1], AntColor(down[1], phase));
            if (flag & EDGE_TOP)
                DrawPixel(along[0], AntColor(along[0], phase));
            if (flag & EDGE_BOTTOM)
                DrawPixel(along[1], AntColor(along[1], phase));
        }
    }
    PopDC();
    EndDraw();
}

void CDocumentWindow::DrawAllOutlinePixels()
{
    CComposition* composition = GetComposition();
    if (!composition || !g_app || !g_app->GetShowSelection())
        return;
    for (int i = 0; i < composition->GetObjectCount(); ++i)
        DrawOutlinePixels(m_outlinePhase, composition->GetObject(i));
}

// --- frames, handles and anchors (XOR) ---------------------------------------------------------

namespace
{

// An object's first (or second) anchor at the view level in client coordinates.
CIntPoint AnchorToView(const CDocumentWindow* window, const CObjectLayer* object, int level,
                       bool second = false)
{
    const CIntPoint a =
        second ? object->GetAnchorBAtLevel(level) : object->GetAnchorAAtLevel(level);
    return window->ImagePointToView(object->LocalToDocument(a, level));
}

void DrawAnchorCross(CWindow* window, CIntPoint a)
{
    window->DrawXorLine(CIntPoint(a.x - 7, a.y), CIntPoint(a.x + 6, a.y));
    window->DrawXorLine(CIntPoint(a.x, a.y - 7), CIntPoint(a.x, a.y + 6));
}

} // namespace

void CDocumentWindow::DrawObjectFrame(CObjectLayer* object)
{
    CComposition* composition = GetComposition();
    if (!composition || !g_app)
        return;
    const int level = ViewLevel();
    const CQuad quad = composition->GetTransformOutlines() ? object->GetOutline()
                                                           : CQuad(object->GetBoundsAtLevel(level));
    CIntPoint corners[4];
    LevelQuadToView(quad, corners);
    CIntRect handles[4];
    for (int i = 0; i < 4; ++i)
        handles[i] =
            CIntRect(corners[i].x - 3, corners[i].y - 3, corners[i].x + 3, corners[i].y + 3);
    const CIntRect visible = GetVisibleImageArea();
    BeginDraw();
    if (g_app->GetOutlineFrame())
    {
        PushDC();
        IntersectClip(visible);
        ExcludeObjectsAbove(object);
        if (g_app->GetOutlineHandles())
            for (const CIntRect& h : handles)
                ExcludeClip(h);
        DrawXorQuad(corners);
        PopDC();
    }
    if (g_app->GetOutlineHandles())
    {
        PushDC();
        IntersectClip(visible);
        ExcludeObjectsAbove(object);
        for (const CIntRect& h : handles)
            InvertRectAt(h);
        PopDC();
    }
    if (g_app->GetOutlineAnchor() && object->HasAnchorA() && !IsKilnMode())
        DrawAnchorCross(this, AnchorToView(this, object, level));
    else
        DrawStampAnchors();
    EndDraw();
}

void CDocumentWindow::DrawObjectOutlines()
{
    CComposition* composition = GetComposition();
    if (!composition)
        return;
    BeginDraw();
    for (int i = 0; i < composition->GetObjectCount(); ++i)
        if (composition->GetObject(i)->IsSelected())
            DrawObjectFrame(composition->GetObject(i));
    EndDraw();
}

void CDocumentWindow::DrawStampAnchors()
{
    CComposition* composition = GetComposition();
    if (!composition || !g_app || IsKilnMode() || !g_app->GetOutlineAnchor())
        return;
    const int level = ViewLevel();
    BeginDraw();
    for (int i = 0; i < composition->GetObjectCount(); ++i)
    {
        CObjectLayer* object = composition->GetObject(i);
        if (object->HasAnchorA())
            DrawAnchorCross(this, AnchorToView(this, object, level));
    }
    EndDraw();
}

// --- bounds ------------------------------------------------------------------------------------

CIntRect CDocumentWindow::GetOutlinedObjectsBounds() const
{
    CComposition* composition = GetComposition();
    if (!composition)
        return CIntRect();
    const int level = ViewLevel();
    CIntRect all;
    for (int i = 0; i < composition->GetObjectCount(); ++i)
    {
        CObjectLayer* object = composition->GetObject(i);
        CPointBuffer* points = object->GetMaskOutlinePoints();
        if (!object->IsSelected() || !points || points->GetCount() == 0)
            continue;
        CIntRect r = object->RectLocalToDocument(object->GetMaskOutlineBounds(), level);
        // A reduced view rounds the ants outwards by up to one screen pixel.
        if (!composition->IsKilnMode() && m_zoom < 0)
            r = r.Inflate(1 << -m_zoom, 1 << -m_zoom);
        all = CIntRect::UnionNonEmpty(all, r);
    }
    return CIntRect::Intersect(ImageRectToView(all), GetVisibleImageArea());
}

CIntRect CDocumentWindow::GetSelectedObjectsBounds() const
{
    CComposition* composition = GetComposition();
    if (!composition)
        return CIntRect();
    const int level = ViewLevel();
    CIntRect all;
    for (int i = 0; i < composition->GetObjectCount(); ++i)
        if (composition->GetObject(i)->IsSelected())
            all = CIntRect::UnionNonEmpty(all, composition->GetObject(i)->GetBoundsAtLevel(level));
    return ImageRectToView(all);
}

CIntRect CDocumentWindow::GetSelectedOutlinesBounds() const
{
    CComposition* composition = GetComposition();
    if (!composition)
        return CIntRect();
    CRealRect all;
    bool any = false;
    for (int i = 0; i < composition->GetObjectCount(); ++i)
    {
        CObjectLayer* object = composition->GetObject(i);
        if (!object->IsSelected())
            continue;
        const CRealRect b = object->GetOutline().GetBounds();
        all = any ? CRealRect::Union(all, b) : b;
        any = true;
    }
    return any ? ImageRectToView(all.ToIntRectOutward()) : CIntRect();
}

// --- selection path, image frame, stamp marker, drag preview -----------------------------------

void CDocumentWindow::XorSelectionPath()
{
    DrawSelectionPathIn(GetViewRect());
}

void CDocumentWindow::DrawSelectionPathIn(const CIntRect& rect)
{
    CComposition* composition = GetComposition();
    if (!composition)
        return;
    if (CPathCollection* path = composition->GetCurrentPathEntry())
        path->DrawAll(this, rect);
}

void CDocumentWindow::DrawImageFrame()
{
    BeginDraw();
    DrawXorRectPen(GetViewRect(), 2);
    EndDraw();
}

void CDocumentWindow::DrawStampSourceMarker(int paintMode, CObjectLayer* object, int step)
{
    if (paintMode != STAMP_PAINT_MODE || !object || !object->HasAnchorA())
        return;
    CIntPoint m;
    GetMousePosition(&m);
    if (step == 3)
    {
        DrawXorRect(g_markerRect);
        return;
    }
    if (step != 0 && !(step == 2 && m != g_markerMouse))
        return;
    g_markerMouse = m;
    if (step == 2)
        DrawXorRect(g_markerRect);
    const int level = ViewLevel();
    const CIntPoint source =
        AnchorToView(this, object, level) + (m - AnchorToView(this, object, level, true));
    g_markerRect = CIntRect(source.x - MARKER_HALF, source.y - MARKER_HALF, source.x + MARKER_HALF,
                            source.y + MARKER_HALF);
    DrawXorRect(g_markerRect);
}

void CDocumentWindow::SetDragPreview(CHandleFrame* preview)
{
    if (m_dragPreview != preview)
        delete m_dragPreview;
    m_dragPreview = preview;
}

void CDocumentWindow::EndDragPreview()
{
    if (!m_dragPreview)
        return;
    DrawDragPreview(GetViewRect());
    delete m_dragPreview;
    m_dragPreview = nullptr;
}
