// ".pth" path files: the input is the file. A collection that reads is written again and must
// read back equal; every list form (PXD's count of collections, a lone path record, a lone
// anchor record) is read from the same bytes.
#include "fuzz/support/fuzz_scratch.h"

#include "kiln/document/path_collection.h"
#include "kiln/foundation/file_layer.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

template <class TRead>
void ReadFrom(const std::string& path, TRead read)
{
    int file = NO_FILE;
    if (!FileOpen(&file, path.c_str(), OPEN_READ))
        return;
    read(file);
    FileClose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::WriteScratchFile("fuzz.pth", data, size);
    {
        CPathCollection collection;
        if (collection.ReadPathFile(path.c_str()))
        {
            const std::string again = fuzz::ScratchFolder() + "/again.pth";
            if (collection.WritePathFile(again.c_str()))
            {
                CPathCollection back;
                if (!back.ReadPathFile(again.c_str()) || !back.Equals(collection))
                    std::abort();
            }
            collection.UpdateBounds(nullptr);
            collection.UpdateThumbnail();
        }
    }
    ReadFrom(path, [](int file) {
        CPointerList list;
        list.ReadPathCollectionList(file, PATH_RECORD_RESOLUTION);
        list.RemoveAll(true);
    });
    ReadFrom(path, [](int file) {
        CPath single;
        single.Read(file, 300.0);
    });
    ReadFrom(path, [](int file) {
        CAnchorPoint anchor;
        anchor.Read(file, PATH_RECORD_RESOLUTION);
    });
    return 0;
}
