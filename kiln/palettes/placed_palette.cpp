#include "kiln/palettes/placed_palette.h"

#include "kiln/foundation/settings.h"
#include "kiln/palettes/palette_application.h"
#include "kiln/ui/palette_group_window.h"

CServiceSlot<IPaletteApplication> g_paletteApplicationService("palette application");

namespace
{
CPlacedPalette* s_lastMade = nullptr;
}

IPaletteApplication* GetPaletteApplication()
{
    return g_paletteApplicationService.Require();
}

CPlacedPalette::CPlacedPalette(int commandId, const PalettePlace& place, CIntPoint size,
                               COLORREF background)
    : CPaletteBase(size, background), m_commandId(commandId), m_place(place)
{
    s_lastMade = this;
}

CPlacedPalette::~CPlacedPalette()
{
    if (s_lastMade == this)
        s_lastMade = nullptr;
}

CPlacedPalette* CPlacedPalette::TakeLastMade()
{
    CPlacedPalette* palette = s_lastMade;
    s_lastMade = nullptr;
    return palette;
}

int CPlacedPalette::LimitWindowIndex(int stored, int count)
{
    if (stored >= count)
        return count - 1;
    return stored < 0 ? 0 : stored;
}

void CPlacedPalette::RestorePlace(CPaletteGroupWindow* const* groups, int count)
{
    if (!groups || count < 1)
        return;
    const int key = m_place.firstKeyId;
    int w = LimitWindowIndex(ReadSettingInt(key + PLACE_KEY_WINDOW, m_place.window), count);
    CPaletteGroupWindow* group = groups[w];
    // Every group window's origin is (0, 0) until its tabs are ordered.
    CIntPoint origin = group ? group->GetPosition() : CIntPoint();
    bool visible = m_place.readsVisible
                       ? ReadSettingBool(key + PLACE_KEY_VISIBLE, m_place.visible) != 0
                       : true;
    CIntPoint position(static_cast<int>(ReadSettingLong(key + PLACE_KEY_X, origin.x)),
                       static_cast<int>(ReadSettingLong(key + PLACE_KEY_Y, origin.y)));
    bool front = ReadSettingBool(key + PLACE_KEY_FRONT, m_place.front) != 0;
    int index = ReadSettingInt(key + PLACE_KEY_INDEX, m_place.index);
    SetSavedPlace(position, index, visible, front);
    if (group)
        group->AddPalette(this);
    if (HasSizeKeys())
    {
        int height = static_cast<int>(ReadSettingLong(key + PLACE_KEY_SIZE_Y, m_place.size.y));
        int width = static_cast<int>(ReadSettingLong(key + PLACE_KEY_SIZE_X, m_place.size.x));
        TakeSavedSize(CIntPoint(width, height));
    }
    if (m_commandId)
        if (IPaletteApplication* app = GetPaletteApplication())
            app->SetMenuCheck(m_commandId, visible && front);
    RestoreFurtherKeys();
}

void CPlacedPalette::SavePlace()
{
    auto* group = dynamic_cast<CPaletteGroupWindow*>(GetHostWindow());
    if (!group)
        return;
    const int key = m_place.firstKeyId;
    WriteSettingBool(key + PLACE_KEY_VISIBLE, group->IsVisible());
    CIntPoint position = group->GetPosition();
    WriteSettingLong(key + PLACE_KEY_X, position.x);
    WriteSettingLong(key + PLACE_KEY_Y, position.y);
    WriteSettingBool(key + PLACE_KEY_FRONT, IsFrontTab());
    WriteSettingInt(key + PLACE_KEY_INDEX, GetTabIndex());
    WriteSettingInt(key + PLACE_KEY_WINDOW, group->GetOrdinal());
    if (HasSizeKeys())
    {
        // The size the user left, not the natural size a palette's size box zooms back to.
        CIntPoint size = CPaletteBase::GetSize();
        WriteSettingLong(key + PLACE_KEY_SIZE_X, size.x);
        WriteSettingLong(key + PLACE_KEY_SIZE_Y, size.y);
    }
    SaveFurtherKeys();
}
