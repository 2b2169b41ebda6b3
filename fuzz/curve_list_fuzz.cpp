// Curve records of ".crv" files: the input is one record. A record the list accepts must write
// back to the same bytes it was read from (nodes are whole numbers) and evaluate everywhere.
#include "fuzz/support/fuzz_scratch.h"
#include "kiln/ui/curve_point_list.h"
#include "kiln/foundation/file_layer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string in = fuzz::WriteScratchFile("curve.in", data, size);
    CCurvePointList curve(CIntPoint(20, 45), CIntPoint(180, 205));
    int file = NO_FILE;
    if (!FileOpen(&file, in.c_str(), OPEN_READ))
        return 0;
    int read = curve.Read(file);
    long end = 0;
    FileTell(file, &end);
    FileClose(file);
    if (!read)
    {
        if (curve.GetCount() != 0)
            std::abort(); // a refused record left nodes behind
        return 0;
    }
    for (int x = -2; x <= 162; ++x)
    {
        double y = 0;
        if (!curve.Evaluate(x, &y))
            std::abort();
    }
    std::string out = fuzz::ScratchFolder() + "/curve.out";
    if (!FileOpen(&file, out.c_str(), OPEN_CREATE))
        return 0;
    int written = curve.Write(file);
    FileClose(file);
    if (!written)
        return 0;
    std::ifstream back(out, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(back)), std::istreambuf_iterator<char>());
    if (bytes.size() != static_cast<size_t>(end) || std::memcmp(bytes.data(), data, bytes.size()) != 0)
        std::abort(); // the record did not survive a round trip
    return 0;
}
