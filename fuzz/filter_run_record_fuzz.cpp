// The filter-run record stream: an accepted record is written and read back with the same
// colours.
#include "fuzz/support/kiln_engine.h"
#include "fuzz/support/fuzz_scratch.h"
#include "fuzz/support/written_file.h"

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

    int out = fuzz::WriteAndReopen([&](int handle) { return record->WriteStream(handle); });
    if (out == NO_FILE)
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
