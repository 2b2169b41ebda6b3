// The lookup-table store stream: every table of an accepted store is fetched (and the indices
// beside them refused), and the store is written and read back with the same tables.
#include "fuzz/support/kiln_engine.h"
#include "fuzz/support/fuzz_scratch.h"
#include "fuzz/support/written_file.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/operations/lookup_table_store.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::StartTileEngine();
    int file = fuzz::OpenInput(data, size);
    CLookupTableStore store;
    int read = store.ReadStream(file);
    FileClose(file);
    if (!read)
    {
        if (store.GetCount() != 0)
            std::abort(); // a refused stream must leave the store empty
        return 0;
    }
    std::uint8_t table[LOOKUP_TABLE_BYTES];
    if (store.GetTable(table, -1) || store.GetTable(table, store.GetCount()))
        std::abort();
    for (int i = 0; i < store.GetCount(); ++i)
        if (store.GetTable(table, i))
        {
            std::int16_t index = -1;
            if (!store.FindTable(table, &index) || index < 0)
                std::abort(); // a stored table is not found again
        }

    int out = fuzz::WriteAndReopen([&](int handle) { return store.WriteStream(handle); });
    if (out == NO_FILE)
        return 0;
    CLookupTableStore back;
    if (!back.ReadStream(out) || back.GetCount() != store.GetCount())
        std::abort(); // what we wrote cannot be read
    FileClose(out);
    for (int i = 0; i < store.GetCount(); ++i)
    {
        std::uint8_t a[LOOKUP_TABLE_BYTES], b[LOOKUP_TABLE_BYTES];
        if (store.GetTable(a, i) && (!back.GetTable(b, i) || std::memcmp(a, b, sizeof(a)) != 0))
            std::abort();
    }
    return 0;
}
