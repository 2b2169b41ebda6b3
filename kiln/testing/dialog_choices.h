// A user's choices in an open dialog, each taken by the dialog before the next: an entry of a
// drop-down list picked with the keys, a field's text typed over, an item pressed, a dialog
// slider dragged.
#pragma once

#include <win32.h>
#include <win32_harness.h>

#include "kiln/ui/dialog_items.h"

namespace kiln_test
{

// The list's entry at `position` (from 0), reached with Home and Down on the focused list.
inline void ChooseComboEntry(HWND dialog, int id, int position)
{
    SetFocus(GetDlgItem(dialog, id));
    w32::HarnessKeyPress(VK_HOME);
    if (position > 0)
        w32::HarnessKeyPress(VK_DOWN, position);
    w32::HarnessPumpUntilIdle();
}

// The field's text replaced by typing.
inline void TypeIntoField(HWND dialog, int id, const char* text)
{
    w32::HarnessTypeIntoItem(dialog, id, text);
    w32::HarnessPumpUntilIdle();
}

// The item (a button, a box, a radio button) clicked with the mouse.
inline void PressItem(HWND dialog, int id)
{
    w32::HarnessClickItem(dialog, id);
    w32::HarnessPumpUntilIdle();
}

// Presses the slider placed under two items (its track's left end at `from` pixels) and drags
// it to `to` before the release.
inline void DragSliderUnder(HWND dialog, int labelId, int fieldId, int from, int to)
{
    int x = 0, y = 0, width = 0;
    GetSliderPlacement(dialog, labelId, fieldId, &x, &y, &width);
    POINT press{x + from, y + 2}, release{x + to, y + 2};
    ClientToScreen(dialog, &press);
    ClientToScreen(dialog, &release);
    w32::HarnessMouseMove(press.x, press.y);
    w32::HarnessMouseDown(press.x, press.y);
    w32::HarnessMouseMove((press.x + release.x) / 2, release.y);
    w32::HarnessMouseMove(release.x, release.y);
    w32::HarnessMouseUp(release.x, release.y);
    w32::HarnessPumpUntilIdle();
}

} // namespace kiln_test
