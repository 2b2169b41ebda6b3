// Whether two paths name one file, by the file itself (device and inode), not by spelling:
// hard links, symbolic links, "a/../b" and case variants all compare as what they are.
#pragma once

// 1 when both paths exist and are the same file; 0 otherwise (also when either is missing).
int IsSameFile(const char* pathA, const char* pathB);
