// The gradient set file: whatever the reader accepts is written, read back whole and written
// again to the same bytes.
#include "fuzz/support/kiln_engine.h"
#include "fuzz/support/written_file.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/paint/gradient_set.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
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
    int file = fuzz::OpenInput(data, size);
    std::unique_ptr<CGradientSet> set(ReadGradientSet(file));
    FileClose(file);
    if (!set)
        return 0;
    if (set->GetCount() > 0 && set->GetCurrentIndex() != set->GetCount() - 1)
        std::abort(); // the last gradient read is current

    int out = fuzz::WriteAndReopen([&](int handle) { return set->WriteGradients(handle); });
    if (out == NO_FILE)
        std::abort(); // what was read can always be written
    const std::vector<char> first = WrittenBytes();
    std::unique_ptr<CGradientSet> back(ReadGradientSet(out));
    FileClose(out);
    if (!back || back->GetCount() != set->GetCount())
        std::abort(); // what we wrote cannot be read
    out = fuzz::WriteAndReopen([&](int handle) { return back->WriteGradients(handle); });
    if (out == NO_FILE)
        std::abort();
    FileClose(out);
    if (WrittenBytes() != first)
        std::abort(); // the same gradients gave another file
    return 0;
}
