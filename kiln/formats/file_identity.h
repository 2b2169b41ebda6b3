// Whether two paths name one file, by the file itself (device and inode), not by spelling:
// hard links, symbolic links, "a/../b" and case variants all compare as what they are.
#pragma once

// 1 when both paths exist and are the same file; 0 otherwise (also when either is missing).
int IsSameFile(const char* pathA, const char* pathB);

// Gives a finished temporary file the mode of the file it is about to replace, or what the
// user's mask gives a new file: temporary files are made private.
void GiveModeOfReplacedFile(const char* tempPath, const char* targetPath);
