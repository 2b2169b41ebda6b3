#include "kiln/dialogs/palette_dialog_answers.h"

#include "kiln/dialogs/channel_options_dialog.h"
#include "kiln/palettes/palette_dialogs.h"

namespace
{

class CPaletteDialogAnswers final : public IPaletteDialogs
{
public:
    // ---- the object dialogs (Objects palette) ----

    // ---- Channel Options (Channels palette) ----
    int ShowChannelOptionsDialog(CChannelsContext* context, int row) override
    {
        return ShowChannelOptionsForRow(context, row);
    }

    // ---- the sensitivity dialogs (Tool Options palette) ----

    // ---- Custom Colors (Picker palette) ----
};

CPaletteDialogAnswers g_answers;

} // namespace

IPaletteDialogs& GetPaletteDialogAnswers()
{
    return g_answers;
}
