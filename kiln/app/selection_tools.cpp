// The marquees, the lasso and the Line tool as drags in the document window: the press picks
// the target and the combine mode, the drag shows XOR feedback, and the release records the
// outline in the target's history (or strokes the line into every selected object).
#include "kiln/app/document_window.h"

#include "kiln/app/application.h"
#include "kiln/app/refresh_queue.h"
#include "kiln/app/render_job.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/swap_guards.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/point_containers.h"
#include "kiln/palettes/info_palette.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/tools/drag_feedback.h"
#include "kiln/tools/selection_tools.h"
#include "kiln/tools/tool_options.h"
#include "kiln/ui/window_helpers.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

void RefreshPalettesAndMenus()
{
    if (g_app)
        g_app->RefreshMenus();
}

// Scrolls by the cursor's overshoot beyond the view; the caller's feedback goes before the
// scroll and comes back after the window has repainted.
template <class TDraw>
void AutoScroll(CDocumentWindow* w, CIntPoint cursor, TDraw draw)
{
    const CIntPoint d = w->GetAutoScrollDelta(w->GetViewRect(), cursor);
    if (d == CIntPoint(0, 0))
        return;
    const CIntRect view = w->GetViewRect();
    auto clipped = [&]
    {
        w->PushDC();
        w->CWindow::IntersectClip(view);
        draw();
        w->PopDC();
    };
    clipped();
    w->ScrollBy(d);
    UpdateWindow(w->GetHandle());
    clipped();
}

// The Info palette's extent of a drag: a rectangle of the view level in the target object's
// full-resolution pixels.
void ShowDragExtent(const CObjectLayer* target, const CIntRect& rect, int level)
{
    CInfoPalette* info = GetPalettes().info;
    if (!info)
        return;
    const CRealRect local = MarqueeRectToLocal(target, rect, level);
    info->SetDelta(static_cast<int>(local.Width()), static_cast<int>(local.Height()));
}

// The marquee's rectangle or ellipse, in image pixels of the view level.
class CMarqueeFeedback final : public IToolDragFeedback
{
public:
    CMarqueeFeedback(CDocumentWindow* window, const CObjectLayer* target,
                     const CMarqueeConstraint& constraint, int level, int ellipse,
                     CIntPoint anchor)
        : m_window(window), m_target(target), m_constraint(constraint), m_level(level),
          m_ellipse(ellipse), m_anchor(anchor), m_shown(anchor, anchor), m_next(m_shown)
    {
    }
    int Track(CIntPoint cursor) override
    {
        CIntPoint anchor = m_anchor;
        CIntPoint p = m_window->ViewPointToImage(cursor);
        ConstrainMarquee(m_constraint, m_level, &anchor, &p);
        const int alt = IsAltDown();
        m_next = MarqueeRect(anchor, p, alt);
        if (m_tracked && CIntRect::Equals(m_next, m_shown))
            return DRAG_SAME;
        m_tracked = true;
        ShowDragExtent(m_target, m_next, m_level);
        AutoScroll(m_window, cursor, [this] { Draw(); });
        return DRAG_CHANGED;
    }
    void Accept() override { m_shown = m_next; }
    void Draw() override
    {
        if (m_shown.IsEmpty())
            return;
        const CIntRect r = m_window->ImageRectToView(m_shown);
        if (m_ellipse)
            m_window->DrawXorEllipse(r);
        else
            m_window->DrawXorRect(r);
    }
    const CIntRect& Shown() const { return m_shown; }

private:
    CDocumentWindow* m_window;
    const CObjectLayer* m_target;
    CMarqueeConstraint m_constraint;
    int m_level;
    int m_ellipse;
    CIntPoint m_anchor;
    CIntRect m_shown;
    CIntRect m_next;
    bool m_tracked = false;
};

// The Line tool's rubber line between two image points of the view level.
class CLineFeedback final : public IToolDragFeedback
{
public:
    CLineFeedback(CDocumentWindow* window, const CObjectLayer* target, int level, CIntPoint start)
        : m_window(window), m_target(target), m_level(level), m_start(start), m_shown(start),
          m_next(start)
    {
    }
    int Track(CIntPoint cursor) override
    {
        m_next = m_window->ViewPointToImage(cursor);
        if (m_next == m_shown)
            return DRAG_SAME;
        ShowDragExtent(m_target, MarqueeRect(m_start, m_next, 0), m_level);
        AutoScroll(m_window, cursor, [this] { Draw(); });
        return DRAG_CHANGED;
    }
    void Accept() override { m_shown = m_next; }
    void Draw() override
    {
        if (m_shown != m_start)
            m_window->DrawXorLine(m_window->ImagePointToView(m_start),
                                  m_window->ImagePointToView(m_shown));
    }
    CIntPoint Shown() const { return m_shown; }

private:
    CDocumentWindow* m_window;
    const CObjectLayer* m_target;
    int m_level;
    CIntPoint m_start;
    CIntPoint m_shown;
    CIntPoint m_next;
};

struct CPolygonDeleter
{
    void operator()(CPolygon* p) const { delete p; }
};
using PolygonPtr = std::unique_ptr<CPolygon, CPolygonDeleter>;

} // namespace

// ---- the marquees ----

void CDocumentWindow::RectMarqueeTool(CIntPoint press)
{
    MarqueeTool(press, 0);
}

void CDocumentWindow::EllipseMarqueeTool(CIntPoint press)
{
    MarqueeTool(press, 1);
}

void CDocumentWindow::MarqueeTool(CIntPoint press, int ellipse)
{
    CComposition* c = GetComposition();
    CObjectLayer* target = FindSelectionTarget(c, c ? ViewPointToImage(press) : CIntPoint());
    if (!m_document || !target || !m_document->CommitTransforms())
    {
        RefreshPalettesAndMenus();
        return;
    }
    const int level = c->GetViewLevel();
    const CIntPoint anchor = ViewPointToImage(press);
    const int hasSelection = target->HasMask(level);
    const int shift = IsShiftDown();
    const int combine = ChooseSelectionCombine(shift, IsControlDown(), hasSelection);
    if (c->GetMaskMode() == 0 && hasSelection && combine == SELECTION_REPLACE &&
        IsPressInsideSelection(target, level, anchor))
    {
        FloatAndDragSelection(press);
        return;
    }
    if (hasSelection && combine == SELECTION_REPLACE)
        RemoveShownOutlines();

    CToolSizeSettings settings;
    if (IToolOptions* options = g_toolOptionsService.Get())
    {
        if (ellipse)
            options->GetEllipseSettings(&settings);
        else
            options->GetRectSettings(&settings);
    }
    const CMarqueeConstraint constraint =
        MakeMarqueeConstraint(settings, shift, settings.mode == 2 && IsAltDown(), combine);
    CMarqueeFeedback feedback(this, target, constraint, level, ellipse, anchor);
    RunToolDrag(&feedback);
    if (combine != SELECTION_REPLACE)
        RemoveShownOutlines();

    const CIntRect rect = feedback.Shown();
    if (rect.IsEmpty() || !CIntRect::Intersects(rect, target->GetBoundsAtLevel(level)))
    {
        m_document->SelectNone();
        RefreshPalettesAndMenus();
        return;
    }
    if (!CheckSwapForObject(m_document, target))
    {
        RefreshPalettesAndMenus();
        return;
    }
    m_document->BeginObjectEdit();
    BeginSelectionChange(target);
    const int recorded = RecordMarqueeSelection(target, rect, level, ellipse, combine);
    EndSelectionChange(target, recorded, rect);
    RefreshPalettesAndMenus();
}

// ---- the lasso ----

void CDocumentWindow::LassoTool(CIntPoint press)
{
    CComposition* c = GetComposition();
    CObjectLayer* target = FindSelectionTarget(c, c ? ViewPointToImage(press) : CIntPoint());
    if (!m_document || !target || !m_document->CommitTransforms())
    {
        RefreshPalettesAndMenus();
        return;
    }
    const int level = c->GetViewLevel();
    const int hasSelection = target->HasMask(level);
    const int combine = ChooseSelectionCombine(IsShiftDown(), IsControlDown(), hasSelection);
    if (c->GetMaskMode() == 0 && hasSelection && combine == SELECTION_REPLACE &&
        IsPressInsideSelection(target, level, ViewPointToImage(press)))
    {
        FloatAndDragSelection(press);
        return;
    }
    if (hasSelection && combine == SELECTION_REPLACE)
        RemoveShownOutlines();

    PolygonPtr polygon(new CPolygon);
    CIntPoint last = LassoStartPoint(target, ViewPointToImageReal(press));
    if (!polygon || !polygon->AddPoint(last))
    {
        ReportSystemError();
        RefreshPalettesAndMenus();
        return;
    }
    const CIntRect view = GetViewRect();
    auto toView = [&](CIntPoint fixed)
    { return ImagePointToView(LassoPointToImage(target, fixed, level)); };
    auto drawPolygon = [&] { polygon->DrawXor(this, target, level); };
    auto clipped = [&](auto draw)
    {
        PushDC();
        CWindow::IntersectClip(view);
        draw();
        PopDC();
    };
    // The straight edge from the last point to the cursor while Alt or Shift is held.
    bool rubberShown = false;
    CIntPoint rubberEnd;
    auto drawRubber = [&]
    {
        if (rubberShown)
            DrawXorLine(toView(last), toView(rubberEnd));
    };
    // The Info palette's box of the points, in whole object pixels at full resolution.
    auto wholePixel = [](CIntPoint fixed)
    {
        const CRealPoint p = FixedToRealPoint(fixed);
        return CIntPoint(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
    };
    CIntPoint boxMin = wholePixel(last);
    CIntPoint boxMax = boxMin;
    auto extendBox = [&](CIntPoint fixed)
    {
        const CIntPoint p = wholePixel(fixed);
        boxMin = CIntPoint(std::min(boxMin.x, p.x), std::min(boxMin.y, p.y));
        boxMax = CIntPoint(std::max(boxMax.x, p.x), std::max(boxMax.y, p.y));
    };
    int failed = 0;
    auto append = [&](CIntPoint fixed)
    {
        if (!polygon->AddPoint(fixed))
        {
            failed = 1;
            return false;
        }
        return true;
    };

    BeginDraw();
    while (!failed && IsLeftButtonDownNow())
    {
        if (IsAltDown() || IsShiftDown())
        {
            // Straight edges.
            CIntPoint appended = last;
            do
            {
                CIntPoint cursor;
                GetMousePosition(&cursor);
                const CIntPoint fixed =
                    LassoPointFromDocument(target, ViewPointToImageReal(cursor));
                if (!rubberShown || fixed != rubberEnd)
                {
                    clipped(drawRubber);
                    rubberEnd = fixed;
                    rubberShown = fixed != last;
                    clipped(drawRubber);
                }
                if (IsLeftButtonDownNow() && fixed != appended && fixed != last)
                {
                    // The rubber line up to the new vertex stays as the polygon's edge.
                    if (!append(fixed))
                        break;
                    extendBox(fixed);
                    last = fixed;
                    appended = fixed;
                    rubberShown = false;
                }
            } while (IsAltDown() || IsShiftDown());
            clipped(drawRubber);
            rubberShown = false;
            // The keys and clicks of this mode were its own: none of them reaches the window.
            MSG msg;
            while (PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE) ||
                   PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE))
            {
            }
            continue;
        }
        CIntPoint cursor;
        GetMousePosition(&cursor);
        const CIntPoint fixed = LassoPointFromDocument(target, ViewPointToImageReal(cursor));
        if (fixed != last)
        {
            if (!append(fixed))
                break;
            clipped([&] { DrawXorLine(toView(last), toView(fixed)); });
            last = fixed;
            extendBox(fixed);
            if (CInfoPalette* info = GetPalettes().info)
                info->SetDelta(boxMax.x - boxMin.x, boxMax.y - boxMin.y);
            AutoScroll(this, cursor, drawPolygon);
        }
        if (m_refreshQueue && !m_refreshQueue->IsEmpty())
        {
            PushDC();
            m_refreshQueue->ClipToFirst();
            m_refreshQueue->DrainStep();
            CWindow::IntersectClip(view);
            drawPolygon();
            PopDC();
        }
    }
    clipped(drawPolygon);
    EndDraw();
    // The gesture's own button and move messages are spent.
    FlushMouseMessages();
    if (failed)
    {
        ReportSystemError();
        RefreshPalettesAndMenus();
        return;
    }

    if (!polygon->AnyPointInObject(target, level))
    {
        RefreshPalettesAndMenus();
        return;
    }
    if (combine != SELECTION_REPLACE)
        RemoveShownOutlines();
    if (!CheckSwapForObject(m_document, target))
    {
        RefreshPalettesAndMenus();
        return;
    }
    m_document->BeginObjectEdit();
    CIntRect area;
    for (int i = 0; i < polygon->GetCount(); ++i)
    {
        const CIntPoint p = LassoPointToImage(target, polygon->GetPoint(i), level);
        area = i == 0 ? CIntRect(p, p + CIntPoint(1, 1))
                      : CIntRect::UnionPoint(area, p + CIntPoint(1, 1));
    }
    BeginSelectionChange(target);
    const int recorded = target->RecordMaskFromPolygon(polygon.get(), combine);
    EndSelectionChange(target, recorded, area);
    RefreshPalettesAndMenus();
}

// ---- the Line tool ----

void CDocumentWindow::LineTool(CIntPoint press)
{
    CComposition* c = GetComposition();
    CObjectLayer* target = FindSelectionTarget(c, c ? ViewPointToImage(press) : CIntPoint());
    if (!m_document || !target)
    {
        RefreshPalettesAndMenus();
        return;
    }
    const CIntPoint start = ViewPointToImage(press);
    CLineFeedback feedback(this, target, c->GetViewLevel(), start);
    RunToolDrag(&feedback);
    const CIntPoint end = feedback.Shown();
    if (end == start)
        return;
    m_document->BeginObjectEdit();
    const int ok = c->StrokeLineOnSelected(CRealPoint(start.x, start.y), CRealPoint(end.x, end.y));
    RestartRenderJob();
    RedrawAllNow();
    MarkAllRefreshes(1);
    if (!ok)
        ReportSystemError();
}

// ---- the float, the outlines and the commit ----

void CDocumentWindow::FloatAndDragSelection(CIntPoint press)
{
    if (!m_document->Float())
    {
        ReportSystemError();
        RefreshPalettesAndMenus();
        return;
    }
    // The floated pixels are the selected object now: the Select tool drags them on.
    SelectTool(press);
    // The gesture's own button and move messages are spent.
    FlushMouseMessages();
}

void CDocumentWindow::RemoveShownOutlines()
{
    CComposition* c = GetComposition();
    if (!c)
        return;
    CIntRect covered;
    for (int i = 0; i < c->GetObjectCount(); ++i)
    {
        CObjectLayer* object = c->GetObject(i);
        CPointBuffer* points = object->GetMaskOutlinePoints();
        if (points && points->GetCount() > 0)
            covered = CIntRect::UnionNonEmpty(covered, ObjectRectToView(object));
    }
    ResetObjectOutlines();
    if (!covered.IsEmpty())
        RedrawRectNow(covered);
}

void CDocumentWindow::BeginSelectionChange(CObjectLayer* target)
{
    CComposition* c = GetComposition();
    if (c->GetMaskMode() == 0 && IsKilnMode())
        c->UpdateCompositeForObject(target, 0);
}

int CDocumentWindow::EndSelectionChange(CObjectLayer* target, int recorded, const CIntRect& area)
{
    CComposition* c = GetComposition();
    int ok = recorded;
    if (c->GetMaskMode() != 0)
    {
        // The fast mask shows the selection in the composite itself.
        c->UpdateCompositeForObject(target, 1);
        RestartRenderJob();
        RedrawObjectNow(target);
        SetMenuRefreshPending(1);
        SetDocumentRefreshPending(1);
    }
    else if (IsKilnMode())
    {
        c->UpdateCompositeForObject(target, 1);
        const CIntRect r = CIntRect::Intersect(area, c->GetViewLevelRect());
        int cancelled = 0;
        if (ok && !r.IsEmpty())
            ok = c->RecompositeRect(r, 0, &cancelled, nullptr, nullptr);
        if (g_app)
            g_app->SetShowSelection(1);
        const int level = c->GetViewLevel();
        for (int i = 0; ok && i < c->GetObjectCount(); ++i)
        {
            CObjectLayer* object = c->GetObject(i);
            if (!object->IsSelected() || !object->IsVisible())
                continue;
            const CIntRect shown = ObjectRectToView(object);
            if (!shown.IsEmpty())
                ok = object->UpdateTilesInRect(
                    level, object->RectDocumentToLocal(ViewRectToImage(shown), level));
        }
        SetViewRefreshPending(1);
        RefreshPalettesAndMenus();
        m_document->RefreshMemorySize();
    }
    else
    {
        if (g_app)
            g_app->SetShowSelection(1);
        RestartRenderJob();
        if (m_renderJob)
        {
            m_renderJob->SetViewRefreshPending(1);
            m_renderJob->SetMenuRefreshPending(1);
            m_renderJob->SetDocumentRefreshPending(1);
        }
        RefreshPalettesAndMenus();
    }
    if (!ok)
        ReportSystemError();
    return ok;
}
