#include "kiln/dialogs/channel_combo.h"

#include "kiln/color/color_modes.h"
#include "kiln/dialogs/color_dialog_shell.h"
#include "kiln/ui/dialog_items.h"

#include <algorithm>
#include <cstdio>

int FillChannelCombo(HWND dialog, int item, CWindow* window)
{
    CChannelSelection selection;
    if (!GetColorDialogShell()->GetChannelSelection(window, &selection))
        return 0;
    return FillChannelComboFrom(dialog, item, selection);
}

int FillChannelComboFrom(HWND dialog, int item, const CChannelSelection& selection)
{
    ColorMode mode = selection.m_mode;
    int modeChannels = GetModeChannelCount(mode);
    int count = modeChannels;
    std::uint32_t selected = 0;
    bool colourChannels = true;
    bool anySelected = true;
    if (selection.m_selectedObjects == 1)
    {
        count = std::clamp(selection.m_channelCount, 0, 32);
        selected = selection.m_selectedChannels;
        if (count < 32)
            selected &= (1u << count) - 1;
        std::uint32_t colourMask = modeChannels >= 32 ? ~0u : (1u << modeChannels) - 1;
        colourChannels = (selected & colourMask) == colourMask;
        anySelected = selected != 0;
    }
    else if (selection.m_selectedObjects > 1)
    {
        // The topmost selected object's tile tells which channels are selected.
        selected = selection.m_selectedChannels;
    }
    else
    {
        // Without a selected object there is no tile to read: every channel of the mode.
        selected = modeChannels >= 32 ? ~0u : (1u << modeChannels) - 1;
    }
    char text[64];
    if (colourChannels && anySelected && (mode == COLOR_MODE_RGB || mode == COLOR_MODE_CMYK))
    {
        GetColorModeName(mode, text, sizeof(text));
        AddComboString(dialog, item, text);
    }
    if (!anySelected)
        return 0;
    for (int i = 0; i < count && i < 32; ++i)
    {
        if (!(selected & (1u << i)))
            continue;
        if (i < modeChannels)
            GetChannelName(mode, i, text, sizeof(text));
        else
            std::snprintf(text, sizeof(text), "# %d", i + 1);
        AddComboString(dialog, item, text);
    }
    return 1;
}
