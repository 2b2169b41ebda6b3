// Writes the platform readers' seed inputs with the platform's own writers.
#include "fuzz/seeds/seed_writer.h"
#include "fuzz/support/fuzz_scratch.h"

#include <win32.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void WriteText(const char* target, const char* file, const std::string& text)
{
    std::ofstream out(fuzz::SeedPath(target, file), std::ios::binary | std::ios::trunc);
    out << text;
}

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

    // Found: keys written as a comment or a section line were accepted and never read back.
    WriteText("private_profile", "crash-comment-key.ini", "; key\nfuzz\n[fuzz]\na=1\n");
    WriteText("private_profile", "crash-section-key.ini", "  [planted\nS\n");
}

}  // namespace

int main(int argc, char** argv)
{
    fuzz::SetCorpusRoot(argc, argv);
    ProfileSeeds();
    return 0;
}
