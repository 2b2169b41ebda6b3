#include "kiln/app/stroke_brushes.h"

#include "kiln/app/application.h"
#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/document/brush_table.h"
#include "kiln/document/object_strokes.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/texture_set.h"
#include "kiln/ui/ui_shell.h"

namespace
{

class CApplicationStrokeBrushes final : public IStrokeBrushes
{
public:
    const CBrushDescriptor* GetCurrentBrush() override
    {
        return g_app ? g_app->GetCurrentBrush() : nullptr;
    }
    int GetVariationFlags(CBrushNib* nib) override
    {
        return g_brushEngineService.Require()->GetDescriptor(nib)->GetVariationFlags();
    }
    double GetSpacingAtLevel(CBrushNib* nib, int level) override
    {
        return g_brushEngineService.Require()->GetDescriptor(nib)->GetSpacingAtLevel(level);
    }
    int GetTextureReference(CPointerList* textureNames) override
    {
        CTextureSet* textures = g_app ? g_app->GetTextureManager() : nullptr;
        return textures ? textures->GetSelector(textureNames) : -1;
    }
    void GetPickerColor(int colorMode, CColor* color) override
    {
        if (GetUiShell()->GetPickerColor(colorMode, color))
            return;
        // Without a Picker palette strokes paint black, the Picker's colour at start.
        ConvertColor(COLOR_MODE_RGB, CColor(0, 0, 0, 0), colorMode, color);
    }
};

CApplicationStrokeBrushes g_applicationStrokeBrushes;

} // namespace

IStrokeBrushes& GetApplicationStrokeBrushes()
{
    return g_applicationStrokeBrushes;
}
