#include "kiln/palettes/textures_palette.h"

#include "kiln/foundation/messages.h"
#include "kiln/foundation/settings.h"
#include "kiln/foundation/units.h"
#include "kiln/document/object_layer.h"
#include "kiln/paint/texture_set.h"
#include "kiln/palettes/name_entry.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/controls.h"
#include "kiln/ui/palette_group_window.h"
#include "kiln/ui/ui_colors.h"
#include "kiln/ui/window.h"

#include <algorithm>
#include <cstring>

namespace
{

PalettePlace TexturesPlace()
{
    PalettePlace place;
    place.firstKeyId = IDS_KEY_TEXTURE_BOX_PLACE;
    place.window = 3;
    place.visible = true;
    place.front = false;
    place.index = 1;
    place.size = GRID_MINIMUM_SIZE;
    return place;
}

} // namespace

CTexturesPalette::CTexturesPalette(int commandId) : CTileGridPalette(commandId, TexturesPlace())
{
    CControlContainer* c = m_container.get();
    if (!c)
        return;
    const CIntPoint size = GRID_MINIMUM_SIZE;
    new CPaletteTitleBar(c, GRID_TITLE_BAR, CIntPoint(size.x, 13), commandId, true, false);
    new CPaletteTab(c, GRID_TAB, IDS_TEXTURES_TAB, CIntPoint(5, 14), CIntPoint(50, 14),
                    g_uiFaceColor, g_uiTextColor);
    new CScrollBarControl(c, GRID_SCROLL_BAR, CIntPoint(size.x - 15, 52),
                          CIntPoint(15, size.y - 66), 0, 0, 0, true);
    CControl* del = new CFrameBox(c, GRID_DELETE_BUTTON, CIntPoint(40, 35), CIntPoint(11, 14), 1);
    del->SetHelpFromString(IDS_DELETE_TEXTURE_HELP);
    CControl* add = new CFrameBox(c, GRID_NEW_BUTTON, CIntPoint(10, 35), CIntPoint(11, 14), 0);
    add->SetHelpFromString(IDS_NEW_TEXTURE_HELP);
    new COptionButton(c, TEXTURES_INVERT_BOX, CIntPoint(81, 36), IDS_TEXTURE_INVERT, 0);
    new COptionButton(c, TEXTURES_SCALE_BOX, CIntPoint(131, 36), IDS_TEXTURE_SCALE, 0);
    del->SetFocusable(false);
    add->SetFocusable(false);
    m_set = ::GetTextureSet();
    if (m_set)
    {
        UpdateCheckBoxes();
        UpdateScrollRange();
    }
}

CTexturesPalette::~CTexturesPalette() = default;

int CTexturesPalette::GetEntryCount() const
{
    return m_set ? m_set->GetCount() : 0;
}

int CTexturesPalette::GetFirstVisible() const
{
    return m_set ? m_set->GetFirstVisibleEntry() : 0;
}

void CTexturesPalette::SetFirstVisible(int first)
{
    if (m_set)
        m_set->SetFirstVisibleEntry(first);
}

int CTexturesPalette::GetCurrentEntry() const
{
    return m_set && m_set->GetCount() > 0 ? m_set->GetCurrentIndex() : -1;
}

std::string CTexturesPalette::GetEntryName(int index) const
{
    const char* name = m_set ? m_set->EntryName(index) : nullptr;
    return name ? std::string(name, strnlen(name, TEXTURE_ENTRY_NAME_LENGTH)) : std::string();
}

CThumbnail* CTexturesPalette::GetEntryThumbnail(int index) const
{
    return m_set ? m_set->GetEntryThumbnail(index) : nullptr;
}

void CTexturesPalette::UpdateCheckBoxes()
{
    if (!m_set)
        return;
    if (CControl* invert = GetControl(TEXTURES_INVERT_BOX))
        invert->SetValue(m_set->GetCurrentInvert() ? 1 : 0, true);
    if (CControl* scale = GetControl(TEXTURES_SCALE_BOX))
        scale->SetValue(m_set->GetCurrentScale() ? 1 : 0, true);
}

bool CTexturesPalette::AskUniqueName(const char* proposed, char* name)
{
    for (;;)
    {
        std::strncpy(name, proposed, NAME_ENTRY_BYTES - 1);
        name[NAME_ENTRY_BYTES - 1] = '\0';
        if (!AskPaletteName(IDS_NAME_TEXTURE, IDS_NAME_PROMPT, name, NAME_ENTRY_BYTES))
            return false;
        if (!m_set || !m_set->HasName(name))
            return true;
        if (m_host)
            m_host->InvalidateAll();
        ReportError(IDS_NAME_ALREADY_USED, name);
        if (m_host)
            m_host->InvalidateAll();
    }
}

int CTexturesPalette::AddTextureFromObject(CObjectLayer* object, const CColorTable* colors)
{
    if (!m_set || !object)
        return 0;
    BringHostToTop();
    char objectName[OBJECT_NAME_CHARS + 1] = "";
    object->GetName(objectName);
    char proposed[NAME_ENTRY_BYTES] = "";
    std::strncpy(proposed, objectName, NAME_ENTRY_BYTES - 1);
    char name[NAME_ENTRY_BYTES];
    if (!AskUniqueName(proposed, name))
        return 0;
    if (!m_set->AddFromObject(object, name, colors))
        return 0;
    m_set->SetCurrentIndex(m_set->GetCount() - 1);
    UpdateCheckBoxes();
    RedrawTile(m_set->GetCount() - 1);
    UpdateScrollRange();
    return 1;
}

void CTexturesPalette::OnPressSelects(int index)
{
    m_set->SetCurrentIndex(index);
    UpdateCheckBoxes();
}

void CTexturesPalette::OnControlNotify(int id)
{
    if (!m_set)
        return;
    switch (id)
    {
    case GRID_SCROLL_BAR:
        OnScrolled();
        break;
    case GRID_NEW_BUTTON:
        UpdateScrollRange();
        RedrawTile(GetEntryCount() - 1);
        break;
    case TEXTURES_INVERT_BOX:
        if (CControl* box = GetControl(TEXTURES_INVERT_BOX))
            m_set->SetCurrentInvert(box->GetValue());
        break;
    case TEXTURES_SCALE_BOX:
        if (CControl* box = GetControl(TEXTURES_SCALE_BOX))
            m_set->SetCurrentScale(box->GetValue());
        break;
    default:
        break;
    }
}

void CTexturesPalette::OnMenuCommand(int)
{
}

void CTexturesPalette::OnDoubleClick(CIntPoint point)
{
    const int hit = HitTest(point);
    if (hit < 0)
    {
        CTileGridPalette::OnDoubleClick(point);
        return;
    }
    char name[NAME_ENTRY_BYTES];
    if (AskUniqueName(GetEntryName(hit).c_str(), name))
    {
        m_set->RenameEntry(hit, name);
        RedrawTile(hit);
    }
}

void CTexturesPalette::OnDrop(int mode, int dragged, int target)
{
    if (!m_set)
        return;
    switch (mode)
    {
    case GRID_DROP_NEW:
    {
        char proposed[OBJECT_NAME_LENGTH + 1] = "";
        std::strncpy(proposed, GetEntryName(dragged).c_str(), OBJECT_NAME_LENGTH);
        AppendCopySuffix(proposed);
        proposed[NAME_ENTRY_BYTES - 1] = '\0';
        char name[NAME_ENTRY_BYTES];
        if (!AskUniqueName(proposed, name))
            return;
        const int before = GetEntryCount();
        m_set->DuplicateEntry(dragged, name);
        if (GetEntryCount() == before)
            return;
        RedrawTile(dragged);
        RedrawTile(GetCurrentEntry());
        m_set->SetCurrentIndex(GetEntryCount() - 1);
        UpdateCheckBoxes();
        RedrawTile(GetEntryCount() - 1);
        break;
    }
    case GRID_DROP_DELETE:
        if (GetEntryCount() > 1)
        {
            m_set->DeleteEntry(dragged);
            UpdateCheckBoxes();
            RedrawList();
        }
        break;
    case GRID_DROP_PLACE:
        if (target >= 0)
        {
            m_set->MoveEntry(dragged, target);
            RedrawList();
        }
        break;
    default:
        break;
    }
}

void CTexturesPalette::RestoreFurtherKeys()
{
    if (!m_set)
        return;
    RestoreFirstRow(ReadSettingInt(IDS_KEY_TEXTURE_BOX_CURRENT, 0));
    const int count = GetEntryCount();
    if (count > 0)
        m_set->SetCurrentIndex(
            std::clamp(ReadSettingInt(IDS_KEY_TEXTURE_BOX_SELECTED, 0), 0, count - 1));
    UpdateCheckBoxes();
}

void CTexturesPalette::SaveFurtherKeys()
{
    if (!m_set)
        return;
    WriteSettingInt(IDS_KEY_TEXTURE_BOX_CURRENT, GetScrollValue());
    WriteSettingInt(IDS_KEY_TEXTURE_BOX_SELECTED, m_set->GetCurrentIndex());
}

CTexturesPalette* CreateTexturesPalette(int commandId)
{
    auto* palette = new CTexturesPalette(commandId);
    if (palette && !palette->IsReady())
    {
        delete palette;
        return nullptr;
    }
    return palette;
}
