// A clean headless screen for each test of the UI toolkit.
#pragma once

#include <gtest/gtest.h>

#include <win32.h>
#include <win32_harness.h>

class UiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        w32::HarnessUseVirtualClock(true);
        w32::HarnessReset();
        w32::HarnessResetDialogs();
        w32::HarnessSetScreenSize(640, 480);
        w32::HarnessPumpUntilIdle();
    }
    void TearDown() override
    {
        w32::HarnessReset();
        w32::HarnessResetDialogs();
    }
};
