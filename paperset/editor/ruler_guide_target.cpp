// The view's guideline drag as the rulers' guide target: a press on a ruler away from its
// margin markers starts a new guideline in the view.
#include "paperset/editor/main_frame.h"
#include "paperset/editor/paperset_view.h"
#include "paperset/editor/rulers.h"

namespace
{

class CViewGuideTarget : public IRulerGuideTarget {
public:
    void BeginGuidelineDrag(BOOL horizontal) override
    {
        if (g_view)
            g_view->BeginGuidelineDrag(horizontal);
    }
};

} // namespace

IRulerGuideTarget* GetViewGuideTarget()
{
    static CViewGuideTarget target;
    return &target;
}
