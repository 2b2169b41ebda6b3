// The document window's geometry, zoom, scrolling, cursors, marching-ants timer and status
// readouts, and the service through which documents reach their windows.
#include "kiln/app/document_window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "kiln/app/application.h"
#include "kiln/app/cursors.h"
#include "kiln/app/refresh_queue.h"
#include "kiln/app/render_job.h"
#include "kiln/app/shell_globals.h"
#include "kiln/app/startup.h"
#include "kiln/document/compositing.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/point_containers.h"
#include "kiln/foundation/progress.h"
#include "kiln/palettes/info_palette.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/status_bar.h"
#include "kiln/paint/stroke_sampler.h"
#include "kiln/resources/command_ids.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/tiled_image.h"
#include "kiln/ui/palette_base.h"
#include "kiln/ui/window_helpers.h"

using doc_view::ShiftBy;

CStrokeSampler* g_strokeSampler = nullptr;

namespace
{

int g_strokeInProgress = 0;

bool RulersShown()
{
    return g_app && g_app->GetShowRulers();
}

std::int32_t TruncateToInt(double v)
{
    return static_cast<std::int32_t>(std::trunc(v));
}

} // namespace

int CreateStrokeSampler()
{
    DeleteStrokeSampler();
    g_strokeSampler = new CStrokeSampler;
    if (!g_strokeSampler)
        return 0;
    if (!g_strokeSampler->Create(STROKE_SAMPLER_CAPACITY))
    {
        DeleteStrokeSampler();
        return 0;
    }
    return 1;
}

void DeleteStrokeSampler()
{
    delete g_strokeSampler;
    g_strokeSampler = nullptr;
}

// ---- construction ----

CDocumentWindow::CDocumentWindow(CImageDocument* document, CIntPoint clientSize, int zoom)
    : CWindow(nullptr), m_document(document), m_zoom(zoom), m_initialZoom(0), m_outlinePhase(0),
      m_scrolling(0), m_hasStatusText(0), m_allowCoarsePreview(1), m_dragPreview(nullptr),
      m_refreshQueue(nullptr), m_renderJob(nullptr), m_livePreviewCallback(nullptr),
      m_success(0)
{
    std::memset(m_statusText, 0, sizeof(m_statusText));
    m_success = CreateDocumentWindow(clientSize);
    m_refreshQueue = new (std::nothrow) CRefreshQueue(this);
    m_renderJob = new (std::nothrow) CRenderJob(this);
}

CDocumentWindow::~CDocumentWindow()
{
    // The document goes with its window, while the window can still answer it.
    delete m_document;
    m_document = nullptr;
    SetDragPreview(nullptr);
    delete m_refreshQueue;
    m_refreshQueue = nullptr;
    delete m_renderJob;
    m_renderJob = nullptr;
}

CImageDocument* CDocumentWindow::GetDocument() const
{
    return m_document;
}

CComposition* CDocumentWindow::GetComposition() const
{
    return m_document ? m_document->GetComposition() : nullptr;
}

int CDocumentWindow::IsKilnMode() const
{
    return m_document ? m_document->IsKilnMode() : 0;
}

int CDocumentWindow::ViewLevel() const
{
    const CComposition* c = GetComposition();
    return c ? c->GetViewLevel() : 0;
}

CIntPoint CDocumentWindow::ZoomedImageSize() const
{
    const CComposition* c = GetComposition();
    return c ? ShiftBy(c->GetViewLevelSize(), m_zoom) : CIntPoint();
}

CPathCollection* CDocumentWindow::GetCurrentPathEntry() const
{
    const CComposition* c = GetComposition();
    return c ? c->GetCurrentPathEntry() : nullptr;
}

void CDocumentWindow::GetViewState(int* zoom, CIntPoint* scrollPosition,
                                   CIntPoint* scrollRange) const
{
    *zoom = m_zoom;
    *scrollPosition = m_scrollPos;
    *scrollRange = m_scrollRange;
}

void CDocumentWindow::SetViewState(int zoom, CIntPoint scrollPosition, CIntPoint scrollRange)
{
    m_zoom = zoom;
    m_scrollPos = scrollPosition;
    m_scrollRange = scrollRange;
    SetBothScrollBars();
}

int CDocumentWindow::CreateDocumentWindow(CIntPoint clientSize)
{
    char title[DOCUMENT_TEXT_SIZE] = "";
    if (m_document)
        m_document->FormatTitle(title, m_zoom);

    const CIntPoint place = doc_view::NextCascadePosition(
        FirstDocumentWindow() != nullptr, CApplicationBase::GetMdiClientSize().y, clientSize.y);

    // A new window goes right of a Tools palette that hugs the left edge.
    int toolsOffset = 0;
    if (g_app && g_app->GetToolbar() && g_app->GetToolbar()->GetHostWindow() && Shell().m_frame)
    {
        RECT r{};
        GetWindowRect(g_app->GetToolbar()->GetHostWindow()->GetHandle(), &r);
        POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        ScreenToClient(Shell().m_frame, &corners[0]);
        ScreenToClient(Shell().m_frame, &corners[1]);
        if (corners[0].x < 20)
            toolsOffset = corners[1].x + 1;
    }

    if (!Shell().m_mdiClient)
        return 0;
    MDICREATESTRUCTA create{};
    create.szClass = GetDocumentClassName();
    create.szTitle = title;
    create.hOwner = Shell().m_instance;
    create.x = place.x + toolsOffset;
    create.y = place.y;
    create.cx = 2 * GetSystemMetrics(SM_CXFRAME) + clientSize.x;
    create.cy = 2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) + clientSize.y;
    create.style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION |
                   WS_HSCROLL | WS_VSCROLL | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                   WS_MAXIMIZEBOX;
    create.lParam = reinterpret_cast<LPARAM>(static_cast<CWindow*>(this));
    HWND hwnd = reinterpret_cast<HWND>(
        SendMessageA(Shell().m_mdiClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
    if (!hwnd)
        return 0;
    if (GetHandle() != hwnd)
        SetHandle(hwnd);
    UpdateZoomMenuChecks();
    return 1;
}

void CDocumentWindow::FitWindowToImage()
{
    CIntPoint size = ZoomedImageSize();
    if (RulersShown())
        size = size + CIntPoint(RULER_THICKNESS, RULER_THICKNESS);
    SetClientSize(size);
    OnSize(size);
}

// ---- geometry ----

CIntRect CDocumentWindow::GetViewRect() const
{
    CIntRect r = GetClientArea();
    if (RulersShown())
    {
        r.left += RULER_THICKNESS;
        r.top += RULER_THICKNESS;
    }
    return r;
}

CIntPoint CDocumentWindow::GetRulerThickness() const
{
    return RulersShown() ? CIntPoint(RULER_THICKNESS, RULER_THICKNESS) : CIntPoint(0, 0);
}

CIntPoint CDocumentWindow::GetViewOrigin() const
{
    const CIntRect v = GetViewRect();
    return v.TopLeft() + doc_view::CentringOffset(v.GetSize(), ZoomedImageSize());
}

CIntPoint CDocumentWindow::ViewPointToImage(CIntPoint p) const
{
    return ShiftBy(p - GetViewOrigin() + m_scrollPos, -m_zoom);
}

CIntRect CDocumentWindow::ViewRectToImage(const CIntRect& r) const
{
    const CIntPoint a = ViewPointToImage(r.TopLeft());
    const CIntPoint b = ViewPointToImage(r.BottomRight());
    return CIntRect(a.x, a.y, b.x, b.y);
}

CIntPoint CDocumentWindow::ImagePointToView(CIntPoint p) const
{
    return ShiftBy(p, m_zoom) - m_scrollPos + GetViewOrigin();
}

CIntRect CDocumentWindow::ImageRectToView(const CIntRect& r) const
{
    const CIntPoint a = ImagePointToView(r.TopLeft());
    const CIntPoint b = ImagePointToView(r.BottomRight());
    return CIntRect(a.x, a.y, b.x, b.y);
}

CRealPoint CDocumentWindow::ViewPointToImageReal(CIntPoint p) const
{
    return doc_view::ViewToImageReal(p, GetViewOrigin(), m_scrollPos, m_zoom, ViewLevel());
}

CRealRect CDocumentWindow::ViewRectToImageReal(const CIntRect& r) const
{
    const CRealPoint a = ViewPointToImageReal(r.TopLeft());
    const CRealPoint b = ViewPointToImageReal(r.BottomRight());
    return CRealRect(a.x, a.y, b.x, b.y);
}

CIntPoint CDocumentWindow::ImageRealPointToView(CRealPoint q) const
{
    return doc_view::ImageRealToView(q, GetViewOrigin(), m_scrollPos, m_zoom, ViewLevel());
}

CIntRect CDocumentWindow::ImageRealRectToView(const CRealRect& r) const
{
    const CIntPoint a = ImageRealPointToView(CRealPoint(r.left, r.top));
    const CIntPoint b = ImageRealPointToView(CRealPoint(r.right, r.bottom));
    return CIntRect(a.x, a.y, b.x, b.y);
}

CIntPoint CDocumentWindow::LevelRealPointToView(CRealPoint q) const
{
    const CIntPoint o = GetViewOrigin() - m_scrollPos;
    return CIntPoint(TruncateToInt(std::ldexp(q.x, m_zoom) + o.x),
                     TruncateToInt(std::ldexp(q.y, m_zoom) + o.y));
}

void CDocumentWindow::LevelQuadToView(const CQuad& quad, CIntPoint corners[4]) const
{
    for (int i = 0; i < 4; ++i)
        corners[i] = LevelRealPointToView(quad.m_corners[i]);
}

CIntPoint CDocumentWindow::ImagePointToRuler(CIntPoint p) const
{
    return p - ShiftBy(m_rulerOrigin, -ViewLevel());
}

CIntRect CDocumentWindow::GetVisibleImageArea() const
{
    const CComposition* c = GetComposition();
    if (!c)
        return CIntRect();
    return CIntRect::Intersect(ImageRectToView(c->GetViewLevelRect()), GetViewRect());
}

CIntRect CDocumentWindow::ObjectRectToView(const CObjectLayer* object) const
{
    if (!object)
        return CIntRect();
    return CIntRect::Intersect(ImageRectToView(object->GetBoundsAtLevel(ViewLevel())),
                               GetVisibleImageArea());
}

// ---- zoom ----

int CDocumentWindow::MaxZoomIn(int level) const
{
    const CComposition* c = GetComposition();
    if (!c || !c->GetCompositeImage() || level < 0 || level >= c->GetLevelCount())
        return 0;
    const CIntPoint size = c->GetCompositeImage()->GetLevelSize(level);
    return doc_view::MaxZoomForSide(std::max(size.x, size.y));
}

void CDocumentWindow::SetZoomAt(int zoom, CRealPoint anchor, CIntPoint point, int refresh)
{
    if (MaxZoomIn(ViewLevel()) < zoom)
        return;
    m_zoom = zoom;
    SetScrollLimits(GetViewRect().GetSize());
    m_scrollPos = doc_view::AnchoredScroll(anchor, ViewLevel(), m_zoom, GetViewOrigin(),
                                           m_scrollPos, point, m_scrollRange);
    SetBothScrollBars();
    if (refresh)
    {
        ResetObjectOutlines();
        RedrawAll();
        UpdateZoomMenuChecks();
        SetViewRefreshPending(1);
    }
}

void CDocumentWindow::ZoomToStep(int step)
{
    // The document splits the step between its level and this window's zoom.
    if (m_document)
        m_document->SetZoom(step);
}

void CDocumentWindow::UpdateZoomMenuChecks()
{
    for (int i = 0; i <= MAX_ZOOM_STEP; ++i)
    {
        CApplicationBase::SetMenuCheck(ID_ZOOM_IN_1 + i, 0);
        CApplicationBase::SetMenuCheck(ID_ZOOM_OUT_1 + i, 0);
    }
    const int c = m_zoom - ViewLevel();
    if (c < 0)
        CApplicationBase::SetMenuCheck(ID_ZOOM_OUT_1 - c, 1);
    else if (c == 0)
    {
        CApplicationBase::SetMenuCheck(ID_ZOOM_OUT_1, 1);
        CApplicationBase::SetMenuCheck(ID_ZOOM_IN_1, 1);
    }
    else
        CApplicationBase::SetMenuCheck(ID_ZOOM_IN_1 + c, 1);
    if (m_document)
    {
        char title[DOCUMENT_TEXT_SIZE] = "";
        m_document->FormatTitle(title, m_zoom);
        SetTitle(title);
    }
}

void CDocumentWindow::ZoomToolGesture(CIntPoint press)
{
    CComposition* c = GetComposition();
    if (!c)
        return;
    const bool alt = IsAltDown() != 0;
    ConfineCursor(GetViewRect());
    CIntRect shown;
    bool showing = false;
    CIntRect rect = doc_view::ZoomRubberRect(press, press, alt);
    while (IsLeftButtonDownNow())
    {
        CIntPoint mouse;
        CWindow::GetMousePosition(&mouse);
        rect = doc_view::ZoomRubberRect(press, mouse, alt);
        // Let the window system move the pointer on.
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
        if (showing && rect == shown)
            continue;
        if (showing)
            DrawXorRect(shown);
        showing = doc_view::IsZoomDragRect(rect);
        if (showing)
        {
            shown = rect;
            DrawXorRect(shown);
        }
    }
    if (showing)
        DrawXorRect(shown);
    ReleaseCursor();

    doc_view::ZoomToolInput in;
    in.zoom = m_zoom;
    in.level = c->GetViewLevel();
    in.levelCount = c->GetLevelCount();
    in.kilnMode = c->IsKilnMode();
    in.alt = alt;
    in.shift = IsShiftDown() != 0;
    in.drag = !alt && doc_view::IsZoomDragRect(rect);
    in.dragSteps = in.drag ? doc_view::ZoomDragSteps(GetViewRect().GetSize(), rect.GetSize()) : 0;
    in.maxZoomIn = MaxZoomIn(in.level);
    int zoom = 0;
    int level = 0;
    doc_view::ZoomToolTarget(in, &zoom, &level);
    if (zoom == m_zoom && level == in.level)
        return;

    const CIntPoint corner = ViewPointToImage(in.drag ? rect.TopLeft() : press);
    c->SetViewLevel(level);
    const CIntPoint converted = c->PointToViewLevel(corner, in.level);
    m_zoom = zoom;
    SetScrollLimits(GetViewRect().GetSize());
    if (in.drag)
        m_scrollPos = ShiftBy(converted, zoom);
    else
        m_scrollPos = m_scrollPos + (ImagePointToView(converted) - press);
    m_scrollPos = doc_view::ClampScroll(m_scrollPos, m_scrollRange);
    SetBothScrollBars();
    // The document lets the levels carry the scale where they can and finishes the change.
    if (m_document)
        m_document->BalanceZoomAndLevel();
    DrawRulers(GetClientArea());
}

// ---- scrolling ----

void CDocumentWindow::SetBothScrollBars()
{
    SetHorzScroll(0, m_scrollRange.x, m_scrollPos.x, m_pageSize.x, SCROLL_LINE_STEP);
    SetVertScroll(0, m_scrollRange.y, m_scrollPos.y, m_pageSize.y, SCROLL_LINE_STEP);
}

void CDocumentWindow::SetScrollLimits(CIntPoint viewSize)
{
    doc_view::ComputeScrollLimits(ZoomedImageSize(), GetMaxClientSize(), viewSize, &m_scrollRange,
                                  &m_pageSize);
    m_scrollPos = CIntPoint(std::min(m_scrollPos.x, m_scrollRange.x),
                            std::min(m_scrollPos.y, m_scrollRange.y));
}

void CDocumentWindow::UpdateScrollBars()
{
    const CRealPoint real = ViewPointToImageReal(GetViewOrigin());
    const CIntPoint p(TruncateToInt(real.x), TruncateToInt(real.y));
    SetScrollLimits(GetViewRect().GetSize());
    m_scrollPos = doc_view::ClampScroll(ShiftBy(ShiftBy(p, -ViewLevel()), m_zoom), m_scrollRange);
    SetBothScrollBars();
}

void CDocumentWindow::OnSize(CIntPoint newClientSize)
{
    CIntPoint view = newClientSize;
    if (RulersShown())
        view = view - CIntPoint(RULER_THICKNESS, RULER_THICKNESS);
    SetScrollLimits(view);
    OnResized(newClientSize);
    SetBothScrollBars();
    RedrawAll();
}

void CDocumentWindow::OnResized(CIntPoint) {}

void CDocumentWindow::SetScrollX(int position)
{
    ScrollBy(CIntPoint(position - m_scrollPos.x, 0));
}

void CDocumentWindow::SetScrollY(int position)
{
    ScrollBy(CIntPoint(0, position - m_scrollPos.y));
}

void CDocumentWindow::ScrollBy(CIntPoint delta)
{
    if (delta == CIntPoint(0, 0))
        return;
    m_scrollPos = m_scrollPos + delta;
    SetHorzScrollPos(m_scrollPos.x);
    SetVertScrollPos(m_scrollPos.y);
    CComposition* c = GetComposition();
    if (c && c->GetCompositeImage())
    {
        // Tiles out of view are recomposited when they come back.
        CLevelCompositor(c->GetCompositeImage()->GetLevel(c->GetViewLevel()))
            .DiscardTilesOutside(ViewRectToImage(GetViewRect()));
    }
    ScrollContents(GetViewRect(), -delta);
    if (c)
        c->DiscardRedoOfAllObjects();
    DrawRulers(GetClientArea());
    if (m_refreshQueue)
        m_refreshQueue->Clear();
    InvalidateRect(GetVisibleImageArea());
}

void CDocumentWindow::BeginScroll()
{
    const CIntRect bounds = GetOutlinedObjectsBounds();
    ResetObjectOutlines();
    DrawObjectOutlines();
    if (g_app && (g_app->IsCurrentToolPen() || g_app->GetShowSelectionPath()))
        XorSelectionPath();
    DrawDragPreview(GetViewRect());
    m_scrolling = 1;
    if (!bounds.IsEmpty())
    {
        InvalidateRect(bounds);
        UpdateNow();
    }
}

void CDocumentWindow::EndScroll()
{
    if (!BuildObjectOutlines())
        ReportSystemError();
    const CIntRect bounds = GetOutlinedObjectsBounds();
    if (!bounds.IsEmpty())
    {
        InvalidateRect(bounds);
        UpdateNow();
    }
    m_scrolling = 0;
    DrawObjectOutlines();
    if (g_app && (g_app->IsCurrentToolPen() || g_app->GetShowSelectionPath()))
        XorSelectionPath();
    DrawDragPreview(GetViewRect());
}

CIntPoint CDocumentWindow::GetAutoScrollDelta(const CIntRect& viewRect, CIntPoint point) const
{
    return doc_view::AutoScrollDelta(viewRect, point, m_scrollPos, m_scrollRange);
}

void CDocumentWindow::ConfineCursorToImage()
{
    ConfineCursor(GetVisibleImageArea());
}

// ---- cursor, timer, input ----

void CDocumentWindow::SetStrokeInProgress(int flag)
{
    g_strokeInProgress = flag;
}

int CDocumentWindow::IsStrokeInProgress()
{
    return g_strokeInProgress;
}

int CDocumentWindow::GetCursor(CIntRect* rect, CursorId* cursor)
{
    CIntPoint mouse;
    GetMousePosition(&mouse);
    return PickCursor(mouse, 0, rect, cursor);
}

int CDocumentWindow::PickCursor(CIntPoint mouse, int messageKeys, CIntRect* rect, CursorId* cursor)
{
    *rect = GetVisibleImageArea();
    if (!rect->ContainsPoint(mouse))
        return 0;
    doc_view::CursorQuery q;
    q.capsLock = IsCapsLockOn() != 0;
    q.adjustmentDialogOpen = GetAppModelessDialog() != nullptr;
    if (messageKeys)
    {
        q.space = GetKeyState(VK_SPACE) < 0;
        q.ctrl = GetKeyState(VK_CONTROL) < 0;
        q.alt = GetKeyState(VK_MENU) < 0;
    }
    else
    {
        q.space = IsSpaceDown() != 0;
        q.ctrl = IsControlDown() != 0;
        q.alt = IsAltDown() != 0;
    }
    q.tool = g_app ? g_app->GetCurrentTool() : TOOL_SELECT;
    if (g_app && g_app->GetEyedropperCursorHook())
    {
        q.hasEyedropperHook = true;
        g_app->GetEyedropperCursorHook()(&q.eyedropperHookCursor);
    }
    q.strokeInProgress = g_strokeInProgress != 0;
    q.hasDragPreview = m_dragPreview != nullptr;
    if (m_dragPreview)
        q.dragPreviewCursor = GetDragPreviewCursor(mouse);
    *cursor = doc_view::ChooseCursor(q);
    return 1;
}

void CDocumentWindow::OnTimer()
{
    if (!m_document || !m_document->IsActive())
        return;
    m_outlinePhase = !m_outlinePhase;
    DrawAllOutlinePixels();
    SetTimer(OUTLINE_TIMER_TICKS);
}

int CDocumentWindow::QueryClose()
{
    return m_document ? m_document->QueryClose() : 1;
}

void CDocumentWindow::Close()
{
    CWindow::Close();
    if (g_app && g_app->GetStatusBar() && g_app->GetStatusBar()->GetHostWindow())
        g_app->GetStatusBar()->GetHostWindow()->InvalidateAll();
}

void CDocumentWindow::OnActivate(int active)
{
    if (m_document)
        m_document->Activate(active);
}

void CDocumentWindow::GetMousePosition(CIntPoint* point)
{
    CWindow::GetMousePosition(point);
    UpdateRulerMarks(*point);
}

void CDocumentWindow::OnButtonUp(CIntPoint) {}

// ---- redraws ----

void CDocumentWindow::OnBeforeRedrawAll()
{
    if (m_refreshQueue)
        m_refreshQueue->Clear();
}

void CDocumentWindow::InvalidateObject(CObjectLayer* object)
{
    InvalidateRect(ObjectRectToView(object));
}

void CDocumentWindow::RedrawObjectNow(CObjectLayer* object)
{
    PaintNow([&] { InvalidateObject(object); });
}

int CDocumentWindow::InvalidateObjects(int selectedOnly)
{
    CComposition* c = GetComposition();
    if (!c)
        return 0;
    const int count = c->GetObjectCount();
    for (int i = 0; i < count; ++i)
    {
        CObjectLayer* object = c->GetObject(i);
        if (!selectedOnly || object->IsSelected())
            InvalidateRect(ObjectRectToView(object));
    }
    return count;
}

int CDocumentWindow::RedrawObjectsNow(int selectedOnly)
{
    int count = 0;
    PaintNow([&] { count = InvalidateObjects(selectedOnly); });
    return count;
}

void CDocumentWindow::RedrawTwoRectsNow(const CIntRect& a, const CIntRect& b)
{
    PaintNow([&] { InvalidateTwoRects(a, b); });
}

void CDocumentWindow::RedrawRectNow(const CIntRect& rect)
{
    PaintNow([&] { InvalidateRect(rect); });
}

void CDocumentWindow::RedrawAllNow()
{
    PaintNow([&] { RedrawAll(); });
}

// ---- refresh flags ----

void CDocumentWindow::SetChannelsRefreshPending(int flag)
{
    if (m_refreshQueue)
        m_refreshQueue->SetChannelsRefreshPending(flag);
}

void CDocumentWindow::SetViewRefreshPending(int flag)
{
    if (m_refreshQueue)
        m_refreshQueue->SetViewRefreshPending(flag);
}

void CDocumentWindow::SetObjectsRefreshPending(int flag)
{
    if (m_refreshQueue)
        m_refreshQueue->SetObjectsRefreshPending(flag);
}

void CDocumentWindow::SetMenuRefreshPending(int flag)
{
    if (m_refreshQueue)
        m_refreshQueue->SetMenuRefreshPending(flag);
}

void CDocumentWindow::SetDocumentRefreshPending(int flag)
{
    if (m_refreshQueue)
        m_refreshQueue->SetDocumentRefreshPending(flag);
}

void CDocumentWindow::MarkAllRefreshes(int flag)
{
    SetChannelsRefreshPending(flag);
    SetViewRefreshPending(flag);
    SetObjectsRefreshPending(flag);
    SetMenuRefreshPending(flag);
    SetDocumentRefreshPending(flag);
}

void CDocumentWindow::RestartRenderJob()
{
    if (!IsKilnMode() && m_renderJob)
        m_renderJob->Restart();
}

int CDocumentWindow::IsZoomPending() const
{
    return m_refreshQueue ? m_refreshQueue->IsZoomPending() : 0;
}

void CDocumentWindow::SetZoomPending(int flag)
{
    if (m_refreshQueue)
        m_refreshQueue->SetZoomPending(flag);
}

// ---- status and Info ----

void CDocumentWindow::SetStatusText(const char* text)
{
    doc_view::CopyBoundedText(m_statusText, sizeof(m_statusText), text);
    m_hasStatusText = text != nullptr;
    ShowStatusInfo();
}

void CDocumentWindow::ShowStatusInfo()
{
    // The frontmost document window owns the status bar's size and zoom fields.
    CStatusBarPalette* bar = GetPalettes().statusBar;
    if (FirstDocumentWindow() != this || !bar)
        return;
    bar->DrawZoomText(GetStatusText());
    char size[DOCUMENT_TEXT_SIZE] = "";
    if (m_document)
        m_document->FormatMemorySize(size);
    bar->DrawInfoText(m_document ? size : nullptr);
}

void CDocumentWindow::UpdateInfoPalette()
{
    CComposition* c = GetComposition();
    if (GetPalettes().info && c && c->GetTopSelectedObject() && m_document &&
        m_document->IsActive())
        ShowStatusInfo();
}

void CDocumentWindow::ShowInfoAtPoint(CIntPoint point)
{
    CInfoPalette* info = GetPalettes().info;
    CComposition* c = GetComposition();
    if (!info || !g_app)
        return;
    const CIntPoint q = ViewPointToImage(point);
    if (!GetViewRect().ContainsPoint(point) || !c || !c->GetViewLevelRect().ContainsPoint(q))
    {
        info->ShowFields(false);
        return;
    }
    CColor composite;
    CColor object;
    CColor older;
    if (!c->SampleColorAt(q, &composite, &object, &older, g_app->GetEyedropperRadius()))
        return;
    int values[7];
    ComputeInfoValues(c->GetColorMode(), composite, values);
    const CIntPoint position = ShiftBy(ImagePointToRuler(q), ViewLevel());
    info->SetPixelValues(values[0], values[1], values[2], values[3], values[4], values[5],
                         values[6], position.x, position.y);
    info->ShowFields(true);
}

// ---- queries ----

bool CDocumentWindow::HasSelectedObjectInView() const
{
    const CComposition* c = GetComposition();
    return c && c->AnySelectedMaskInRect(ViewRectToImage(GetViewRect()));
}

CTileStateStack* CDocumentWindow::GetObjectReferenceTile(CObjectLayer* object) const
{
    if (!object)
        return nullptr;
    CTiledImage* level = object->GetLevel(std::min(ViewLevel(), object->GetLevelCount() - 1));
    return level ? level->GetMostAdvancedTile() : nullptr;
}

void CDocumentWindow::DrawXorPolyline(const CIntPoint* points, int count)
{
    CPointArray array;
    for (int i = 0; i < count; ++i)
        if (!array.Append(points[i]))
            return;
    CWindow::DrawXorPolyline(array, false);
}

void CDocumentWindow::SetPendingArea(const CRealRect* area)
{
    m_hasPendingArea = area != nullptr;
    if (area)
        m_pendingArea = *area;
}

// ---- the documents' way to their windows ----

namespace
{

CRealPoint ScaledByLevels(CRealPoint p, int levels)
{
    return CRealPoint(std::ldexp(p.x, levels), std::ldexp(p.y, levels));
}

int ViewLevelOf(const CDocumentWindow* w)
{
    const CComposition* c = w->GetComposition();
    return c ? c->GetViewLevel() : 0;
}

CIntPoint CentreOf(const CIntRect& r)
{
    return r.TopLeft() + CIntPoint(r.Width() / 2, r.Height() / 2);
}

// A long object command's progress: the render job's percentage in the window's status and the
// meter with its Stop button, one outer level for the whole command with the tile loops' own
// levels nested in it.
class CCommandProgress final : public IProgress
{
public:
    void Open(CDocumentWindow* window, long total)
    {
        m_window = window;
        m_job = window->GetRenderJob();
        m_jobWasActive = m_job && m_job->IsActive();
        m_total = total > 0x7fffffffL ? 0x7fffffff : static_cast<int>(total < 0 ? 0 : total);
        if (m_job)
            m_job->SetTotal(m_total);
        m_depth = 0;
        m_opened = 0;
        m_outerOpened = 0;
        if (IProgress* nested = g_progressService.Get())
        {
            char title[256];
            LoadResString(IDS_UPDATING_COMPOSITE, title, sizeof(title));
            m_outerOpened = nested->Begin(title, m_total, 0);
        }
    }
    void Close()
    {
        if (m_outerOpened)
            if (IProgress* nested = g_progressService.Get())
                nested->End();
        m_outerOpened = 0;
        if (m_job)
        {
            m_job->End();
            // The background render counted its work before the command changed the objects.
            if (m_jobWasActive)
                m_window->RestartRenderJob();
        }
        m_window = nullptr;
        m_job = nullptr;
    }
    CDocumentWindow* GetWindow() const { return m_window; }

    int Begin(const char* title, int total, int noCancel) override
    {
        // A command that could not count its work ahead lets its first loop give the total.
        if (m_total <= 0 && total > 0 && m_job)
        {
            m_total = total;
            m_job->SetTotal(total);
        }
        int opened = 0;
        if (IProgress* nested = g_progressService.Get())
            opened = nested->Begin(title, total, noCancel);
        if (m_depth < 32)
        {
            if (opened)
                m_opened |= 1u << m_depth;
            else
                m_opened &= ~(1u << m_depth);
        }
        ++m_depth;
        return 1;
    }
    void Step() override
    {
        if (m_job)
            m_job->Step();
        if (IProgress* nested = g_progressService.Get())
            nested->Step();
    }
    void End() override
    {
        if (m_depth == 0)
            return;
        --m_depth;
        // Only a level that was opened is closed: an unpaired end would close the outer one.
        if (m_depth < 32 && (m_opened & (1u << m_depth)))
            if (IProgress* nested = g_progressService.Get())
                nested->End();
    }
    int PollCancel() override
    {
        IProgress* nested = g_progressService.Get();
        return nested ? nested->PollCancel() : 0;
    }

private:

    CDocumentWindow* m_window = nullptr;
    CRenderJob* m_job = nullptr;
    int m_jobWasActive = 0;
    int m_total = 0;
    int m_depth = 0;
    unsigned m_opened = 0;
    int m_outerOpened = 0;
};

class CDocumentWindows final : public IDocumentWindows
{
public:
    CDocumentWindow* CreateDocumentWindow(CImageDocument* document, CIntPoint size,
                                          int zoom) override
    {
        auto* window = new (std::nothrow) CDocumentWindow(document, size, zoom);
        if (window && !window->GetSuccess())
        {
            // The document is still being made; its maker deletes it on its own way out.
            window->ReleaseDocument();
            delete window;
            window = nullptr;
        }
        return window;
    }
    void SetFitZoom(CDocumentWindow* w, int zoom) override { w->SetInitialZoom(zoom); }
    void MarkAllRefreshes(CDocumentWindow* w) override { w->MarkAllRefreshes(1); }
    void SetObjectsRefreshPending(CDocumentWindow* w) override { w->SetObjectsRefreshPending(1); }
    void SetDocumentRefreshPending(CDocumentWindow* w) override
    {
        w->SetDocumentRefreshPending(1);
    }
    void SetMenuRefreshPending(CDocumentWindow* w) override { w->SetMenuRefreshPending(1); }
    void RestartRenderJob(CDocumentWindow* w) override { w->RestartRenderJob(); }
    void InvalidateAll(CDocumentWindow* w) override { w->InvalidateAll(); }
    void UpdateNow(CDocumentWindow* w) override { w->UpdateNow(); }
    void RepaintNow(CDocumentWindow* w) override { w->RedrawAllNow(); }
    void InvalidateObjects(CDocumentWindow* w, int selectedOnly) override
    {
        w->InvalidateObjects(selectedOnly);
    }
    void InvalidateObject(CDocumentWindow* w, CObjectLayer* object) override
    {
        w->InvalidateObject(object);
    }
    void RebuildObjectOutlines(CDocumentWindow* w) override { w->RebuildObjectOutlines(); }
    void ResetObjectOutlines(CDocumentWindow* w) override { w->ResetObjectOutlines(); }
    void DrawObjectOutlines(CDocumentWindow* w) override { w->DrawObjectOutlines(); }
    void RedrawRulerMarks(CDocumentWindow* w) override { w->DrawRulerMarks(); }
    void UpdateInfoPalette(CDocumentWindow* w) override { w->UpdateInfoPalette(); }
    void ShowMemorySize(CDocumentWindow* w) override { w->ShowStatusInfo(); }
    void UpdateZoomMenuChecks(CDocumentWindow* w) override { w->UpdateZoomMenuChecks(); }
    void UpdateScrollBars(CDocumentWindow* w) override { w->UpdateScrollBars(); }
    void SetFocus(CDocumentWindow* w) override
    {
        if (w->GetHandle())
            ::SetFocus(w->GetHandle());
    }
    void StartActivationTimer(CDocumentWindow* w, int ticks) override { w->SetTimer(ticks); }
    CIntPoint GetClientSize(CDocumentWindow* w) override { return w->GetClientArea().GetSize(); }
    void SetClientSize(CDocumentWindow* w, CIntPoint size) override
    {
        w->SetClientSize(size);
        w->OnSize(size);
    }
    void FitWindowToImage(CDocumentWindow* w) override { w->FitWindowToImage(); }
    void GetViewState(CDocumentWindow* w, int* zoom, CIntPoint* a, CIntPoint* b) override
    {
        w->GetViewState(zoom, a, b);
    }
    void SetViewState(CDocumentWindow* w, int zoom, CIntPoint a, CIntPoint b) override
    {
        w->SetViewState(zoom, a, b);
    }
    CRealRect ImageRectThroughView(CDocumentWindow* w, const CIntRect& rect) override
    {
        return w->ViewRectToImageReal(w->ImageRectToView(rect));
    }
    void SetPendingArea(CDocumentWindow* w, const CRealRect* area) override
    {
        w->SetPendingArea(area);
    }
    CIntRect GetVisibleImageRect(CDocumentWindow* w) override
    {
        return w->ViewRectToImage(w->GetVisibleImageArea());
    }
    // Commands do not nest; a second window's command while one runs gets no meter.
    IProgress* BeginJobProgress(CDocumentWindow* w, long total) override
    {
        if (m_progress.GetWindow())
            return nullptr;
        m_progress.Open(w, total);
        return &m_progress;
    }
    void EndJobProgress(CDocumentWindow* w) override
    {
        if (m_progress.GetWindow() == w)
            m_progress.Close();
    }
    CRealPoint GetViewCenterInImage(CDocumentWindow* w) override
    {
        const CRealPoint full = w->ViewPointToImageReal(CentreOf(w->GetVisibleImageArea()));
        return ScaledByLevels(full, -ViewLevelOf(w));
    }
    void SetZoomAbout(CDocumentWindow* w, int zoom, CRealPoint imagePoint) override
    {
        w->SetZoomAt(zoom, ScaledByLevels(imagePoint, ViewLevelOf(w)), CentreOf(w->GetViewRect()),
                     0);
    }
    CRealPoint GetViewTopLeftInImage(CDocumentWindow* w) override
    {
        return ScaledByLevels(w->ViewPointToImageReal(CIntPoint(0, 0)), -ViewLevelOf(w));
    }
    void SetZoomKeepingTopLeft(CDocumentWindow* w, int zoom, CRealPoint imagePoint) override
    {
        w->SetZoomAt(zoom, ScaledByLevels(imagePoint, ViewLevelOf(w)), CIntPoint(0, 0), 0);
    }
    int GetZoom(CDocumentWindow* w) override { return w->GetZoom(); }
    void MarkRenderState(CDocumentWindow* w) override { w->SetZoomPending(1); }
    void SetViewRefreshPending(CDocumentWindow* w) override { w->SetViewRefreshPending(1); }

private:
    CCommandProgress m_progress;
};

CDocumentWindows g_documentWindows;

} // namespace

IDocumentWindows* GetDocumentWindowsImplementation()
{
    return &g_documentWindows;
}
