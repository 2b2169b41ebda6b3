// The palette file: a refused file adds nothing; an accepted one adds no more colours than its
// count, each with channels of one byte, and is written and read back to the same colours and
// the same bytes.
#include "fuzz/support/fuzz_scratch.h"
#include "fuzz/support/kiln_engine.h"
#include "fuzz/support/written_file.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/palettes/color_list.h"
#include "kiln/palettes/palette_file.h"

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

bool SameColors(const CColorList& a, int fromA, const CColorList& b)
{
    if (a.GetCount() - fromA != b.GetCount())
        return false;
    for (int i = 0; i < b.GetCount(); ++i)
        if (*a.GetColor(fromA + i) != *b.GetColor(i))
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CColorList list;
    if (!list.AppendColor(CColor(std::uint16_t{1}, std::uint16_t{2}, std::uint16_t{3},
                                 std::uint16_t{0})))
        return 0;
    int file = fuzz::OpenInput(data, size);
    const int read = ReadPaletteFile(file, list);
    FileClose(file);
    if (!read)
    {
        if (list.GetCount() != 1)
            std::abort(); // a refused file added colours
        return 0;
    }
    const int count = size >= 4 ? data[2] << 8 | data[3] : 0;
    if (list.GetCount() - 1 > count)
        std::abort(); // more colours than records
    for (int i = 0; i < list.GetCount(); ++i)
        for (int c = 0; c < 4; ++c)
            if (list.GetColor(i)->m_values[c] > (c < 3 ? 255 : 0))
                std::abort(); // a channel that is not one byte

    CColorList read_colors;
    if (!read_colors.AppendColorsOf(list))
        return 0;
    read_colors.RemoveColor(0);
    int out = fuzz::WriteAndReopen([&](int handle) { return WritePaletteFile(handle, read_colors); });
    if (out == NO_FILE)
        std::abort(); // what was read can always be written
    const std::vector<char> first = WrittenBytes();
    CColorList back;
    const int again = ReadPaletteFile(out, back);
    FileClose(out);
    if (!again || !SameColors(read_colors, 0, back))
        std::abort(); // what we wrote reads back differently
    out = fuzz::WriteAndReopen([&](int handle) { return WritePaletteFile(handle, back); });
    if (out == NO_FILE)
        std::abort();
    FileClose(out);
    if (WrittenBytes() != first)
        std::abort(); // the same colours gave another file
    return 0;
}
