// Writes the separation tables and the ink set that kiln ships with: KilnCMY.kcb from the
// default ink set through the ink model builder, KilnRGB.kcb by inverting it, and
// Default.inks. Run as `color_separation_generator <Resource folder>`.
#include "kiln/app/batch_services.h"
#include "kiln/color/ink_model.h"
#include "kiln/color/separation_tables.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    InstallBatchServices();
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <Resource folder>\n", argv[0]);
        return 2;
    }
    const std::string kcb = std::string(argv[1]) + "/kcb/";

    BuildDefaultCmyToRgbTables();
    if (!WriteKcbCmyFile((kcb + "KilnCMY.kcb").c_str()))
    {
        std::fprintf(stderr, "cannot write %sKilnCMY.kcb\n", kcb.c_str());
        return 1;
    }
    if (!BuildRgbToCmyTables() || !WriteKcbRgbFile((kcb + "KilnRGB.kcb").c_str()))
    {
        std::fprintf(stderr, "cannot write %sKilnRGB.kcb\n", kcb.c_str());
        return 1;
    }
    CInkFileRecord inks;
    InkSetToRecord(GetDefaultInkSet(), DEFAULT_GAMMA_SLIDER_WIDTH, &inks);
    if (!WriteInkSetFile((kcb + "Default.inks").c_str(), inks))
    {
        std::fprintf(stderr, "cannot write %sDefault.inks\n", kcb.c_str());
        return 1;
    }
    return 0;
}
