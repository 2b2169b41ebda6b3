// Writes the curve-record seeds with the curve list's own writer.
#include "fuzz/seeds/seed_writer.h"
#include "kiln/app/batch_services.h"
#include "kiln/ui/curve_point_list.h"
#include "kiln/foundation/file_layer.h"

#include <string>

namespace {

void WriteCurve(const char* name, std::initializer_list<std::pair<int, int>> nodes)
{
    CCurvePointList curve(CIntPoint(20, 45), CIntPoint(180, 205));
    for (auto [x, y] : nodes)
        curve.Insert(new CCurveNode(x, y), true);
    std::string path = fuzz::SeedPath("curve_list", name);
    int file = NO_FILE;
    if (FileOpen(&file, path.c_str(), OPEN_CREATE))
    {
        curve.Write(file);
        FileClose(file);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    fuzz::SetCorpusRoot(argc, argv);
    InstallBatchServices();
    WriteCurve("seed-diagonal.crv", {{0, 160}, {160, 0}});
    WriteCurve("seed-three-point.crv", {{0, 160}, {40, 120}, {80, 80}, {120, 40}, {160, 0}});
    WriteCurve("seed-s-curve.crv", {{0, 160}, {40, 140}, {80, 80}, {120, 20}, {160, 0}});
    return 0;
}
