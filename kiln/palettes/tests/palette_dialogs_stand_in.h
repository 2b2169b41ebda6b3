// The palettes' dialogs for the palettes' own tests: every question fails the test unless the
// test's recorder, derived from this, answers it.
#pragma once

#include <gtest/gtest.h>

#include "kiln/palettes/palette_dialogs.h"

namespace kiln_test
{

class CPaletteDialogsStandIn : public IPaletteDialogs
{
public:
    // ---- the object dialogs (Objects palette) ----
    void ShowObjectOptionsDialog(CObjectLayer*) override { Unexpected(); }

    // ---- Channel Options (Channels palette) ----
    int ShowChannelOptionsDialog(CChannelsContext*, int) override { return Unexpected(); }

    // ---- the sensitivity dialogs (Tool Options palette) ----
    bool ShowSizeSensitivityDialog(CBrushDescriptor*) override { return Unexpected(); }
    bool ShowSensitivityDialog(CBrushDescriptor*, int) override { return Unexpected(); }

    // ---- Custom Colors (Picker palette) ----
    int ShowCustomColorsDialog(CPickerPalette*, const CColor&) override { return Unexpected(); }

private:
    static int Unexpected()
    {
        ADD_FAILURE() << "a palette opened a dialog the test does not expect";
        return 0;
    }
};

} // namespace kiln_test
