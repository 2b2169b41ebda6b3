// The pen tools in the document window: the presses and the delete key run over the current
// path collection of the window's composition.
#include "kiln/app/document_window.h"

#include "kiln/app/application.h"
#include "kiln/app/refresh_queue.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/path_collection.h"
#include "kiln/foundation/messages.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/paths_palette.h"
#include "kiln/tools/pen_tools.h"
#include "kiln/tools/tool_dispatch.h"
#include "kiln/ui/window_helpers.h"

namespace
{

// The document window's key codes of the two delete keys.
constexpr KeyCode DELETE_KEY = 39;
constexpr KeyCode BACKSPACE_KEY = 34;

class CPenToolWindow final : public IPenToolWindow
{
public:
    explicit CPenToolWindow(CDocumentWindow* window) : m_window(window), m_paths(window) {}

    CIntPoint DocumentPointToView(CRealPoint p) const override
    {
        return m_paths->DocumentPointToView(p);
    }
    CIntRect GetContentRect() const override { return m_paths->GetContentRect(); }
    CIntRect GetClientRect() const override { return m_paths->GetClientRect(); }
    void BeginPathDrawing() override { m_paths->BeginPathDrawing(); }
    void EndPathDrawing() override { m_paths->EndPathDrawing(); }
    void SaveDrawState() override { m_paths->SaveDrawState(); }
    void RestoreDrawState() override { m_paths->RestoreDrawState(); }
    void SetClip(const CIntRect& rect) override { m_paths->SetClip(rect); }
    void IntersectClip(const CIntRect& rect) override { m_paths->IntersectClip(rect); }
    void ExcludeClip(const CIntRect& rect) override { m_paths->ExcludeClip(rect); }
    void DrawXorLine(CIntPoint from, CIntPoint to) override { m_paths->DrawXorLine(from, to); }
    void DrawXorRect(const CIntRect& rect) override { m_paths->DrawXorRect(rect); }
    void InvertRectAt(const CIntRect& rect) override { m_paths->InvertRectAt(rect); }
    void DrawXorEllipsePen(const CIntRect& rect, int penWidth) override
    {
        m_paths->DrawXorEllipsePen(rect, penWidth);
    }
    void DrawXorPolyline(const CIntPoint* points, int count) override
    {
        m_paths->DrawXorPolyline(points, count);
    }

    CPathCollection* GetCurrentPathCollection() override { return m_window->GetCurrentPathEntry(); }
    bool AddPathCollection() override
    {
        CComposition* c = m_window->GetComposition();
        if (!c)
            return false;
        auto* collection = new CPathCollection;
        if (!collection)
            return false;
        const int index = c->GetPathList()->GetCount();
        if (!c->PutPath(index, collection, 1))
        {
            delete collection;
            return false;
        }
        c->SetCurrentPathIndex(index);
        if (CPathsPalette* palette = GetPalettes().paths)
            palette->RefreshList();
        return true;
    }
    bool RecordPathUndo() override
    {
        CImageDocument* document = m_window->GetDocument();
        return document && document->RecordPathUndo();
    }
    void ReportSystemError() override { ::ReportSystemError(); }
    // Every press ends here: the menus, the Paths palette's rows and its node-kind buttons
    // follow the edit.
    void RefreshMenuState() override
    {
        if (g_app)
            g_app->UpdateMenus();
        if (CPathsPalette* palette = GetPalettes().paths)
        {
            palette->RefreshList();
            palette->UpdateNodeButtons();
        }
    }

    bool IsLeftButtonDown() override { return m_window->IsLeftButtonDownNow(); }
    bool IsShiftDown() override { return ::IsShiftDown() != 0; }
    bool IsAltDown() override { return ::IsAltDown() != 0; }
    bool IsControlDown() override { return ::IsControlDown() != 0; }
    CIntPoint GetCursorPosition() override
    {
        CIntPoint p;
        m_window->GetMousePosition(&p);
        return p;
    }

    CRealPoint ViewPointToImageReal(CIntPoint p) const override
    {
        return m_window->ViewPointToImageReal(p);
    }
    CIntPoint ViewPointToImage(CIntPoint p) const override { return m_window->ViewPointToImage(p); }
    CIntRect ImageRectToView(const CIntRect& r) const override
    {
        return m_window->ImageRectToView(r);
    }

    void RefreshStep(void (*feedback)(void* context), void* context) override
    {
        CRefreshQueue* queue = m_window->GetRefreshQueue();
        if (!queue || queue->IsEmpty())
            return;
        // The repaint overwrites the feedback only inside the entry's rectangle, so it is
        // drawn again there alone; the repaint draws the paths itself.
        m_window->BeginDraw();
        m_window->PushDC();
        queue->ClipToFirst();
        queue->DrainStep();
        m_window->CWindow::IntersectClip(m_window->GetViewRect());
        if (feedback)
            feedback(context);
        m_window->PopDC();
        m_window->EndDraw();
    }
    CIntPoint GetAutoScrollDelta(CIntPoint cursor) override
    {
        return m_window->GetAutoScrollDelta(m_window->GetViewRect(), cursor);
    }
    void ScrollBy(CIntPoint delta) override { m_window->ScrollBy(delta); }

private:
    CDocumentWindow* m_window;
    IPathView* m_paths;
};

} // namespace

void CDocumentWindow::PenToolPress(CIntPoint click)
{
    CPenToolWindow window(this);
    pen_tools::PenToolPress(&window, click);
    // The loop has polled through the button's messages: they are not another press.
    FlushMouseMessages();
}

void CDocumentWindow::AddNodeToolPress(CIntPoint click)
{
    CPenToolWindow window(this);
    pen_tools::AddNodeToolPress(&window, click);
    // The loop has polled through the button's messages: they are not another press.
    FlushMouseMessages();
}

void CDocumentWindow::SelectNodeToolPress(CIntPoint click)
{
    CPenToolWindow window(this);
    pen_tools::SelectNodeToolPress(&window, click);
    // The loop has polled through the button's messages: they are not another press.
    FlushMouseMessages();
}

bool CDocumentWindow::DeletePathSelection()
{
    CPenToolWindow window(this);
    return pen_tools::DeletePathSelection(&window);
}

bool CDocumentWindow::HandlePathDeleteKey(KeyCode key)
{
    if (key != DELETE_KEY && key != BACKSPACE_KEY)
        return false;
    if (!g_app || !g_app->IsCurrentToolPen() || IsAltDown())
        return false;
    return DeletePathSelection();
}
