// The settings store: the input is "Kiln.ini". Every setting kiln names is read as every kind
// of value, also through the plain-text profile reader, and a setting written from the input's
// first line must read back.
#include "fuzz/support/fuzz_scratch.h"

#include "kiln/foundation/color_values.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/settings.h"
#include "kiln/resources/string_table.h"

#include <win32.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// "BlackStart", a setting every start-up reads.
constexpr int kWrittenKey = 2040;

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string SettingsPath()
{
    char folder[MAX_PATH];
    GetWindowsDirectoryA(folder, sizeof folder);
    std::filesystem::create_directories(folder);
    char name[256];
    LoadResString(IDS_SETTINGS_FILE, name, sizeof name);
    return std::string(folder) + "/" + name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool registered = false;
    if (!registered)
    {
        fuzz::ScratchFolder();
        RegisterKilnStrings();
        registered = true;
    }
    std::string path = SettingsPath();
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f)
            std::abort();
        if (size)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }

    // Only the settings the file holds are worth a file read each; absent ones read defaults.
    std::vector<char> listed(32768);
    GetPrivateProfileStringA("Main", nullptr, "", listed.data(), static_cast<DWORD>(listed.size()),
                             path.c_str());
    std::set<std::string> present;
    for (const char* p = listed.data(); *p; p += std::strlen(p) + 1)
        present.insert(Lower(p));

    char value[SETTING_VALUE_LENGTH + 1];
    char key[256];
    char text[64];
    for (int id = 2000; id < 4200; ++id)
    {
        if (LoadResString(static_cast<UINT>(id), key, sizeof key) == 0 ||
            (present.count(Lower(key)) == 0 && id != kWrittenKey))
            continue;
        ReadSettingRaw(value, id, "default");
        ReadSettingBool(id, 1);
        ReadSettingInt(id, -1);
        ReadSettingLong(id, -1);
        ReadSettingDouble(id, 1.5);
        ReadSettingColor(id, CColor(1, 2, 3, 4));
        std::strcpy(value, "default");
        ReadSettingString(id, value);
        ReadTextProfileString("Main", key, "default", text, sizeof text, path.c_str());
        ReadTextProfileInt("Main", key, -1, path.c_str());
    }

    // The first line as a value: what is accepted reads back (blanks at its ends and quotes
    // around it are dropped on reading, as profile files do).
    std::string line(reinterpret_cast<const char*>(data), size);
    line = line.substr(0, line.find_first_of("\r\n"));
    line = std::string(line.c_str());
    if (line.size() > 100)
        line.resize(100);
    bool plain = !line.empty() && line.find_first_of(" \t\v\f\"'") == std::string::npos;
    if (WriteSettingRaw(kWrittenKey, line.c_str()) && plain)
    {
        ReadSettingRaw(value, kWrittenKey, "lost");
        if (line != value)
            std::abort();
    }
    return 0;
}
