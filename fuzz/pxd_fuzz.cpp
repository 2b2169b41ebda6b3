// PXD documents: the input is the file. A document that reads is written again and read back:
// what the reader accepted, the writer must be able to store, and the second reading must
// accept it too.
#include "fuzz/support/fuzz_scratch.h"
#include "fuzz/support/kiln_document_engine.h"

#include "kiln/document/composition.h"
#include "kiln/document/pxd_file.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartKilnDocumentEngine();
    std::string path = fuzz::WriteScratchFile("fuzz.pxd", data, size);
    int cancelled = 0;
    CComposition* composition = ReadPxdFile(path.c_str(), &cancelled);
    if (composition && !cancelled)
    {
        std::string again = fuzz::ScratchFolder() + "/again.pxd";
        if (WritePxdFile(composition, again.c_str(), &cancelled))
        {
            CComposition* back = ReadPxdFile(again.c_str(), &cancelled);
            if (!back || back->GetObjectCount() != composition->GetObjectCount())
                std::abort(); // written but not readable
            delete back;
        }
    }
    delete composition;
    return 0;
}
