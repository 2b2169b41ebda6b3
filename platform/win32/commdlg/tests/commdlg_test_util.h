// Shared pieces of the common dialog tests: a clean headless screen per test and a scratch
// folder tree built in code.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <win32.h>
#include <win32_harness.h>

#include "platform/win32/testing/headless_screen.h"
#include "platform/win32/testing/scratch_folder.h"

namespace cdtest
{

inline void WriteFile(const std::string& path, const std::string& text = "x")
{
    std::ofstream(path, std::ios::binary) << text;
}

inline bool FileExists(const std::string& path)
{
    struct stat st{};
    return stat(path.c_str(), &st) == 0;
}

// Runs one step each time the open dialogs have taken all the input queued so far, as a user
// who waits for each answer; the first step runs at once.
inline void RunSteps(std::vector<std::function<void()>> steps)
{
    auto left = std::make_shared<std::deque<std::function<void()>>>(steps.begin(), steps.end());
    auto next = [left]()
    {
        if (left->empty())
            return false;
        std::function<void()> step = left->front();
        left->pop_front();
        step();
        return true;
    };
    next();
    w32::HarnessSetIdleHook(next);
}

// The text shown in a drop-down list's selection.
inline std::string ComboTextOf(HWND dialog, int id)
{
    LRESULT i = SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0);
    if (i < 0)
        return "";
    char text[256] = "";
    SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    return text;
}

class CommonDialogTest : public w32test::CDialogScreenTest
{
protected:
    void SetUp() override
    {
        w32test::CDialogScreenTest::SetUp();
        w32::HarnessResetHelpLog();
        w32::ResetPrintJobLog();
        w32::InstallCommonDialogs();
        m_root = m_scratch.Path();
        ASSERT_FALSE(m_root.empty());
    }

    // A small tree: files of several kinds and cases, two folders, a hidden file.
    void MakeTree()
    {
        for (const char* f : {"Alpha.PXD", "beta.pxd", "gamma.tif", "Notes.txt", "noext", ".hidden"})
            m_scratch.WriteFile(f, "x");
        m_scratch.MakeFolder("Sub");
        m_scratch.MakeFolder("archive");
        m_scratch.WriteFile("Sub/inner.txt", "x");
    }

    w32test::CScratchFolder m_scratch{"commdlg"};
    std::string m_root;
};

} // namespace cdtest
