#include "fuzz/seeds/seed_writer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fuzz {
namespace {
std::string g_root;
}

void SetCorpusRoot(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s CORPUS-ROOT (normally fuzz/corpus)\n", argv[0]);
        std::exit(2);
    }
    g_root = argv[1];
}

std::string SeedPath(const char* target, const char* file)
{
    std::string folder = g_root + "/" + target;
    std::filesystem::create_directories(folder);
    return folder + "/" + file;
}

}  // namespace fuzz
