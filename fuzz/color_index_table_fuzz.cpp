// The Color Index Table dialog's colour table files: a refused file leaves the working table
// as it was; an accepted one has indexes the swatches can show and writes back the same bytes.
#include "fuzz/support/fuzz_scratch.h"

#include "kiln/color/color_table.h"
#include "kiln/dialogs/color_index_table_dialog.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string in = fuzz::WriteScratchFile("input.ctb", data, size);
    std::unique_ptr<CColorTable> table(new CColorTable);
    std::unique_ptr<CColorTable> before(new CColorTable);
    if (!table || !before)
        return 0;
    table->SetCube666();
    table->SetVoidIndex(17);
    table->SetMatteIndex(4);
    before->SetCube666();
    if (!ReadColorTableFile(in.c_str(), table.get()))
    {
        if (!table->Equals(*before) || table->GetVoidIndex() != 17 || table->GetMatteIndex() != 4)
            std::abort(); // a refused file changed the table
        return 0;
    }
    if (table->GetVoidIndex() < 0 || table->GetVoidIndex() > 255 ||
        table->GetMatteIndex() < NO_MATTE_INDEX || table->GetMatteIndex() > 255)
        std::abort(); // an index no swatch can show was taken
    const std::string out = fuzz::ScratchFolder() + "/written.ctb";
    if (!WriteColorTableFile(out.c_str(), *table))
        std::abort();
    std::unique_ptr<CColorTable> back(new CColorTable);
    if (!back || !ReadColorTableFile(out.c_str(), back.get()) || !back->Equals(*table) ||
        back->GetVoidIndex() != table->GetVoidIndex() ||
        back->GetMatteIndex() != table->GetMatteIndex())
        std::abort(); // what we wrote reads back differently
    return 0;
}
