#include "kiln/foundation/settings.h"

#include "kiln/foundation/color_values.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/messages.h"
#include "kiln/resources/string_table.h"

#include <win32.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr int NAME_BUFFER = 256;

void CopyText(char* out, const char* text, std::size_t size)
{
    if (size == 0)
        return;
    std::size_t length = text ? std::strlen(text) : 0;
    if (length > size - 1)
        length = size - 1;
    if (length)
        std::memcpy(out, text, length);
    out[length] = 0;
}

// The three names of a setting; false when the key id has no text, so that a missing table
// entry never becomes a key without a name.
bool LoadSettingNames(int keyId, int section, char* file, char* sectionName, char* key)
{
    LoadResString(IDS_SETTINGS_FILE, file, NAME_BUFFER);
    LoadResString(IDS_SETTINGS_SECTION + section, sectionName, NAME_BUFFER);
    LoadResString(keyId, key, NAME_BUFFER);
    return file[0] && sectionName[0] && key[0];
}

// atoi and atol without their undefined overflow: out-of-range text saturates.
long ParseLong(const char* text)
{
    return std::strtol(text, nullptr, 10);
}

int ParseInt(const char* text)
{
    long value = ParseLong(text);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// Scans "%hu,%hu,%hu,%hu" into the channels, as sscanf would, stopping at the first field that
// is not there; a number beyond 16 bits keeps its low 16 bits rather than being undefined.
void ScanColorChannels(const char* text, std::uint16_t channels[4])
{
    const char* at = text;
    for (int i = 0; i < 4; ++i)
    {
        if (i > 0)
        {
            if (*at != ',')
                return;
            ++at;
        }
        char* end = nullptr;
        unsigned long long value = std::strtoull(at, &end, 10);
        if (end == at)
            return;
        channels[i] = static_cast<std::uint16_t>(value);
        at = end;
    }
}

// One line of a text file without its newline (a carriage return before it is dropped too);
// a last line without a newline is still a line.
bool ReadLine(std::FILE* file, std::string* line)
{
    line->clear();
    int c;
    bool any = false;
    while ((c = std::fgetc(file)) != EOF)
    {
        any = true;
        if (c == '\n')
            break;
        line->push_back(static_cast<char>(c));
    }
    if (!any)
        return false;
    if (!line->empty() && line->back() == '\r')
        line->pop_back();
    return true;
}

// An entry line of the key: the whole key, then '='.
bool IsEntryOf(const std::string& line, const char* key)
{
    std::size_t length = std::strlen(key);
    return line.size() > length && line.compare(0, length, key) == 0 && line[length] == '=';
}

// The value of the key in the section, from an open text file.
bool FindTextEntry(std::FILE* file, const char* section, const char* key, std::string* value)
{
    std::string header = std::string("[") + section + "]";
    std::string line;
    while (ReadLine(file, &line))
        if (line == header)
            break;
    if (line != header)
        return false;
    while (ReadLine(file, &line) && !line.empty())
    {
        if (IsEntryOf(line, key))
        {
            *value = line.substr(std::strlen(key) + 1);
            return true;
        }
    }
    return false;
}

} // namespace

void ReadSettingRaw(char* value, int keyId, const char* defaultText, int section)
{
    char fallback[SETTING_VALUE_LENGTH + 1];
    CopyText(fallback, defaultText, sizeof(fallback));
    char file[NAME_BUFFER];
    char sectionName[NAME_BUFFER];
    char key[NAME_BUFFER];
    if (!LoadSettingNames(keyId, section, file, sectionName, key))
    {
        CopyText(value, fallback, SETTING_VALUE_LENGTH + 1);
        return;
    }
    GetPrivateProfileStringA(sectionName, key, fallback, value, SETTING_VALUE_LENGTH + 1, file);
}

int WriteSettingRaw(int keyId, const char* text, int section)
{
    char file[NAME_BUFFER];
    char sectionName[NAME_BUFFER];
    char key[NAME_BUFFER];
    if (!LoadSettingNames(keyId, section, file, sectionName, key))
        return 0;
    return WritePrivateProfileStringA(sectionName, key, text ? text : "", file);
}

int ReadSettingBool(int keyId, int defaultFlag, int section)
{
    char value[SETTING_VALUE_LENGTH + 1];
    ReadSettingRaw(value, keyId, defaultFlag ? "true" : "false", section);
    return std::strcmp(value, "true") == 0;
}

int ReadSettingInt(int keyId, int defaultValue, int section)
{
    char text[32];
    char value[SETTING_VALUE_LENGTH + 1];
    std::snprintf(text, sizeof(text), "%d", defaultValue);
    ReadSettingRaw(value, keyId, text, section);
    return ParseInt(value);
}

long ReadSettingLong(int keyId, long defaultValue, int section)
{
    char text[32];
    char value[SETTING_VALUE_LENGTH + 1];
    std::snprintf(text, sizeof(text), "%ld", defaultValue);
    ReadSettingRaw(value, keyId, text, section);
    return ParseLong(value);
}

double ReadSettingDouble(int keyId, double defaultValue, int section)
{
    char text[SETTING_VALUE_LENGTH + 1];
    char value[SETTING_VALUE_LENGTH + 1];
    std::snprintf(text, sizeof(text), "%f", defaultValue);
    ReadSettingRaw(value, keyId, text, section);
    return std::strtod(value, nullptr);
}

CColor ReadSettingColor(int keyId, const CColor& defaultColor, int section)
{
    std::uint16_t channels[4];
    defaultColor.GetValues(channels);
    char text[64];
    char value[SETTING_VALUE_LENGTH + 1];
    std::snprintf(text, sizeof(text), "%hu,%hu,%hu,%hu", channels[0], channels[1], channels[2],
                  channels[3]);
    ReadSettingRaw(value, keyId, text, section);
    ScanColorChannels(value, channels);
    CColor color;
    for (int i = 0; i < 4; ++i)
        color.SetChannel(i, channels[i]);
    return color;
}

void ReadSettingString(int keyId, char* buffer)
{
    ReadSettingRaw(buffer, keyId, buffer, 0);
}

void WriteSettingBool(int keyId, int flag, int section)
{
    WriteSettingRaw(keyId, flag ? "true" : "false", section);
}

int WriteSettingInt(int keyId, int value, int section)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%d", value);
    return WriteSettingRaw(keyId, text, section);
}

void WriteSettingLong(int keyId, long value, int section)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%ld", value);
    WriteSettingRaw(keyId, text, section);
}

void WriteSettingDouble(int keyId, double value, int section)
{
    char text[SETTING_VALUE_LENGTH + 1];
    std::snprintf(text, sizeof(text), "%f", value);
    WriteSettingRaw(keyId, text, section);
}

void WriteSettingColor(int keyId, const CColor& color, int section)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%hu,%hu,%hu,%hu", color.GetChannel(0), color.GetChannel(1),
                  color.GetChannel(2), color.GetChannel(3));
    WriteSettingRaw(keyId, text, section);
}

void WriteSettingString(int keyId, const char* text)
{
    WriteSettingRaw(keyId, text, 0);
}

int ReadTextProfileInt(const char* section, const char* key, int defaultValue, const char* path)
{
    if (!section || !key || !path)
        return defaultValue;
    std::FILE* file = std::fopen(FileNativePath(path).c_str(), "r");
    if (!file)
        return defaultValue;
    std::string value;
    bool found = FindTextEntry(file, section, key, &value);
    std::fclose(file);
    if (!found || value.empty())
        return defaultValue;
    // The leading run of digits, no sign, at most seven of them.
    char digits[8];
    int count = 0;
    while (count < 7 && count < static_cast<int>(value.size()) && value[count] >= '0' &&
           value[count] <= '9')
    {
        digits[count] = value[count];
        ++count;
    }
    digits[count] = 0;
    return std::atoi(digits);
}

int ReadTextProfileString(const char* section, const char* key, const char* defaultText, char* out,
                          int size, const char* path)
{
    if (!out || size <= 0)
        return 0;
    std::FILE* file = path ? std::fopen(FileNativePath(path).c_str(), "r") : nullptr;
    if (!file)
    {
        CopyText(out, defaultText, size);
        return 0;
    }
    std::string value;
    bool found = section && key && FindTextEntry(file, section, key, &value);
    std::fclose(file);
    CopyText(out, found ? value.c_str() : defaultText, size);
    return static_cast<int>(std::strlen(out));
}

int WriteTextProfileString(const char* section, const char* key, const char* value,
                           const char* path)
{
    if (!section || !key || !*key || !path)
        return 0;
    std::string target = FileNativePath(path);
    std::string header = std::string("[") + section + "]";
    std::string entry = std::string(key) + "=" + (value ? value : "");

    std::string tempName;
    int descriptor = w32::OpenReplacement(target.c_str(), &tempName);
    if (descriptor == -1)
        return 0;
    std::FILE* out = ::fdopen(descriptor, "w");
    if (!out)
    {
        ::close(descriptor);
        ::unlink(tempName.c_str());
        return 0;
    }

    bool ok = true;
    auto put = [&](const std::string& line)
    {
        if (std::fprintf(out, "%s\n", line.c_str()) < 0)
            ok = false;
    };

    std::FILE* in = std::fopen(target.c_str(), "r");
    if (!in)
    {
        put(header);
        put(entry);
    }
    else
    {
        std::string line;
        bool inSection = false;
        bool written = false;
        while (ReadLine(in, &line))
        {
            if (written)
            {
                put(line);
            }
            else if (!inSection)
            {
                put(line);
                inSection = line == header;
            }
            else if (line.empty())
            {
                put(entry);
                put(line);
                written = true;
            }
            else if (IsEntryOf(line, key))
            {
                put(entry);
                written = true;
            }
            else
            {
                put(line);
            }
        }
        if (!written && inSection)
        {
            put(entry);
        }
        else if (!written)
        {
            put("");
            put(header);
            put(entry);
        }
        std::fclose(in);
    }

    if (std::fclose(out) != 0)
        ok = false;
    bool renamed = false;
    if (!ok || !w32::CommitReplacement(tempName.c_str(), target.c_str(), 0, &renamed))
    {
        if (!renamed)
            ::unlink(tempName.c_str());
        return 0;
    }
    return 1;
}

int ReadTextProfileLine(std::FILE* file, char* buffer, int size)
{
    if (!file || !buffer || size <= 0)
        return 0;
    std::string line;
    if (!ReadLine(file, &line))
    {
        buffer[0] = 0;
        return 0;
    }
    CopyText(buffer, line.c_str(), size);
    return 1;
}

int MakeTextProfileTempName(char* out, std::size_t size, const char* path)
{
    if (!out || size == 0 || !path)
        return 0;
    std::string name;
    int descriptor = w32::OpenReplacement(FileNativePath(path).c_str(), &name);
    if (descriptor == -1)
        return 0;
    ::close(descriptor);
    if (name.size() + 1 > size)
    {
        ::unlink(name.c_str());
        out[0] = 0;
        return 0;
    }
    CopyText(out, name.c_str(), size);
    return 1;
}
