#include "kiln/tools/tool_colors.h"

#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/foundation/settings.h"
#include "kiln/resources/string_ids.h"

namespace
{

class CStartToolColors final : public IStrokePalettes
{
public:
    void GetPaintColorForMode(int colorMode, const CColorTable* table, CColor* color) override
    {
        const CColor rgb = m_paintWithBackground ? MakeWhiteColor(COLOR_MODE_RGB)
                                                 : MakeBlackColor(COLOR_MODE_RGB);
        *color = CColor(0, 0, 0, 0);
        if (colorMode != COLOR_MODE_INDEXED)
        {
            ConvertColor(COLOR_MODE_RGB, rgb, static_cast<ColorMode>(colorMode), color);
            return;
        }
        // An index into the table in channel 0.
        const int index =
            table ? table->FindNearest(rgb.GetChannel(0), rgb.GetChannel(1), rgb.GetChannel(2))
                  : 0;
        color->SetChannel(0, static_cast<std::uint16_t>(index < 0 ? 0 : index));
    }
    int IsStampAligned() override { return ReadSettingBool(IDS_KEY_STAMP_ALIGN, 1); }
    void SetPaintWithBackground(int flag) override { m_paintWithBackground = flag ? 1 : 0; }

private:
    int m_paintWithBackground = 0;
};

} // namespace

IStrokePalettes& GetStartToolColors()
{
    static CStartToolColors colors;
    return colors;
}
