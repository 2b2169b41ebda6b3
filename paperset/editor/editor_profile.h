// The application profile as the editor's helpers read and write it. The application object
// owns the profile; using it before that object exists is an internal error that stops the
// program with a message.
#pragma once

#include <mfc.h>

int ReadProfileInt(const char* section, const char* key, int defaultValue);
void WriteProfileInt(const char* section, const char* key, int value);
CString ReadProfileString(const char* section, const char* key, const char* defaultText);
void WriteProfileString(const char* section, const char* key, const char* text);
