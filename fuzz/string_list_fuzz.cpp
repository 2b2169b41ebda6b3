// The string list stream (texture and font names): every item of an accepted list is read, and
// the list is written and read back with the same texts.
#include "fuzz/support/kiln_engine.h"
#include "fuzz/support/fuzz_scratch.h"
#include "fuzz/support/read_text.h"
#include "fuzz/support/written_file.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/pointer_list.h"
#include "kiln/foundation/string_items.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int file = fuzz::OpenInput(data, size);
    CPointerList list;
    int read = list.ReadStringItemList(file);
    FileClose(file);
    if (read)
    {
        for (int i = 0; i < list.GetCount(); ++i)
        {
            CStringItem* item = list.GetStringItemAt(i);
            if (item && item->GetText())
                fuzz::ReadText(item->GetText());
        }
        int out = fuzz::WriteAndReopen([&](int handle) { return list.WriteStringItemList(handle); });
        if (out != NO_FILE)
        {
            CPointerList back;
            if (!back.ReadStringItemList(out) || back.GetCount() != list.GetCount())
                std::abort(); // what we wrote cannot be read
            FileClose(out);
            for (int i = 0; i < list.GetCount(); ++i)
            {
                CStringItem* a = list.GetStringItemAt(i);
                CStringItem* b = back.GetStringItemAt(i);
                if (a && b && a->GetText() && b->GetText() &&
                    std::strcmp(a->GetText(), b->GetText()) != 0)
                    std::abort();
            }
            back.RemoveAll(true);
        }
    }
    list.RemoveAll(true);
    return 0;
}
