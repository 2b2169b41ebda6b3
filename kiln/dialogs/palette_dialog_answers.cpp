#include "kiln/dialogs/palette_dialog_answers.h"

#include "kiln/dialogs/channel_options_dialog.h"
#include "kiln/dialogs/custom_colors_dialog.h"
#include "kiln/dialogs/sensitivity_dialogs.h"
#include "kiln/palettes/palette_dialogs.h"

#include "kiln/dialogs/object_dialogs.h"
#include "kiln/foundation/messages.h"

namespace
{

class CPaletteDialogAnswers final : public IPaletteDialogs
{
public:
    // ---- the object dialogs (Objects palette) ----
    void ShowObjectOptionsDialog(CObjectLayer* object) override
    {
        if (!::ShowObjectOptionsDialog(object))
            ReportSystemError();
    }

    // ---- Channel Options (Channels palette) ----
    int ShowChannelOptionsDialog(CChannelsContext* context, int row) override
    {
        return ShowChannelOptionsForRow(context, row);
    }

    // ---- the sensitivity dialogs (Tool Options palette) ----
    bool ShowSizeSensitivityDialog(CBrushDescriptor* brush) override
    {
        return ::ShowSizeSensitivityDialog(brush);
    }
    bool ShowSensitivityDialog(CBrushDescriptor* brush, int column) override
    {
        return ::ShowSensitivityDialog(brush, column);
    }

    // ---- Custom Colors (Picker palette) ----
    int ShowCustomColorsDialog(CPickerPalette* picker, const CColor& rgb) override
    {
        return ::ShowCustomColorsDialog(picker, rgb);
    }
};

CPaletteDialogAnswers g_answers;

} // namespace

IPaletteDialogs& GetPaletteDialogAnswers()
{
    return g_answers;
}
