// The platform's headless-screen fixtures, for kiln's tests of windows and dialogs.
#pragma once

#include "platform/win32/testing/headless_screen.h"

namespace kiln_test
{

using w32test::CDialogScreenTest;
using w32test::CHeadlessScreenTest;

} // namespace kiln_test
