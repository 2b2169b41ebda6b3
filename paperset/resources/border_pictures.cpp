// The Border page's presets, drawn when they are registered: a sheet with no border, with a box
// round it and with a box and a drop shadow; the focused pictures add a dotted frame.
#include "paperset/resources/border_pictures.h"

#include "paperset/resources/resource_ids.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr uint32_t FACE = 0xFFC0C0C0;
constexpr uint32_t BLACK = 0xFF000000;
constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t GREY = 0xFF808080;
constexpr int WIDTH = 33;
constexpr int HEIGHT = 35;

// The registered bitmaps stay for the run: the resource registry keeps their addresses.
std::map<std::pair<HINSTANCE, std::string>, std::vector<uint8_t>>& Store()
{
    static std::map<std::pair<HINSTANCE, std::string>, std::vector<uint8_t>> store;
    return store;
}

} // namespace

CPictureCanvas DrawBorderPreset(int kind, bool focused)
{
    CPictureCanvas c(WIDTH, HEIGHT, FACE);
    // The raised button edge.
    c.Line(0, 0, WIDTH - 1, 0, WHITE);
    c.Line(0, 0, 0, HEIGHT - 1, WHITE);
    c.Line(0, HEIGHT - 1, WIDTH - 1, HEIGHT - 1, BLACK);
    c.Line(WIDTH - 1, 0, WIDTH - 1, HEIGHT - 1, BLACK);
    c.Line(1, HEIGHT - 2, WIDTH - 2, HEIGHT - 2, GREY);
    c.Line(WIDTH - 2, 1, WIDTH - 2, HEIGHT - 2, GREY);

    // The sheet with a few lines of text.
    const int l = 7, t = 6, r = 24, b = 27;
    c.FillRect(l, t, r, b, WHITE);
    for (int y = t + 5; y < b - 3; y += 4)
        c.Line(l + 3, y, r - 4, y, GREY);
    if (kind >= 1)
    {
        c.FrameRect(l, t, r, b, BLACK);
        c.FrameRect(l + 1, t + 1, r - 1, b - 1, BLACK);
    }
    if (kind == 2)
    {
        c.FillRect(r, t + 3, r + 3, b + 3, BLACK);
        c.FillRect(l + 3, b, r + 3, b + 3, BLACK);
    }
    if (focused)
        c.DottedRect(3, 3, WIDTH - 3, HEIGHT - 3, BLACK);
    return c;
}

void RegisterBorderPictures(HINSTANCE module)
{
    struct Preset
    {
        const char* m_name;
        int m_kind;
        bool m_focused;
    } presets[] = {
        {PAPERSET_BITMAP_BORDER_NONE, 0, false}, {PAPERSET_BITMAP_BORDER_NONE_FOCUS, 0, true},
        {PAPERSET_BITMAP_BORDER_BOX, 1, false},  {PAPERSET_BITMAP_BORDER_BOX_FOCUS, 1, true},
        {PAPERSET_BITMAP_BORDER_DROP, 2, false}, {PAPERSET_BITMAP_BORDER_DROP_FOCUS, 2, true},
    };
    for (const Preset& preset : presets)
    {
        std::vector<uint8_t>& data = Store()[{module, preset.m_name}];
        data = DrawBorderPreset(preset.m_kind, preset.m_focused).PackedDib();
        w32::RegisterResource(module, RT_BITMAP, preset.m_name, data.data(), data.size());
    }
}
