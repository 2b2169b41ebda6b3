// The picture lists' way to the view: each request goes to the one view's own operation.
#include "paperset/dialogs/preview_list.h"
#include "paperset/editor/paperset_view.h"
#include "paperset/editor/side_bars.h"

namespace
{

class CViewPreviewListHost : public IPreviewListHost {
public:
    CPaperStyle* FindPaperStyleForPage(int n, int kind) override
    {
        return g_view ? g_view->FindPaperStyleForPage(n, kind) : nullptr;
    }
    void SelectPaperStyle(int n) override
    {
        if (g_view)
            g_view->SelectPaperStyle(n);
    }
    void DropClipart(const CString& file, CPoint screenPoint) override
    {
        if (g_view)
            g_view->DropClipart(file, screenPoint);
    }
    CDrawable* GetCurrentPage() override { return g_view ? g_view->GetCurrentPage() : nullptr; }
};

CViewPreviewListHost g_viewPreviewListHost;

} // namespace

void InstallViewPreviewListHost()
{
    SetPreviewListHost(&g_viewPreviewListHost);
}

void RemoveViewPreviewListHost()
{
    if (GetPreviewListHost() == &g_viewPreviewListHost)
        SetPreviewListHost(nullptr);
}
