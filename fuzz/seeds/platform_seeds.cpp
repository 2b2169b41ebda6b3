// Writes the platform readers' seed inputs with the platform's own writers.
#include "fuzz/seeds/seed_writer.h"
#include "fuzz/support/fuzz_scratch.h"

#include <win32.h>

#include <cstdio>
#include <filesystem>

namespace {

void ProfileSeeds()
{
    std::string a = fuzz::SeedPath("private_profile", "seed-sections.ini");
    std::filesystem::remove(a);
    WritePrivateProfileStringA("Settings", "Units", "2", a.c_str());
    WritePrivateProfileStringA("Settings", "Swap Folder", "/tmp", a.c_str());
    WritePrivateProfileStringA("Recent File List", "File1", "/home/a/letter.ps", a.c_str());
    WritePrivateProfileStringA("Recent File List", "File2", "\"quoted\"", a.c_str());
    WritePrivateProfileStringA("Colors", "Count", "0x10", a.c_str());

    std::string b = fuzz::SeedPath("private_profile", "seed-deleted.ini");
    std::filesystem::remove(b);
    WritePrivateProfileStringA("One", "A", "-12", b.c_str());
    WritePrivateProfileStringA("Two", "B", "x", b.c_str());
    WritePrivateProfileStringA("One", "C", "y", b.c_str());
    WritePrivateProfileStringA("Two", nullptr, nullptr, b.c_str());
    WritePrivateProfileStringA("One", "A", nullptr, b.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    fuzz::SetCorpusRoot(argc, argv);
    ProfileSeeds();
    return 0;
}
