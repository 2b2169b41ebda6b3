#include "paperset/resources/effect_pictures.h"

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr int PICTURE_SIZE = 24;
constexpr uint32_t FACE = 0xFFC0C0C0;
constexpr uint32_t BLACK = 0xFF000000;
// The ramps run from dark blue to white, as the page's default colours would show them.
constexpr int FROM[3] = {0x00, 0x00, 0x80};
constexpr int TO[3] = {0xFF, 0xFF, 0xFF};

uint32_t Ramp(double t)
{
    t = std::min(1.0, std::max(0.0, t));
    uint32_t out = 0xFF000000;
    for (int c = 0; c < 3; ++c)
    {
        int v = int(FROM[c] + (TO[c] - FROM[c]) * t + 0.5);
        out |= uint32_t(v) << (16 - 8 * c);
    }
    return out;
}

// The registry keeps pointers to the pictures' bytes for the run.
std::map<std::pair<HINSTANCE, std::string>, std::vector<uint8_t>>& Store()
{
    static std::map<std::pair<HINSTANCE, std::string>, std::vector<uint8_t>> store;
    return store;
}

} // namespace

CPictureCanvas DrawFillPresetPicture(int style, int shift)
{
    CPictureCanvas c(PICTURE_SIZE, PICTURE_SIZE, FACE);
    const int l = 3 + shift, t = 3 + shift, size = 17;
    const double centre = (size - 1) / 2.0;
    const double pi = std::acos(-1.0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            uint32_t colour = Ramp(0.0);
            if (style == 2)
                colour = Ramp(double(y) / (size - 1));
            else if (style == 3)
                colour = Ramp(std::hypot(x - centre, y - centre) / (centre * std::sqrt(2.0)));
            else if (style == 4)
                colour = Ramp((std::atan2(y - centre, x - centre) + pi) / (2 * pi));
            c.Set(l + x, t + y, colour);
        }
    c.FrameRect(l - 1, t - 1, l + size + 1, t + size + 1, BLACK);
    return c;
}

void RegisterEffectPictures(HINSTANCE module)
{
    for (int style = 1; style <= 4; ++style)
        for (int shift = 0; shift <= 1; ++shift)
        {
            std::string name = "F" + std::to_string(style) + (shift ? "D" : "U");
            std::vector<uint8_t>& data = Store()[{module, name}];
            data = DrawFillPresetPicture(style, shift).PackedDib();
            w32::RegisterResource(module, RT_BITMAP, name.c_str(), data.data(), data.size());
        }
}
