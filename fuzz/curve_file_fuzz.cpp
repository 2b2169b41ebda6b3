// Whole ".crv" curve files: the input is one file. A file the reader refuses leaves what it
// was given untouched; one it accepts is sound, writes back to the bytes it was read from and
// gives every curve a height everywhere and a table.
#include "fuzz/support/fuzz_scratch.h"
#include "kiln/dialogs/curve_editor.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/kernels/lut_set.h"
#include "kiln/ui/curve_point_list.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string in = fuzz::WriteScratchFile("curves.in", data, size);
    int file = NO_FILE;
    if (!FileOpen(&file, in.c_str(), OPEN_READ))
        return 0;
    CCurveFileContents contents;
    contents.m_mode = 99;
    const int read = ReadCurveFileContents(file, &contents);
    long end = 0;
    FileTell(file, &end);
    FileClose(file);
    if (!read)
    {
        if (contents.m_mode != 99 || !contents.m_curves.empty())
            std::abort(); // a refused file changed what the reader was given
        return 0;
    }
    if (!IsCurveFileContentsSound(contents))
        std::abort();
    CChannelLutSet tables(static_cast<int>(contents.m_curves.size()));
    for (std::size_t k = 0; k < contents.m_curves.size(); ++k)
    {
        CCurvePointList curve(CIntPoint(20, 45), CIntPoint(180, 205));
        for (const CIntPoint& p : contents.m_curves[k])
            curve.Insert(new CCurveNode(p.x, p.y), true);
        for (int x = -2; x <= 162; ++x)
        {
            double y = 0;
            if (!curve.Evaluate(x, &y))
                std::abort();
        }
        if (tables.IsValid() && !tables.SetFromCurve(160.0, static_cast<int>(k), curve))
            std::abort();
    }
    std::string out = fuzz::ScratchFolder() + "/curves.out";
    if (!FileOpen(&file, out.c_str(), OPEN_CREATE))
        return 0;
    const int written = WriteCurveFileContents(file, contents);
    FileClose(file);
    if (!written)
        return 0;
    std::ifstream back(out, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(back)), std::istreambuf_iterator<char>());
    if (bytes.size() != static_cast<size_t>(end) || std::memcmp(bytes.data(), data, bytes.size()) != 0)
        std::abort(); // the file did not survive a round trip
    return 0;
}
