// The plug-in filter operation's record bytes: a record accepted as executable names a category
// and an entry that build the same bytes again.
#include "kiln/operations/tile_operation.h"
#include "kiln/plugins/plugin_filter_operation.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The replay copies every record into a buffer of this size.
    std::uint8_t record[MAX_RECORD_BYTES] = {};
    const std::size_t length = std::min<std::size_t>(size, MAX_RECORD_BYTES);
    std::memcpy(record, data, length);
    CPlugInFilterOperation operation;
    if (!operation.IsRecordExecutable(record, static_cast<int>(length)))
        return 0;
    const char* category = reinterpret_cast<const char*>(record + 4);
    const char* name = category + std::strlen(category) + 1;
    std::uint8_t again[MAX_RECORD_BYTES];
    const int n =
        MakePlugInFilterRecord(ReadRecordInt(record, 0), category, name, again, sizeof again);
    // A record of unknown length (0) is read as far as the replay's buffer.
    const std::size_t limit = length > 0 ? length : sizeof record;
    if (n <= 0 || n > static_cast<int>(limit) ||
        std::memcmp(again, record, static_cast<std::size_t>(n)) != 0)
        std::abort();
    return 0;
}
