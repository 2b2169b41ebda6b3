// A fuzzed journal replayed on a small object: the stream is read as the object's history and
// every tile of its first two levels is brought through it, then the last step is undone and
// redone. Whatever records a damaged document holds, the replay must refuse them safely.
#include "fuzz/support/kiln_engine.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/color_values.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/operations/operation_journal.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::StartOperationEngine();
    if (size < 1)
        return 0;
    // The first byte picks the object's colour mode; two tiles by two, two undo steps.
    int mode = data[0] % COLOR_MODE_COUNT;
    std::unique_ptr<CObjectLayer> object(
        new CObjectLayer(200, 150, mode, CColor(), GetModeChannelCount(mode), 2, 0));
    if (!object->IsValid() || !object->GetJournal())
        return 0;
    int file = fuzz::OpenInput(data + 1, size - 1);
    int read = object->GetJournal()->ReadStream(file);
    FileClose(file);
    if (!read)
        return 0;
    int cancelled = 0;
    object->UpdateLevel(0, 0, &cancelled);
    object->UpdateLevel(1, 0, &cancelled);
    if (object->Undo())
        object->Redo();
    object->UpdateLevel(0, 0, &cancelled);
    return 0;
}
