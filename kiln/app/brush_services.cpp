#include "kiln/app/brush_services.h"

#include "kiln/app/application.h"
#include "kiln/app/document_window.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/paint/brush_nib.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/brush_sets.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/shape_palette.h"
#include "kiln/palettes/tool_options_palette.h"
#include "kiln/ui/window_helpers.h"

namespace
{

class CApplicationBrushSetHost final : public IBrushSetHost
{
public:
    CBrushDescriptor* GetCurrentBrush() override { return g_app ? g_app->GetCurrentBrush() : nullptr; }
    void OnCurrentBrushChanged() override
    {
        if (g_app)
            g_app->OnCurrentBrushChanged();
    }
    int IsStarting() override { return g_app ? g_app->IsStarting() : 0; }
};

CApplicationBrushSetHost g_applicationBrushSetHost;

} // namespace

IBrushSetHost& GetApplicationBrushSetHost()
{
    return g_applicationBrushSetHost;
}

void CApplication::ResetCurrentBrush()
{
    if (!m_currentBrush)
        return;
    // Minimum Size keeps what the user gave it.
    static const struct
    {
        int param;
        int value;
    } DEFAULTS[] = {
        {BRUSH_PARAM_SHAPE, 0},       {BRUSH_PARAM_ANTI_ALIASING, 1}, {BRUSH_PARAM_SIZE, 6},
        {BRUSH_PARAM_ASPECT, 100},    {BRUSH_PARAM_ANGLE, 0},         {BRUSH_PARAM_SOFT_EDGE, 0},
        {BRUSH_PARAM_NUM_SIZES, 1},   {BRUSH_PARAM_OPACITY, 100},     {BRUSH_PARAM_SPACING, 15},
        {BRUSH_PARAM_SMOOTHING, 4},   {BRUSH_PARAM_FRINGE, 0},        {BRUSH_PARAM_TEXTURE, 0},
        {BRUSH_PARAM_BLEED, 0},       {BRUSH_PARAM_BLACKNESS, 0},     {BRUSH_PARAM_TIPS, 1},
        {BRUSH_PARAM_TIP_SPACING, 0}, {BRUSH_PARAM_CONCENTRATION, 100}, {BRUSH_PARAM_FLOW, 0},
        {BRUSH_PARAM_OPTION_A, 0},    {BRUSH_PARAM_OPTION_B, 0},      {BRUSH_PARAM_STYLE, 0},
    };
    for (const auto& d : DEFAULTS)
        m_currentBrush->SetParam(d.param, d.value);
}

void CApplication::OnCurrentBrushChanged()
{
    // Each document's nib takes the brush now, so that what is measured with it before the next
    // stroke (stroking a path, the brush outline) is measured with the brush the user chose.
    if (!m_currentBrush)
        return;
    // The palettes that show the brush edit it in place.
    if (CToolOptionsPalette* options = GetPalettes().toolOptions)
        options->SetBrush(m_currentBrush);
    if (CBrushShapePalette* shape = GetPalettes().shape)
        shape->SetBrush(m_currentBrush);
    for (CWindow* w = FirstDocumentWindow(); w; w = NextDocumentWindow(w))
        if (auto* window = dynamic_cast<CDocumentWindow*>(w))
            if (CImageDocument* document = window->GetDocument())
                if (CComposition* composition = document->GetComposition())
                    if (CBrushNib* nib = composition->GetBrushNib())
                        nib->SetDescriptor(*m_currentBrush);
}
