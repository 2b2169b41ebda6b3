// Readers of lengths from outside files check them against what the file can still hold
// before they allocate.
#pragma once

// The bytes between the file's position and its end; 0 when they cannot be measured. The
// position is left where it was.
int GetFileBytesLeft(int file, long* left);

// 1 when a length read from the file is not negative and fits in the rest of the file.
int FitsInFile(int file, long length);
