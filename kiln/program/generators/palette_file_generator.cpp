// Writes Palette.pal, the Swatches palette's starting colours, into the kcb folder of the
// resource folder named on the command line: the 324 HSB swatches, hue by hue, through the
// palette file writer kiln reads them with.
#include "kiln/app/batch_services.h"
#include "kiln/palettes/color_list.h"
#include "kiln/palettes/palette_file.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/stat.h>

int main(int argc, char** argv)
{
    InstallBatchServices();
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <Resource folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/kcb";
    std::filesystem::create_directories(folder);
    const std::string target = folder + "/Palette.pal";
    CColorList swatches;
    if (!AppendDefaultSwatches(swatches) || !SavePaletteFile(target.c_str(), swatches))
    {
        std::fprintf(stderr, "%s: cannot write\n", target.c_str());
        return 1;
    }
    ::chmod(target.c_str(), 0644);
    return 0;
}
