// The levels file: a refused file changes no entry of the dialog; an accepted one holds whole
// entries with every point in 0..255 and the gamma in its range, and is written and read back
// to the same entries and the same bytes.
#include "fuzz/support/fuzz_scratch.h"
#include "fuzz/support/kiln_engine.h"
#include "fuzz/support/written_file.h"

#include "kiln/color/color_modes.h"
#include "kiln/dialogs/levels_model.h"
#include "kiln/formats/image_rows.h"
#include "kiln/foundation/file_layer.h"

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

bool Sound(const CLevelsEntry& e)
{
    for (int v : {e.m_inputBlack, e.m_inputWhite, e.m_outputBlack, e.m_outputWhite})
        if (v < 0 || v > 255)
            return false;
    return e.m_gamma >= LEVELS_MIN_GAMMA && e.m_gamma <= LEVELS_MAX_GAMMA;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An RGB document's four entries, the first two set apart from the defaults.
    CLevelsModel model;
    const int channels[] = {0, 1, 2};
    if (!model.Setup(COLOR_MODE_RGB, 1, channels, 3))
        return 0;
    const CLevelsEntry marked{7, 77, 1.5, 17, 177};
    model.GetEntry(0) = marked;
    model.GetEntry(1) = marked;
    int file = fuzz::OpenInput(data, size);
    const int read = model.Load(file);
    FileClose(file);
    const std::size_t whole = size / LEVELS_FILE_ENTRY_BYTES;
    if (read != FILE_OK)
    {
        if (!(model.GetEntry(0) == marked) || !(model.GetEntry(1) == marked) ||
            !(model.GetEntry(2) == CLevelsEntry()))
            std::abort(); // a refused file changed an entry
        return 0;
    }
    if (size == 0 || size % LEVELS_FILE_ENTRY_BYTES != 0 || whole > LEVELS_MAX_ENTRIES)
        std::abort(); // a file of no whole entries was taken
    for (int i = 0; i < model.GetEntryCount(); ++i)
    {
        if (!Sound(model.GetEntry(i)))
            std::abort(); // a point or gamma outside its range
        const int marker = GammaMarkerFor(model.GetEntry(i).m_inputBlack,
                                          model.GetEntry(i).m_inputWhite, model.GetEntry(i).m_gamma);
        if (marker < 0 || marker > 255)
            std::abort(); // the marker left the slider
    }
    if (whole < 2 && !(model.GetEntry(1) == marked))
        std::abort(); // an entry the file lacks changed

    int out = fuzz::WriteAndReopen([&](int handle) { return model.Save(handle) == FILE_OK; });
    if (out == NO_FILE)
        std::abort(); // what was read can always be written
    const std::vector<char> first = WrittenBytes();
    CLevelsModel back;
    if (!back.Setup(COLOR_MODE_RGB, 1, channels, 3))
    {
        FileClose(out);
        return 0;
    }
    const int again = back.Load(out);
    FileClose(out);
    if (again != FILE_OK)
        std::abort(); // what we wrote was refused
    for (int i = 0; i < model.GetEntryCount(); ++i)
        if (!(back.GetEntry(i) == model.GetEntry(i)))
            std::abort(); // what we wrote reads back differently
    out = fuzz::WriteAndReopen([&](int handle) { return back.Save(handle) == FILE_OK; });
    if (out == NO_FILE)
        std::abort();
    FileClose(out);
    if (WrittenBytes() != first)
        std::abort(); // the same entries gave another file
    return 0;
}
