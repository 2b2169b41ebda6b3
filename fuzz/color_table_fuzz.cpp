// The colour table record: a refused record leaves the table as it was; an accepted one is
// searched, adjusted and written and read back unchanged.
#include "fuzz/support/kiln_engine.h"
#include "fuzz/support/fuzz_scratch.h"
#include "fuzz/support/written_file.h"

#include "kiln/color/color_table.h"
#include "kiln/foundation/file_layer.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int file = fuzz::OpenInput(data, size);
    std::unique_ptr<CColorTable> table(new CColorTable);
    table->SetCube666();
    std::unique_ptr<CColorTable> before(table->Clone());
    int read = table->Read(file);
    FileClose(file);
    if (!before)
        return 0;
    if (!read)
    {
        if (!table->Equals(*before) || table->GetVoidIndex() != before->GetVoidIndex() ||
            table->GetMatteIndex() != before->GetMatteIndex())
            std::abort(); // a refused record changed the table
        return 0;
    }
    table->IsGray();
    for (int v = 0; v < 256; v += 17)
        table->FindNearest(v, 255 - v, v / 3);
    std::unique_ptr<CColorTable> adjusted(new CColorTable);
    adjusted->AdjustBrightnessContrast(50, -30, *table);
    adjusted->AdjustHueLightnessSaturation(90, 10, -20, *table);
    adjusted->AdjustChannelGamma(150, 80, 100, *table);

    int out = fuzz::WriteAndReopen(
        [&](int handle) { return table->Write(handle) && table->WriteBmpColorTable(handle); });
    if (out == NO_FILE)
        std::abort();
    std::unique_ptr<CColorTable> back(new CColorTable);
    if (!back->Read(out) || !back->Equals(*table) ||
        back->GetVoidIndex() != table->GetVoidIndex() ||
        back->GetMatteIndex() != table->GetMatteIndex())
        std::abort(); // what we wrote reads back differently
    FileClose(out);
    return 0;
}
