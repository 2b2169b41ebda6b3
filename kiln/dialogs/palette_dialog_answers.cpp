#include "kiln/dialogs/palette_dialog_answers.h"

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

    // ---- the sensitivity dialogs (Tool Options palette) ----

    // ---- Custom Colors (Picker palette) ----
};

CPaletteDialogAnswers g_answers;

} // namespace

IPaletteDialogs& GetPaletteDialogAnswers()
{
    return g_answers;
}
