#include "kiln/tools/tool_options.h"

#include "kiln/foundation/settings.h"
#include "kiln/resources/string_ids.h"

CServiceSlot<IToolOptions> g_toolOptionsService("tool options");

namespace
{

void ReadSizeSettings(int modeKey, int widthKey, int heightKey, CToolSizeSettings* settings)
{
    CToolSizeSettings defaults;
    settings->mode = ReadSettingInt(modeKey, defaults.mode);
    // A mode the palette's pop-up cannot show counts as free.
    if (settings->mode < 0 || settings->mode > 2)
        settings->mode = 0;
    settings->width = ReadSettingInt(widthKey, defaults.width);
    settings->height = ReadSettingInt(heightKey, defaults.height);
}

class CStoredToolOptions final : public IToolOptions
{
public:
    void GetRectSettings(CToolSizeSettings* settings) override
    {
        ReadSizeSettings(IDS_KEY_RECT_MODE, IDS_KEY_RECT_WIDTH, IDS_KEY_RECT_HEIGHT, settings);
    }
    void GetEllipseSettings(CToolSizeSettings* settings) override
    {
        ReadSizeSettings(IDS_KEY_ELLIPSE_MODE, IDS_KEY_ELLIPSE_WIDTH, IDS_KEY_ELLIPSE_HEIGHT,
                         settings);
    }
    void GetCropSettings(CToolSizeSettings* settings) override
    {
        ReadSizeSettings(IDS_KEY_CROP_MODE, IDS_KEY_CROP_WIDTH, IDS_KEY_CROP_HEIGHT, settings);
    }
    int IsEraseFromUndo() override { return ReadSettingBool(IDS_KEY_ERASE_FROM_UNDO, 0); }
};

} // namespace

IToolOptions& GetStoredToolOptions()
{
    static CStoredToolOptions options;
    return options;
}
