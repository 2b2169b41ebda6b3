// Runs a fuzz target's entry point over saved inputs, for builds without libFuzzer.
// Arguments are files or folders (every regular file in a folder, in name order). A folder that
// is missing or holds no file fails the run: a corpus that vanished must not pass as clean.
#include "fuzz/support/fuzz_scratch.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

#if defined(__SANITIZE_ADDRESS__)
// A reader that lets a file's claimed sizes reach the allocator unchecked asks for gigabytes at
// once; past this the run stops at that request, which the allocator would otherwise grant and
// let pass unseen. The environment's options still come after these.
extern "C" const char* __asan_default_options()
{
    return "max_allocation_size_mb=1024";
}
#endif

namespace {

bool Collect(const std::filesystem::path& arg, std::vector<std::filesystem::path>& files)
{
    std::error_code ec;
    if (std::filesystem::is_regular_file(arg, ec))
    {
        files.push_back(arg);
        return true;
    }
    if (!std::filesystem::is_directory(arg, ec))
    {
        std::fprintf(stderr, "no such corpus: %s\n", arg.c_str());
        return false;
    }
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(arg, ec))
        if (entry.is_regular_file())
            found.push_back(entry.path());
    if (found.empty())
    {
        std::fprintf(stderr, "empty corpus: %s\n", arg.c_str());
        return false;
    }
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s CORPUS-FOLDER-OR-FILE...\n", argv[0]);
        return 2;
    }
    fuzz::ScratchFolder();
    if (LLVMFuzzerInitialize != nullptr)
        LLVMFuzzerInitialize(&argc, &argv);

    std::vector<std::filesystem::path> files;
    bool ok = true;
    for (int i = 1; i < argc; ++i)
        ok = Collect(argv[i], files) && ok;
    if (!ok)
        return 1;

    for (const auto& file : files)
    {
        std::ifstream in(file, std::ios::binary);
        if (!in)
        {
            std::fprintf(stderr, "cannot read %s\n", file.c_str());
            return 1;
        }
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // An exactly sized block, so AddressSanitizer sees any read past the input's end.
        std::unique_ptr<uint8_t[]> block(new uint8_t[bytes.empty() ? 1 : bytes.size()]);
        if (!bytes.empty())
            std::memcpy(block.get(), bytes.data(), bytes.size());
        std::fprintf(stderr, "running %s (%zu bytes)\n", file.c_str(), bytes.size());
        LLVMFuzzerTestOneInput(block.get(), bytes.size());
    }
    std::printf("%zu inputs run\n", files.size());
    return 0;
}
