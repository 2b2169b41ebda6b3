// The Eyedropper: the colours under the cursor handed to the application's colour sample hook,
// while the button is held and on every hovering move; a press or drag also puts the composite
// colour into the Picker.
#include "kiln/app/document_window.h"

#include "kiln/app/application.h"
#include "kiln/color/color_modes.h"
#include "kiln/document/composition.h"
#include "kiln/foundation/messages.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/picker_palette.h"

namespace
{

// 0 after a failed sample was reported; a point outside the image samples nothing.
int SampleUnder(CDocumentWindow* window, CIntPoint point, int picked)
{
    CComposition* c = window->GetComposition();
    if (!g_app || !c)
        return 1;
    const int radius = g_app->GetEyedropperRadius();
    const CIntPoint image = window->ViewPointToImage(point);
    if (!c->GetViewLevelRect().ContainsPoint(image))
        return 1;
    CColor composite;
    CColor object;
    CColor older;
    if (!c->SampleColorAt(image, &composite, &object, &older, radius))
    {
        ReportSystemError();
        return 0;
    }
    // An index document's colours come through its table as RGB.
    const int mode = c->GetColorMode() == COLOR_MODE_INDEXED ? COLOR_MODE_RGB : c->GetColorMode();
    g_app->NotifyColorSampled(mode, object, older, picked);
    if (picked)
        if (CPickerPalette* picker = GetPalettes().picker)
        {
            picker->SetColor(mode, composite);
            picker->RedrawPlane();
        }
    return 1;
}

} // namespace

void CDocumentWindow::EyedropperTool(CIntPoint point)
{
    CIntPoint cursor = point;
    while (IsLeftButtonDownNow())
    {
        // One report of a failure, not one a pass.
        if (!SampleUnder(this, cursor, 1))
            break;
        GetMousePosition(&cursor);
    }
    FlushMouseMessages();
}

void CDocumentWindow::EyedropperHover(CIntPoint point)
{
    SampleUnder(this, point, 0);
}
