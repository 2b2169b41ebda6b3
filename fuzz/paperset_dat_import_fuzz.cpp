// Imports a fuzzed ".dat" paper style exchange file into a database in a scratch folder, and
// parses the input as one record line.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "paperset/model/paper_style.h"
#include "paperset/model/paper_style_db.h"
#include "paperset_fuzz_support.h"

namespace
{
constexpr size_t LARGEST_INPUT = 1 << 14;

const std::string& ScratchFolder()
{
    static std::string folder;
    if (folder.empty())
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/paperset-dat-XXXXXX";
        if (::mkdtemp(pattern.data()))
            folder = pattern;
    }
    return folder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > LARGEST_INPUT)
        return 0;
    paperset_fuzz::InstallQuietModel();
    std::string line(reinterpret_cast<const char*>(data), size);
    CPaperStyle parsed;
    parsed.ParseRecord(CString(line.c_str()));
    (void)parsed.FormatRecord();

    const std::string& folder = ScratchFolder();
    if (folder.empty())
        return 0;
    std::string dat = folder + "/input.dat";
    std::string sty = folder + "/vendor.sty";
    if (FILE* out = std::fopen(dat.c_str(), "wb"))
    {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
        CPaperStyleDatabase db;
        int imported = db.ImportPaperStyles(dat.c_str(), sty.c_str(), nullptr);
        // A refused file writes nothing; an accepted one fits the slots.
        if (imported <= 0 && ::access(sty.c_str(), F_OK) == 0)
            std::abort();
        if (imported > DATABASE_SLOT_COUNT || db.m_paperStyleCount > DATABASE_SLOT_COUNT)
            std::abort();
    }
    std::remove(dat.c_str());
    std::remove(sty.c_str());
    std::remove((folder + "/vendor.st1").c_str());
    return 0;
}
