// Private profile files: the input is the file. Every section and key it lists is read back in
// full and through small buffers, and a key named by the input's first line is written to the
// section named by its second: whatever the write accepts must read back as written.
#include "fuzz/support/fuzz_scratch.h"

#include <win32.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> SplitList(const char* list)
{
    std::vector<std::string> names;
    for (const char* p = list; *p; p += std::strlen(p) + 1)
        names.emplace_back(p);
    return names;
}

std::string Line(const uint8_t* data, size_t size, int index)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    for (int i = 0; i < index; ++i)
    {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos)
            return std::string();
        start = nl + 1;
    }
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    line = std::string(line.c_str()); // up to the first NUL
    if (line.size() > 64)
        line.resize(64);
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string path = fuzz::WriteScratchFile("fuzz.ini", data, size);
    const char* file = path.c_str();

    std::vector<char> big(65536);
    GetPrivateProfileStringA(nullptr, nullptr, "", big.data(), static_cast<DWORD>(big.size()), file);
    std::vector<std::string> sections = SplitList(big.data());
    for (const std::string& section : sections)
    {
        GetPrivateProfileStringA(section.c_str(), nullptr, "", big.data(),
                                 static_cast<DWORD>(big.size()), file);
        for (const std::string& key : SplitList(big.data()))
        {
            char small[4];
            for (DWORD n = 0; n <= sizeof(small); ++n)
                GetPrivateProfileStringA(section.c_str(), key.c_str(), "dflt", small, n, file);
            GetPrivateProfileStringA(section.c_str(), key.c_str(), "", big.data(),
                                     static_cast<DWORD>(big.size()), file);
            GetPrivateProfileIntA(section.c_str(), key.c_str(), -1, file);
        }
        char small[3];
        for (DWORD n = 0; n <= sizeof(small); ++n)
            GetPrivateProfileStringA(section.c_str(), nullptr, "", small, n, file);
    }

    std::string key = Line(data, size, 0);
    std::string section = Line(data, size, 1);
    if (section.empty())
        section = "fuzz";
    if (WritePrivateProfileStringA(section.c_str(), key.c_str(), "written", file))
    {
        char back[16] = {};
        GetPrivateProfileStringA(section.c_str(), key.c_str(), "lost", back, sizeof(back), file);
        if (std::strcmp(back, "written") != 0)
            std::abort(); // the write said yes and the value is gone
    }
    // Nothing but the file itself may stay behind.
    for (const auto& entry : std::filesystem::directory_iterator(fuzz::ScratchFolder()))
    {
        std::string name = entry.path().filename().string();
        if (name.rfind("fuzz.ini.", 0) == 0)
            std::abort();
    }
    return 0;
}
