// Writes the seed inputs of the brush descriptor reader and of the stroke operations with the
// descriptor's writer and the stroke records' encoders.
#include "fuzz/seeds/seed_writer.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/operations/stroke_records.h"
#include "kiln/paint/brush_descriptor.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

// One stroke input: the set-up bytes, then each record as its operation's place among the six
// (bounds, params, set-up, dab, dynamic dab, extent), its length and its bytes.
class CStrokeSeed
{
public:
    CStrokeSeed(int level, int sizeScale, int width, int height, int drawn)
        : m_bytes{static_cast<std::uint8_t>(level), static_cast<std::uint8_t>(sizeScale),
                  static_cast<std::uint8_t>(width - 1), static_cast<std::uint8_t>(height - 1),
                  static_cast<std::uint8_t>(drawn)}
    {
    }
    void Add(int which, const std::uint8_t* bytes, int length)
    {
        m_bytes.push_back(static_cast<std::uint8_t>(which));
        m_bytes.push_back(static_cast<std::uint8_t>(length));
        m_bytes.insert(m_bytes.end(), bytes, bytes + length);
    }
    void Write(const char* file) const
    {
        std::string path = fuzz::SeedPath("stroke_operations", file);
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f || std::fwrite(m_bytes.data(), 1, m_bytes.size(), f) != m_bytes.size())
        {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            std::exit(1);
        }
        std::fclose(f);
    }

private:
    std::vector<std::uint8_t> m_bytes;
};

void StrokeSeeds()
{
    // A live Stamp stroke: extent, params, one group of two dabs with every variation.
    CStrokeSeed live(1, 1, 9, 9, 0x35);
    CStrokeExtentRecord extent;
    extent.bounds = CIntRect(100, 20, 180, 60);
    extent.offset = CIntPoint(-90, 0);
    std::uint8_t bytes[STROKE_PARAMS_RECORD_BYTES];
    EncodeStrokeExtentRecord(extent, bytes);
    live.Add(5, bytes, STROKE_EXTENT_RECORD_BYTES);
    CStrokeParamsRecord params;
    params.bounds = extent.bounds;
    params.count = 3;
    params.stampOffset = extent.offset;
    params.paintMode = 3;
    params.variationFlags = 15 | DAB_SHIFT_HELD;
    EncodeStrokeParamsRecord(params, bytes);
    live.Add(1, bytes, STROKE_PARAMS_RECORD_BYTES);
    CStrokeBoundsRecord group;
    group.bounds = extent.bounds;
    group.count = 2;
    EncodeStrokeBoundsRecord(group, bytes);
    live.Add(0, bytes, STROKE_BOUNDS_RECORD_BYTES);
    for (double x : {50.0, 70.5})
    {
        CLiveDabRecord dab{};
        dab.position = CRealPoint(x, 10.25);
        dab.color[0] = 1000;
        dab.variant = 1;
        dab.concentration = 200;
        dab.blackness = 30;
        dab.flags = 15;
        live.Add(3, bytes, EncodeStrokeDabRecord(dab, bytes));
    }
    live.Write("seed-live-stamp");

    // A generated stroke that samples the colour under its dabs.
    CStrokeSeed generated(0, 0, 12, 7, 0x10);
    CStrokeSetupRecord setup;
    setup.colorSampling = 1;
    setup.variationFlags = 15;
    EncodeStrokeSetupRecord(setup, bytes);
    generated.Add(2, bytes, STROKE_SETUP_RECORD_BYTES);
    for (double x : {120.0, 250.0})
        generated.Add(4, bytes, EncodeDynamicDabRecord(CRealPoint(x, 60.0), 15, bytes));
    generated.Write("seed-generated");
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
    StrokeSeeds();
    return 0;
}
