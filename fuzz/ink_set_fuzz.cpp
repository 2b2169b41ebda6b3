// Ink set files (".ink" and "Default.inks"): a record that reads becomes an ink set at a few
// slider widths and rebuilds the ink model tables from it.
#include "fuzz/support/fuzz_scratch.h"

#include "kiln/color/ink_model.h"
#include "kiln/color/separation_tables.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Field by field: the record has padding that no file carries.
bool SameRecord(const CInkFileRecord& a, const CInkFileRecord& b)
{
    return std::memcmp(a.m_inks, b.m_inks, sizeof a.m_inks) == 0 &&
           std::memcmp(a.m_gammaPositions, b.m_gammaPositions, sizeof a.m_gammaPositions) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string path = fuzz::WriteScratchFile("input.ink", data, size);
    CInkFileRecord record;
    std::memset(&record, 0x5A, sizeof record);
    CInkFileRecord before = record;
    if (!ReadInkSetFile(path.c_str(), &record))
    {
        if (!SameRecord(record, before))
            std::abort(); // all or nothing
        return 0;
    }
    std::unique_ptr<CSeparationTables> saved(new CSeparationTables(g_separationTables));
    for (std::int32_t width : {1, 100, 255})
    {
        CInkSet inks;
        RecordToInkSet(record, width, &inks);
        BuildInkModelTables(inks);
        CInkFileRecord again;
        InkSetToRecord(inks, width, &again);
    }
    g_separationTables = *saved;

    std::string back = fuzz::ScratchFolder() + "/back.ink";
    CInkFileRecord reread;
    if (!WriteInkSetFile(back.c_str(), record) || !ReadInkSetFile(back.c_str(), &reread) ||
        !SameRecord(reread, record))
        std::abort(); // a record must write and read back as it was
    return 0;
}
