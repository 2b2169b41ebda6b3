// The view's help services: the quick-tips dialog, which shows the About picture.
#include "paperset_view.h"

#include "paperset/dialogs/quick_tips.h"
#include "paperset/resources/resource_ids.h"

void CPapersetView::ShowQuickTips(int show)
{
    if (!show)
        return;
    CQuickTipsDlg dialog(IDB_ABOUT, NULL);
    dialog.DoModal();
}
