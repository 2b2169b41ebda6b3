// The filter-run record stream: an accepted record is written and read back with the same
// colours.
#include "fuzz/support/kiln_engine.h"
#include "fuzz/support/fuzz_scratch.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/operations/filter_run_record.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::StartTileEngine();
    int file = fuzz::OpenInput(data, size);
    std::unique_ptr<CFilterRunRecord> record(CFilterRunRecord::ReadFromStream(file));
    FileClose(file);
    if (!record)
        return 0;
    std::unique_ptr<CFilterRunRecord> clone(record->Clone());

    std::string path = fuzz::ScratchFolder() + "/written";
    int out = NO_FILE;
    if (!FileOpen(&out, path.c_str(), OPEN_CREATE))
        std::abort();
    int written = record->WriteStream(out);
    FileClose(out);
    if (!written || !FileOpen(&out, path.c_str(), OPEN_READ))
        std::abort();
    std::unique_ptr<CFilterRunRecord> back(CFilterRunRecord::ReadFromStream(out));
    FileClose(out);
    CColor a, b, c, d;
    record->GetFirstColor(a);
    record->GetSecondColor(b);
    if (!back)
        std::abort();
    back->GetFirstColor(c);
    back->GetSecondColor(d);
    if (a != c || b != d)
        std::abort();
    return 0;
}
