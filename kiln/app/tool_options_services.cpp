#include "kiln/app/tool_options_services.h"

#include "kiln/app/application.h"
#include "kiln/document/gradient.h"
#include "kiln/paint/gradient_set.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/tool_options_palette.h"
#include "kiln/tools/tool_options.h"

namespace
{

class CPaletteToolOptions final : public IToolOptions, public ICurrentGradient
{
public:
    void GetRectSettings(CToolSizeSettings* settings) override
    {
        Source().GetRectSettings(settings);
    }
    void GetEllipseSettings(CToolSizeSettings* settings) override
    {
        Source().GetEllipseSettings(settings);
    }
    void GetCropSettings(CToolSizeSettings* settings) override
    {
        Source().GetCropSettings(settings);
    }
    int IsEraseFromUndo() override { return Source().IsEraseFromUndo(); }

    // What the editor shows, saved or not; none while the set is empty.
    const CGradient* GetCurrentGradient() override
    {
        CGradientSet* set = GetGradientSet();
        if (!set || set->GetCount() == 0)
            return nullptr;
        CToolOptionsPalette* palette = GetPalettes().toolOptions;
        if (!palette)
            return set->GetGradient(set->GetCurrentIndex());
        palette->GetEditedGradient(&m_edited);
        return &m_edited;
    }

private:
    static IToolOptions& Source()
    {
        if (CToolOptionsPalette* palette = GetPalettes().toolOptions)
            return *palette;
        return GetStoredToolOptions();
    }
    CGradient m_edited;
};

CPaletteToolOptions g_paletteToolOptions;

} // namespace

IToolOptions& GetPaletteToolOptions()
{
    return g_paletteToolOptions;
}

void InstallToolOptionsServices()
{
    g_toolOptionsService.Install(&g_paletteToolOptions);
    g_currentGradientService.Install(&g_paletteToolOptions);
}

void RemoveToolOptionsServices()
{
    g_currentGradientService.Remove();
    g_toolOptionsService.Remove();
}

int CApplicationBase::LoadDefaultGradientSet()
{
    CGradientSet* set = m_gradientSet;
    if (!ReplaceWithDefaultGradientSet(&set))
        return 0;
    m_gradientSet = set;
    SetGradientSet(set);
    return 1;
}
