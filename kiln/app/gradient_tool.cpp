// The Gradient tool: the drag that shows the extent of the current gradient, and the
// document's apply of it.
#include "kiln/app/document_window.h"

#include "kiln/app/window_procs.h"
#include "kiln/color/color_modes.h"
#include "kiln/document/composition.h"
#include "kiln/document/gradient.h"
#include "kiln/document/image_document.h"
#include "kiln/foundation/messages.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tools/drag_feedback.h"
#include "kiln/tools/gradient_drag.h"
#include "kiln/ui/window_helpers.h"

namespace
{

// The gradient's extent between the press and the cursor; the modifiers count on every pass,
// so pressing or letting go of Alt reshapes the box without a move.
class CGradientFeedback final : public IToolDragFeedback
{
public:
    CGradientFeedback(CDocumentWindow* window, int shape, CIntPoint press)
        : m_window(window), m_shape(shape), m_press(press),
          m_shown(GradientDragShape(shape, press, press, false, false)), m_next(m_shown)
    {
    }
    int Track(CIntPoint cursor) override
    {
        const bool shift = IsShiftDown() != 0;
        const bool alt = IsAltDown() != 0;
        m_next = GradientDragShape(m_shape, m_press, cursor, shift, alt);
        return m_next != m_shown ? DRAG_CHANGED : DRAG_SAME;
    }
    void Accept() override { m_shown = m_next; }
    void Draw() override
    {
        switch (m_shown.kind)
        {
        case GRADIENT_FEEDBACK_LINE:
            m_window->DrawXorLine(m_shown.from, m_shown.to);
            break;
        case GRADIENT_FEEDBACK_ELLIPSE:
            m_window->DrawXorEllipse(CIntRect(m_shown.from, m_shown.to));
            break;
        case GRADIENT_FEEDBACK_RECTANGLE:
            m_window->DrawXorRect(CIntRect(m_shown.from, m_shown.to));
            break;
        default:
            break;
        }
    }
    const CGradientDragShape& GetShown() const { return m_shown; }

private:
    CDocumentWindow* m_window;
    int m_shape;
    CIntPoint m_press;
    CGradientDragShape m_shown;
    CGradientDragShape m_next;
};

} // namespace

void CDocumentWindow::GradientTool(CIntPoint press)
{
    CComposition* c = GetComposition();
    if (!m_document || !c)
        return;
    if (c->GetColorMode() == COLOR_MODE_INDEXED)
    {
        ShowErrorBox(IDS_GRADIENT_INDEX_MODE);
        return;
    }
    if (c->GetObjectCount() == 0)
        return;
    // The shape is the current gradient's; without one there is nothing to drag out.
    ICurrentGradient* source = g_currentGradientService.Get();
    const CGradient* gradient = source ? source->GetCurrentGradient() : nullptr;
    if (!gradient)
    {
        SoundBeep();
        return;
    }
    const int shape = gradient->GetShape();
    ConfineCursor(GetViewRect());
    CGradientFeedback feedback(this, shape, press);
    if (GradientFeedbackFor(shape) != GRADIENT_FEEDBACK_NONE)
        RunToolDrag(&feedback);
    ReleaseCursor();

    const CGradientDragShape& shown = feedback.GetShown();
    CIntPoint start;
    CIntPoint end;
    if (!GradientApplyPoints(shown, ViewPointToImage(shown.from), ViewPointToImage(shown.to),
                             &start, &end))
        return;
    m_document->ApplyGradient(CRealPoint(start), CRealPoint(end), 0);
}
