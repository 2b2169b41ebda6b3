#include "kiln/tools/tool_colors.h"

#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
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
        RgbColorForMode(rgb, colorMode, table, color);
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
