// File helpers shared by the colour files' readers and writers and their resource generators.
#pragma once

#include <cstdint>

// Reads exactly `count` bytes from the start of the file; 1 on success. Only the first `count`
// bytes of a longer file are looked at.
int ReadFileHead(const char* path, std::uint8_t* bytes, long count);
// Writes the bytes to a new file beside `path`, flushes it and renames it over `path`; 1 on
// success. A failed write leaves any previous file as it was.
int ReplaceFileContents(const char* path, const std::uint8_t* bytes, long count);
