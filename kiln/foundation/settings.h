// The settings store: text values in "Kiln.ini", section "Main", each key named by its
// string-table id. Readers take the caller's default; a missing key reads as the default.
#pragma once

#include <cstddef>
#include <cstdio>

class CColor;

// Longest value text; value buffers hold this plus the NUL.
constexpr int SETTING_VALUE_LENGTH = 255;

// Fills `value` (SETTING_VALUE_LENGTH + 1 bytes) with the stored text, or the default when the
// key is absent.
void ReadSettingRaw(char* value, int keyId, const char* defaultText, int section = 0);
// Stores the text, creating the file, section or key as needed; the platform call's result.
int WriteSettingRaw(int keyId, const char* text, int section = 0);

int ReadSettingBool(int keyId, int defaultFlag, int section = 0);
int ReadSettingInt(int keyId, int defaultValue, int section = 0);
long ReadSettingLong(int keyId, long defaultValue, int section = 0);
double ReadSettingDouble(int keyId, double defaultValue, int section = 0);
CColor ReadSettingColor(int keyId, const CColor& defaultColor, int section = 0);
// The buffer (SETTING_VALUE_LENGTH + 1 bytes) holds the default and receives the value.
void ReadSettingString(int keyId, char* buffer);

void WriteSettingBool(int keyId, int flag, int section = 0);
int WriteSettingInt(int keyId, int value, int section = 0);
void WriteSettingLong(int keyId, long value, int section = 0);
void WriteSettingDouble(int keyId, double value, int section = 0);
void WriteSettingColor(int keyId, const CColor& color, int section = 0);
void WriteSettingString(int keyId, const char* text);

// A plain-text reader and writer of the same key=value form for any text file, without the
// platform's profile calls. A section runs from its "[name]" line to the first empty line.
int ReadTextProfileInt(const char* section, const char* key, int defaultValue, const char* path);
int ReadTextProfileString(const char* section, const char* key, const char* defaultText, char* out,
                          int size, const char* path);
int WriteTextProfileString(const char* section, const char* key, const char* value,
                           const char* path);
// The next line without its newline, cut to size - 1 characters (the rest of a longer line is
// passed over); 0 at the end of the file.
int ReadTextProfileLine(std::FILE* file, char* buffer, int size);
// Makes a new empty file in the folder of `path` that no other file has the name of, for
// writing a replacement; 1 with its name in `out`.
int MakeTextProfileTempName(char* out, std::size_t size, const char* path);
