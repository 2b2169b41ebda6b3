// Scratch folders, file bytes and byte patchers for kiln's tests; the platform's tests use
// the same ones.
#pragma once

#include <win32.h>

#include <filesystem>
#include <string>

#include "platform/win32/testing/file_bytes.h"
#include "platform/win32/testing/other_savers.h"
#include "platform/win32/testing/scratch_folder.h"

namespace kiln_test
{

using w32test::Bytes;
using w32test::CLiveSaver;
using w32test::CScratchFolder;
using w32test::FileExists;
using w32test::Int32At;
using w32test::LeaveTemporaryOfKilledSave;
using w32test::Prefix;
using w32test::PutInt32;
using w32test::PutInt32At;
using w32test::PutText;
using w32test::PutUInt16;
using w32test::PutUInt16At;
using w32test::ReadFileBytes;
using w32test::ReadFileText;
using w32test::WriteFileBytes;
using w32test::WithInt32At;
using w32test::WriteFileText;

// Removes kiln's settings file (Kiln.ini in the test program's private configuration folder),
// so that a test starts from no stored settings whatever ran before it.
inline void RemoveSettingsFile()
{
    char folder[MAX_PATH];
    GetWindowsDirectoryA(folder, sizeof folder);
    std::filesystem::remove(std::string(folder) + "/Kiln.ini");
}

} // namespace kiln_test
