// The texture set file: whatever the reader accepts is written, read back whole and written
// again to the same bytes.
#include "fuzz/support/kiln_engine.h"
#include "fuzz/support/written_file.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/paint/texture_set.h"
#include "kiln/paint/thumbnail.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<char> WrittenBytes()
{
    std::ifstream in(fuzz::ScratchFolder() + "/written", std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::StartTileEngine();
    if (!AllocThumbnailBuffer())
        std::abort();
    int file = fuzz::OpenInput(data, size);
    CTextureSet set;
    set.ReadEntries(file);
    FileClose(file);
    // The entries read before a refusal are whole.
    for (int i = 0; i < set.GetCount(); ++i)
        if (!set.GetEntry(i)->GetPattern() || !set.GetEntry(i)->GetThumbnail())
            std::abort();
    set.SetModified(0);
    if (set.GetCount() == 0)
        return 0;

    int out = fuzz::WriteAndReopen([&](int handle) { return set.WriteEntries(handle); });
    if (out == NO_FILE)
        std::abort(); // what was read can always be written
    const std::vector<char> first = WrittenBytes();
    CTextureSet back;
    if (!back.ReadEntries(out) || back.GetCount() != set.GetCount())
        std::abort(); // what we wrote cannot be read
    FileClose(out);
    back.SetModified(0);
    out = fuzz::WriteAndReopen([&](int handle) { return back.WriteEntries(handle); });
    if (out == NO_FILE)
        std::abort();
    FileClose(out);
    if (WrittenBytes() != first)
        std::abort(); // the same textures gave another file
    return 0;
}
