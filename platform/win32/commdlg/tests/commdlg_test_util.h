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

inline void RemoveTree(const std::string& path)
{
    std::string command = "rm -rf '" + path + "'";
    if (std::system(command.c_str()) != 0)
        ADD_FAILURE() << "could not clear " << path;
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

class CommonDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        w32::HarnessReset();
        w32::HarnessResetHelpLog();
        w32::ResetPrintJobLog();
        w32::InstallCommonDialogs();
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root = std::string(TEST_BINARY_DIR) + "/" + info->name();
        RemoveTree(m_root);
        mkdir(TEST_BINARY_DIR, 0755);
        mkdir(m_root.c_str(), 0755);
    }
    void TearDown() override { w32::HarnessReset(); }

    // A small tree: files of several kinds and cases, two folders, a hidden file.
    void MakeTree()
    {
        for (const char* f : {"Alpha.PXD", "beta.pxd", "gamma.tif", "Notes.txt", "noext", ".hidden"})
            WriteFile(m_root + "/" + f);
        mkdir((m_root + "/Sub").c_str(), 0755);
        mkdir((m_root + "/archive").c_str(), 0755);
        WriteFile(m_root + "/Sub/inner.txt");
    }

    std::string m_root;
};

} // namespace cdtest
