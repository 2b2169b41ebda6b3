// Fixtures that give each test a clean headless screen of 640 x 480 on the virtual clock.
#pragma once

#include <gtest/gtest.h>

namespace w32test
{

// The window manager, input, timers and message boxes start afresh; the clock moves only
// when the test moves it.
class CHeadlessScreenTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};

// The same, with the dialog manager and the clipboard reset as well.
class CDialogScreenTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace w32test
