// Writes Contrast.tbl into the brushes folder of the resource folder named on the command line.
#include "kiln/app/batch_services.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/tiles/channel_set.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>

int main(int argc, char** argv)
{
    InstallBatchServices();
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s <resource folder>\n", argv[0]);
        return 2;
    }
    std::vector<std::uint8_t> rows(4 * 256 * 256);
    std::uint8_t* pointers[4][256];
    std::uint8_t** tables[4];
    for (int t = 0; t < 4; ++t)
    {
        for (int r = 0; r < 256; ++r)
            pointers[t][r] = rows.data() + (t * 256 + r) * 256;
        tables[t] = pointers[t];
    }
    ComputeContrastTables(tables);
    std::vector<std::uint8_t> bytes(CONTRAST_TABLE_FILE_BYTES);
    PackContrastTables(tables, bytes.data());

    std::string target = std::string(argv[1]) + "/brushes/Contrast.tbl";
    if (!ReplaceFileThrough(target.c_str(), [&](int file) {
            return FileWrite(file, bytes.data(), static_cast<long>(bytes.size()));
        }))
    {
        std::fprintf(stderr, "%s: cannot write\n", target.c_str());
        return 1;
    }
    // Readable by everyone like any other file of the resource folder.
    ::chmod(target.c_str(), 0644);
    return 0;
}
