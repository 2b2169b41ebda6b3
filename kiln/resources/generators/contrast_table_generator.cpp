// Writes Contrast.tbl into the brushes folder of the resource folder named on the command line.
#include "kiln/app/batch_services.h"
#include "kiln/tiles/channel_set.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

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
    std::string temp = std::string(argv[1]) + "/brushes/Contrast.tbl.XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0)
    {
        std::perror(temp.c_str());
        return 1;
    }
    // Readable by everyone like any other file of the resource folder.
    ::fchmod(fd, 0644);
    std::FILE* out = ::fdopen(fd, "wb");
    bool ok = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() &&
              std::fflush(out) == 0 && ::fsync(fd) == 0;
    if (out)
        ok = std::fclose(out) == 0 && ok;
    else
        ::close(fd);
    if (!ok || std::rename(temp.c_str(), target.c_str()) != 0)
    {
        std::perror(target.c_str());
        std::remove(temp.c_str());
        return 1;
    }
    return 0;
}
