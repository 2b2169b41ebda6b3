// The platform's headless-screen fixtures, for kiln's tests of windows and dialogs.
#pragma once

#include "platform/win32/testing/dialog_steps.h"
#include "platform/win32/testing/headless_screen.h"

namespace kiln_test
{

using w32test::CDialogScreenTest;
using w32test::CHeadlessScreenTest;
using w32test::ChildDialogWith;
using w32test::ComboEntriesOf;
using w32test::ComboTextOf;
using w32test::RunSteps;

} // namespace kiln_test
