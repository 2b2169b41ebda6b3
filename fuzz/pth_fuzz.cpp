// ".pth" path files: the input is the file. A collection that reads is written again and read
// back, and the second reading must give the same paths as the first write.
#include "fuzz/support/fuzz_scratch.h"
#include "fuzz/support/kiln_document_engine.h"

#include "kiln/document/path_collection.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartKilnDocumentEngine();
    std::string path = fuzz::WriteScratchFile("fuzz.pth", data, size);
    auto* collection = new CPathCollection;
    if (collection->ReadPathFile(path.c_str()))
    {
        std::string again = fuzz::ScratchFolder() + "/again.pth";
        if (collection->WritePathFile(again.c_str()))
        {
            auto* first = new CPathCollection;
            auto* second = new CPathCollection;
            std::string third = fuzz::ScratchFolder() + "/third.pth";
            // Once written, a collection comes back as written.
            if (!first->ReadPathFile(again.c_str()) || !first->WritePathFile(third.c_str()) ||
                !second->ReadPathFile(third.c_str()) || !second->Equals(*first))
                std::abort();
            delete first;
            delete second;
        }
    }
    delete collection;
    return 0;
}
