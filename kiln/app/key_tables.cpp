#include "kiln/app/key_tables.h"

namespace
{

struct KeyRange
{
    UINT m_first;
    UINT m_last;
    KeyCode m_code; // of m_first; the range counts up from it
};

// Searched in this order; the first range holding the key wins.
const KeyRange VIRTUAL_KEYS[] = {
    {VK_TAB, VK_TAB, 0},          {'A', 'Z', 1},
    {VK_OEM_MINUS, VK_OEM_MINUS, 27}, {VK_OEM_PLUS, VK_OEM_PLUS, 30},
    {VK_SUBTRACT, VK_SUBTRACT, 27}, {VK_LEFT, VK_LEFT, 28},
    {VK_RIGHT, VK_RIGHT, 29},     {VK_ADD, VK_ADD, 30},
    {VK_HOME, VK_HOME, 31},       {VK_RETURN, VK_RETURN, 32},
    {VK_END, VK_END, 33},         {VK_BACK, VK_BACK, 34},
    {VK_ESCAPE, VK_ESCAPE, 35},   {VK_UP, VK_UP, 36},
    {VK_DOWN, VK_DOWN, 37},       {VK_SPACE, VK_SPACE, 38},
    {VK_DELETE, VK_DELETE, 39},   {'1', '9', 41},
    {'0', '0', 50},               {VK_NUMPAD1, VK_NUMPAD9, 41},
    {VK_NUMPAD0, VK_NUMPAD0, 50}, {VK_F1, VK_F15, 51},
};

constexpr KeyCode OTHER_KEY = 40;

} // namespace

KeyCode TranslateVirtualKey(WPARAM virtualKey)
{
    for (const KeyRange& r : VIRTUAL_KEYS)
        if (virtualKey >= r.m_first && virtualKey <= r.m_last)
            return r.m_code + static_cast<KeyCode>(virtualKey - r.m_first);
    return OTHER_KEY;
}

void TranslateCharKey(WPARAM character, KeyCode* code, int* ch)
{
    switch (character)
    {
    case 8: *code = 34; break;
    case 9: *code = 0; break;
    case 13: *code = 32; break;
    case 27: *code = 35; break;
    default: *code = OTHER_KEY; break;
    }
    *ch = static_cast<signed char>(static_cast<unsigned char>(character & 0xFF));
}
