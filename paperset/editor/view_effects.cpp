// Format > Text Effects: the Shape Text (for a headline), Color Fill, Shadow and Background
// pages edit a clone of the first selected object; OK gives every selected object the clone's
// effects as one undoable change.
#include "paperset/editor/paperset_view.h"

#include <memory>

#include "paperset/dialogs/edit_page.h"
#include "paperset/dialogs/effect_pages.h"
#include "paperset/dialogs/headline_pages.h"
#include "paperset/model/geometry.h"
#include "paperset/model/headline.h"
#include "paperset/model/drawable.h"
#include "paperset/resources/resource_ids.h"

void CPapersetView::OnFormatTextEffects()
{
    if (m_selection.CountObjects() == 0)
        return;
    // The pages' colour pop-ups take the cells of the view's colour table.
    CEditPage::SetColorSource(GetPickerColorSource());

    // Declared so that they go in the order clone, pages, sheet.
    CObjectSheet sheet("Text Effects", NULL, 0);
    std::unique_ptr<CHeadlinePage> shapePage;
    std::unique_ptr<CEffectPage> fillPage;
    std::unique_ptr<CShadowPage> shadowPage;
    std::unique_ptr<CShadePage> shadePage;
    // Upright and vertically centred, as the previews show it.
    std::unique_ptr<CDrawable> clone(MakeEffectsCopy());
    if (!clone)
        return;

    // The 3.1 look has no shaped texts to offer.
    if (dynamic_cast<CHeadline*>(clone.get()) != nullptr && !IsWin31Look())
    {
        shapePage = std::make_unique<CHeadlinePage>(clone.get());
        sheet.AddPage(shapePage.get());
    }
    fillPage = std::make_unique<CEffectPage>(clone.get());
    shadowPage = std::make_unique<CShadowPage>(clone.get());
    shadePage = std::make_unique<CShadePage>(clone.get());
    sheet.AddPage(fillPage.get());
    sheet.AddPage(shadowPage.get());
    sheet.AddPage(shadePage.get());

    if (sheet.DoModal() != IDOK)
        return;
    ApplyTextEffects(clone.get());
}

void CPapersetView::OnUpdateFormatTextEffects(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_selection.CountObjects() > 0);
}
