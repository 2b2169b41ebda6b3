// Writes Gradient.grd and Default.grd, the starter gradients, into the gradient folder of the
// resource folder named on the command line: a few ramps of our own, through the gradient set
// writer kiln reads them with.
#include "kiln/app/batch_services.h"
#include "kiln/color/color_modes.h"
#include "kiln/document/gradient.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/paint/gradient_set.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace
{

struct Stop
{
    int at;
    int red, green, blue, opacity;
};

struct GradientRow
{
    const char* name;
    int shape;
    std::vector<Stop> stops;
};

// A set read at start-up makes its last gradient current, which Colorize then maps through
// (it takes no opacity): the last one is a ramp of full colours.
const std::vector<GradientRow>& Gradients()
{
    static const std::vector<GradientRow> rows = {
        {"Black to White", 0, {{0, 0, 0, 0, 255}, {255, 255, 255, 255, 255}}},
        {"White to Black", 0, {{0, 255, 255, 255, 255}, {255, 0, 0, 0, 255}}},
        {"Black Fade", 0, {{0, 0, 0, 0, 255}, {255, 0, 0, 0, 0}}},
        {"Spectrum",
         0,
         {{0, 255, 0, 0, 255},
          {51, 255, 255, 0, 255},
          {102, 0, 255, 0, 255},
          {153, 0, 255, 255, 255},
          {204, 0, 0, 255, 255},
          {255, 255, 0, 255, 255}}},
        {"Sunset", 0, {{0, 40, 20, 90, 255}, {128, 230, 90, 60, 255}, {255, 255, 220, 120, 255}}},
        {"Copper", 0, {{0, 60, 20, 10, 255}, {160, 210, 120, 70, 255}, {255, 255, 225, 190, 255}}},
        {"Sea", 1, {{0, 0, 30, 70, 255}, {255, 120, 220, 230, 255}}},
    };
    return rows;
}

int Between(int a, int b, int i, int from, int to)
{
    return a + (b - a) * (i - from) / (to - from);
}

CGradient* MakeGradient(const GradientRow& row)
{
    auto* gradient = new CGradient;
    if (!gradient)
        return nullptr;
    gradient->SetName(row.name);
    gradient->SetColorMode(COLOR_MODE_RGB);
    gradient->SetShape(row.shape);
    for (int i = 0; i < GRADIENT_ENTRIES; ++i)
    {
        std::size_t s = 0;
        while (s + 2 < row.stops.size() && i > row.stops[s + 1].at)
            ++s;
        const Stop& a = row.stops[s];
        const Stop& b = row.stops[s + 1];
        const std::uint16_t color[4] = {
            static_cast<std::uint16_t>(Between(a.red, b.red, i, a.at, b.at)),
            static_cast<std::uint16_t>(Between(a.green, b.green, i, a.at, b.at)),
            static_cast<std::uint16_t>(Between(a.blue, b.blue, i, a.at, b.at)), 0};
        gradient->SetColor(i, color);
        gradient->SetOpacity(i, static_cast<std::uint8_t>(Between(a.opacity, b.opacity, i, a.at, b.at)));
    }
    return gradient;
}

int WriteSet(const std::string& target)
{
    CGradientSet set;
    for (const GradientRow& row : Gradients())
        if (!set.AddGradient(MakeGradient(row)))
            return 0;
    set.SetCurrentIndex(0);
    if (!ReplaceFileThrough(target.c_str(), [&](int file) { return set.WriteGradients(file); }))
        return 0;
    ::chmod(target.c_str(), 0644);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    InstallBatchServices();
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s <resource folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/gradient";
    std::filesystem::create_directories(folder);
    for (const char* name : {"Gradient.grd", "Default.grd"})
    {
        const std::string target = folder + "/" + name;
        if (!WriteSet(target))
        {
            std::fprintf(stderr, "%s: cannot write\n", target.c_str());
            return 1;
        }
    }
    return 0;
}
