// The channel list of the Levels and Curves dialogs.
#pragma once

#include <win32.h>

class CWindow;
struct CChannelSelection;

// Appends the selectable channel names of the window's document to a dialog combo box: the
// composite ("RGB" or "CMYK") first when every colour channel is selected, then each selected
// channel by name, or "# %d" for channels beyond the mode's. With no object selected the
// composition's own channels are listed. 1 when at least one channel is listed, else 0.
int FillChannelCombo(HWND dialog, int item, CWindow* window);
// The same from a selection already known.
int FillChannelComboFrom(HWND dialog, int item, const CChannelSelection& selection);
