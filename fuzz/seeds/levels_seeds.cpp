// Writes the levels file reader's seeds with the Levels dialog's own writer: an RGB document's
// four entries, a grey document's one, and a CMYK document's five with an inverting entry.
#include "fuzz/seeds/seed_writer.h"
#include "fuzz/support/kiln_engine.h"

#include "kiln/dialogs/levels_model.h"
#include "kiln/formats/image_rows.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Write(const char* name, const std::vector<CLevelsEntry>& entries)
{
    const std::string path = fuzz::SeedPath("levels_file", name);
    if (WriteLevelsFilePath(path.c_str(), entries.data(), static_cast<int>(entries.size())) !=
        FILE_OK)
    {
        std::fprintf(stderr, "cannot write seed %s\n", path.c_str());
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    fuzz::SetCorpusRoot(argc, argv);
    fuzz::StartTileEngine();
    Write("seed-rgb.lvl", {{0, 200, 1.0, 0, 255},
                           {10, 245, 2.0, 0, 255},
                           {0, 255, 0.5, 20, 235},
                           {3, 250, 1.0, 0, 255}});
    Write("seed-grey.lvl", {{40, 220, 1.25, 0, 255}});
    Write("seed-cmyk.lvl", {{0, 255, 1.0, 255, 0},
                            {5, 250, 0.8, 0, 255},
                            {5, 250, 1.2, 0, 255},
                            {5, 250, 1.0, 0, 255},
                            {0, 255, 1.0, 0, 255}});
    return 0;
}
