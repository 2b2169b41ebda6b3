// Edit Paper Style: the developer's paper style editor run on the page's style as its vendor's
// database holds it, with the project's margins taken in; OK stores the style in the database
// and gives the project its copy.
#include "paperset_view.h"

#include "paperset/dialogs/paper_style_dialog.h"
#include "paperset/model/paper_style.h"
#include "paperset/model/paper_style_db.h"

void CPapersetView::OnDevEditPaperStyle()
{
    if (!CanEditPaperStyle())
        return;
    CPaperStyleDatabase styles;
    CPaperStyle* entry = nullptr;
    CString vendor;
    CPaperStyle* edited = BeginPaperStyleEdit(styles, entry, vendor);
    // No database, or no entry of the page's picture and kind in it: nothing to edit.
    if (!edited)
        return;
    CEditPaperStyleDlg dialog(m_pProject->GetRuntimeClass(), edited, this);
    dialog.m_fromView = TRUE;
    if (dialog.DoModal() == IDOK)
    {
        EndPaperStyleEdit(styles, entry, edited, vendor);
        // The project now holds its own copy of the style; closing must offer to save it.
        SetModified();
    }
    else
        delete edited;
}

void CPapersetView::OnUpdateDevEditPaperStyle(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanEditPaperStyle());
}
