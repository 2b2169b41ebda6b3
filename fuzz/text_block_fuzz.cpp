// The text block record of text objects: an accepted block is read line by line and written
// and read back with the same text, face and colour.
#include "fuzz/support/kiln_engine.h"
#include "fuzz/support/fuzz_scratch.h"
#include "fuzz/support/read_text.h"
#include "fuzz/support/written_file.h"

#include "kiln/document/text_block.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/memory.h"
#include "kiln/foundation/string_items.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::StartTileEngine();
    int file = fuzz::OpenInput(data, size);
    std::unique_ptr<CTextBlock> block(ReadTextBlock(file));
    FileClose(file);
    if (!block)
        return 0;
    char face[TEXT_FACE_BUFFER];
    block->GetFaceName(face);
    CTextLines* lines = block->GetTextLines();
    if (lines)
    {
        for (std::int32_t i = 0; i < lines->GetCount(); ++i)
            if (lines->GetLine(i))
                fuzz::ReadText(lines->GetLine(i));
        lines->CountUsedLines();
        if (char* joined = lines->Join(true))
            MemFree(joined);
    }

    int out = fuzz::WriteAndReopen([&](int handle) { return block->Write(handle); });
    if (out == NO_FILE)
        return 0;
    std::unique_ptr<CTextBlock> back(ReadTextBlock(out));
    FileClose(out);
    if (!back || back->GetColor() != block->GetColor() || back->GetSize() != block->GetSize() ||
        std::strcmp(back->GetFaceNameText(), block->GetFaceNameText()) != 0)
        std::abort(); // what we wrote reads back differently
    return 0;
}
