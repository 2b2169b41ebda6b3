// The named-colour list stream (custom colours): every entry of an accepted list is read, and
// the list is written and read back with the same names and colours.
#include "fuzz/support/kiln_engine.h"
#include "fuzz/support/fuzz_scratch.h"
#include "fuzz/support/written_file.h"

#include "kiln/foundation/color_values.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/pointer_list.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int file = fuzz::OpenInput(data, size);
    CPointerList list;
    int read = list.ReadNamedColorList(file);
    FileClose(file);
    if (read)
    {
        int out = fuzz::WriteAndReopen([&](int handle) { return list.WriteNamedColorList(handle); });
        if (out != NO_FILE)
        {
            CPointerList back;
            if (!back.ReadNamedColorList(out) || back.GetCount() != list.GetCount())
                std::abort(); // what we wrote cannot be read
            FileClose(out);
            for (int i = 0; i < list.GetCount(); ++i)
            {
                CNamedColor* a = list.GetNamedColorAt(i);
                CNamedColor* b = back.GetNamedColorAt(i);
                if (!a || !b || a->GetColor() != b->GetColor())
                    std::abort();
                const char* an = a->GetName() ? a->GetName() : "";
                const char* bn = b->GetName() ? b->GetName() : "";
                if (std::strcmp(an, bn) != 0)
                    std::abort();
            }
            back.RemoveAll(true);
        }
    }
    list.RemoveAll(true);
    return 0;
}
