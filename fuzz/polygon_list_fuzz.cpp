// The polygon list stream (outlines of recorded mask operations): an accepted list is written
// and read back with the same polygons.
#include "fuzz/support/kiln_engine.h"
#include "fuzz/support/fuzz_scratch.h"
#include "fuzz/support/written_file.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/point_containers.h"
#include "kiln/foundation/pointer_list.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int file = fuzz::OpenInput(data, size);
    CPointerList list;
    int read = list.ReadPolygonList(file);
    FileClose(file);
    if (read)
    {
        int out = fuzz::WriteAndReopen([&](int handle) { return list.WritePolygonList(handle); });
        if (out != NO_FILE)
        {
            CPointerList back;
            if (!back.ReadPolygonList(out) || back.GetCount() != list.GetCount())
                std::abort(); // what we wrote cannot be read
            FileClose(out);
            for (int i = 0; i < list.GetCount(); ++i)
            {
                CPolygon* a = list.GetPolygonAt(i);
                CPolygon* b = back.GetPolygonAt(i);
                if ((a == nullptr) != (b == nullptr) || (a && a->GetCount() != b->GetCount()))
                    std::abort();
            }
            back.RemoveAll(true);
        }
    }
    list.RemoveAll(true);
    return 0;
}
