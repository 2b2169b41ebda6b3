// Writes the curve-file seeds with the curve editor's own writer.
#include "fuzz/seeds/seed_writer.h"
#include "kiln/app/batch_services.h"
#include "kiln/dialogs/curve_editor.h"
#include "kiln/foundation/file_layer.h"

#include <string>
#include <vector>

namespace {

void WriteCurves(const char* name, int mode, const std::vector<std::vector<CIntPoint>>& curves)
{
    CCurveFileContents contents;
    contents.m_mode = mode;
    contents.m_curves = curves;
    std::string path = fuzz::SeedPath("curve_file", name);
    int file = NO_FILE;
    if (FileOpen(&file, path.c_str(), OPEN_CREATE))
    {
        WriteCurveFileContents(file, contents);
        FileClose(file);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    fuzz::SetCorpusRoot(argc, argv);
    InstallBatchServices();
    const std::vector<CIntPoint> diagonal = {{0, 160}, {160, 0}};
    const std::vector<CIntPoint> five = {{0, 160}, {40, 120}, {80, 80}, {120, 40}, {160, 0}};
    WriteCurves("seed-rgb-diagonal.crv", CURVE_MODE_FREE, {diagonal, diagonal, diagonal, diagonal});
    WriteCurves("seed-grey-node.crv", CURVE_MODE_FREE, {{{0, 160}, {80, 40}, {160, 0}}});
    WriteCurves("seed-three-point.crv", CURVE_MODE_THREE_POINT, {five, five, five, five});
    WriteCurves("seed-shifted.crv", CURVE_MODE_SHIFT, {{{0, -90}, {160, -250}}});
    return 0;
}
