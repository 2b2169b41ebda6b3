// The operation journal stream: every record of an accepted journal is read, and the journal is
// written and read back with the same records.
#include "fuzz/support/kiln_engine.h"
#include "fuzz/support/fuzz_scratch.h"
#include "fuzz/support/written_file.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/operations/operation_journal.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::StartTileEngine();
    int file = fuzz::OpenInput(data, size);
    COperationJournal journal;
    int read = journal.ReadStream(file);
    FileClose(file);
    // A refused stream keeps the pages read so far; they must be whole.
    for (std::int32_t i = 0; i < journal.GetCount(); ++i)
    {
        int position = 0;
        int length = 0;
        std::uint8_t bytes[258];
        journal.GetRecord(i, &position, bytes, &length);
    }
    if (!read)
        return 0;

    int out = fuzz::WriteAndReopen([&](int handle) { return journal.WriteStream(handle); });
    if (out == NO_FILE)
        return 0;
    COperationJournal back;
    if (!back.ReadStream(out) || back.GetCount() != journal.GetCount())
        std::abort(); // what we wrote cannot be read
    FileClose(out);
    for (std::int32_t i = 0; i < journal.GetCount(); ++i)
    {
        int p1 = 0, p2 = 0, l1 = 0, l2 = 0;
        std::uint8_t b1[258], b2[258];
        if (journal.GetRecord(i, &p1, b1, &l1) != back.GetRecord(i, &p2, b2, &l2) || p1 != p2 ||
            l1 != l2 || std::memcmp(b1, b2, static_cast<std::size_t>(l1 > 0 ? l1 : 0)) != 0)
            std::abort();
    }
    return 0;
}
