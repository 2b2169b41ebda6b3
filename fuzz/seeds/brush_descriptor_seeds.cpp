// Writes the brush descriptor reader's seed inputs with the descriptor's own writer.
#include "fuzz/seeds/seed_writer.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/paint/brush_descriptor.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

class CNoFileChanges final : public IFileChangeListener
{
public:
    void OnFileChanged() override {}
};

void WriteSeed(const char* file, const CBrushDescriptor& descriptor)
{
    std::string path = fuzz::SeedPath("brush_descriptor", file);
    int handle = NO_FILE;
    if (!FileOpen(&handle, path.c_str(), OPEN_CREATE) || !descriptor.Write(handle))
    {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    FileClose(handle);
}

} // namespace

int main(int argc, char** argv)
{
    fuzz::SetCorpusRoot(argc, argv);
    static CNoFileChanges noFileChanges;
    g_fileChangeService.Install(&noFileChanges);
    WriteSeed("seed-fresh", CBrushDescriptor());

    // The values a reset brush holds.
    CBrushDescriptor reset;
    const int values[BRUSH_PARAM_COUNT] = {0, 1, 6, 20, 100, 0, 0, 1, 100, 15, 4,
                                           0, 0, 0, 0,   1, 0, 100, 0, 0,  0,  0};
    for (int i = 0; i < BRUSH_PARAM_COUNT; ++i)
        reset.SetParam(i, values[i]);
    WriteSeed("seed-reset", reset);

    // Dynamics in every row, a squashed and turned tip, an object transform and a size scale.
    CBrushDescriptor dynamic = reset;
    for (int t = 0; t < DYN_TARGET_COUNT; ++t)
        dynamic.SetDynamics(t, t % DYN_SOURCE_COUNT, 10 * (t + 1));
    dynamic.SetParam(BRUSH_PARAM_ASPECT, 40);
    dynamic.SetParam(BRUSH_PARAM_ANGLE, 30);
    dynamic.SetParam(BRUSH_PARAM_NUM_SIZES, 8);
    dynamic.SetSizeScale(3);
    dynamic.PreMultiplyTransform(CMatrix2x2(0.5, -0.25, 0.25, 2.0));
    WriteSeed("seed-dynamic", dynamic);
    return 0;
}
