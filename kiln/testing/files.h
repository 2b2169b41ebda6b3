// Scratch folders, file bytes and byte patchers for kiln's tests; the platform's tests use
// the same ones.
#pragma once

#include "platform/win32/testing/file_bytes.h"
#include "platform/win32/testing/scratch_folder.h"

namespace kiln_test
{

using w32test::Bytes;
using w32test::CScratchFolder;
using w32test::FileExists;
using w32test::Int32At;
using w32test::Prefix;
using w32test::PutInt32;
using w32test::PutInt32At;
using w32test::PutText;
using w32test::PutUInt16;
using w32test::PutUInt16At;
using w32test::ReadFileBytes;
using w32test::ReadFileText;
using w32test::WriteFileBytes;
using w32test::WriteFileText;

} // namespace kiln_test
