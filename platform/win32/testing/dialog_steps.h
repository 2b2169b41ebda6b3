// Scripts of several dialogs in a row: steps that run one at a time, each once the open dialogs
// have taken all the input queued so far, and the texts shown in their controls.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <win32.h>

namespace w32test
{

// Runs one step each time the open dialogs have taken all the input queued so far, as a user
// who waits for each answer; the first step runs at once.
void RunSteps(std::vector<std::function<void()>> steps);

// The text shown in a drop-down list's selection.
std::string ComboTextOf(HWND dialog, int id);
// The entries of a list in a combo box, in order.
std::vector<std::string> ComboEntriesOf(HWND dialog, int id);
// The first child dialog of a dialog that holds a control of that id (a hook's child dialog);
// null when there is none.
HWND ChildDialogWith(HWND dialog, int id);

} // namespace w32test
