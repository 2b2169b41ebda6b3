// What the kernel files share: handle values, text copies and path helpers.
#pragma once

#include <win32.h>

#include <string>

namespace w32::kernel
{

// A fresh handle value for a kernel object. Values are never reused, are never null or
// INVALID_HANDLE_VALUE, and are never aligned like a heap pointer, so a stale or foreign value
// is never mistaken for a live object.
HANDLE NewHandleValue();

// '\' -> '/'.
std::string ToSlashes(const char* path);

// Copies text into a caller's buffer of `size` bytes (size > 0), cutting at a UTF-8 character
// boundary when it does not fit; returns the bytes copied without the NUL.
size_t CopyTruncated(const std::string& text, char* buffer, size_t size);

// Length of the longest prefix of text[0, limit) that does not end inside a UTF-8 character.
size_t Utf8Prefix(const char* text, size_t length, size_t limit);

// The Windows folder (made on demand); empty when it cannot be made.
std::string WindowsFolder();

// The dlopen handle of a native module loaded by LoadLibraryA, or null for the program, the
// layer's built-in modules and unknown handles.
void* NativeModuleLibrary(HMODULE module);

// Maps errno to a Windows error code and sets it as the last error.
void SetLastErrorFromErrno(int error);
DWORD ErrorFromErrno(int error);

} // namespace w32::kernel
