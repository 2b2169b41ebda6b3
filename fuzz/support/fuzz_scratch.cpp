#include "fuzz/support/fuzz_scratch.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <stdlib.h>

namespace fuzz {
namespace {

std::string g_scratch;

void RemoveScratch()
{
    if (!g_scratch.empty())
    {
        std::error_code ignored;
        std::filesystem::remove_all(g_scratch, ignored);
    }
}

}  // namespace

const std::string& ScratchFolder()
{
    if (!g_scratch.empty())
        return g_scratch;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
    {
        std::perror("fuzz scratch folder");
        std::abort();
    }
    g_scratch = pattern;
    std::error_code ignored;
    std::filesystem::create_directories(g_scratch + "/config", ignored);
    std::filesystem::create_directories(g_scratch + "/tmp", ignored);
    setenv("XDG_CONFIG_HOME", (g_scratch + "/config").c_str(), 1);
    setenv("TMPDIR", (g_scratch + "/tmp").c_str(), 1);
    std::atexit(RemoveScratch);
    return g_scratch;
}

std::string WriteScratchFile(const char* name, const void* data, size_t size)
{
    std::string path = ScratchFolder() + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
    {
        std::perror(path.c_str());
        std::abort();
    }
    if (size > 0 && std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);
    return path;
}

}  // namespace fuzz
