#include "platform/win32/testing/headless_screen.h"

#include <win32.h>
#include <win32_harness.h>

namespace w32test
{

void CHeadlessScreenTest::SetUp()
{
    w32::HarnessUseVirtualClock(true);
    w32::HarnessReset();
    w32::HarnessSetScreenSize(640, 480);
    w32::HarnessPumpUntilIdle();
}

void CHeadlessScreenTest::TearDown()
{
    w32::HarnessReset();
}

void CDialogScreenTest::SetUp()
{
    w32::HarnessUseVirtualClock(true);
    w32::HarnessReset();
    w32::HarnessResetDialogs();
    w32::HarnessSetScreenSize(640, 480);
    w32::HarnessPumpUntilIdle();
}

void CDialogScreenTest::TearDown()
{
    w32::HarnessReset();
    w32::HarnessResetDialogs();
}

} // namespace w32test
