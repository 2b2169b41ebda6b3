// The brush set file: whatever the reader accepts is written, read back whole and written again
// to the same bytes.
#include "fuzz/support/kiln_engine.h"
#include "fuzz/support/written_file.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/paint/brush_sets.h"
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
    CBrushSetManager sets;
    const int read = sets.ReadSets(file);
    FileClose(file);
    // The sets read before a refusal are whole: every brush has its descriptor.
    for (int i = 0; i < sets.GetSetCount(); ++i)
        for (int b = 0; b < sets.GetSet(i)->GetBrushCount(); ++b)
            if (!sets.GetSet(i)->GetBrush(b)->GetDescriptor())
                std::abort();
    sets.SetModified(0);
    if (!read)
        return 0;

    int out = fuzz::WriteAndReopen([&](int handle) { return sets.WriteSets(handle); });
    if (out == NO_FILE)
        std::abort(); // what was read can always be written
    const std::vector<char> first = WrittenBytes();
    CBrushSetManager back;
    if (!back.ReadSets(out) || back.GetSetCount() != sets.GetSetCount())
        std::abort(); // what we wrote cannot be read
    FileClose(out);
    back.SetModified(0);
    out = fuzz::WriteAndReopen([&](int handle) { return back.WriteSets(handle); });
    if (out == NO_FILE)
        std::abort();
    FileClose(out);
    if (WrittenBytes() != first)
        std::abort(); // the same sets gave another file
    return 0;
}
