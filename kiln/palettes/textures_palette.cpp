#include "kiln/palettes/textures_palette.h"

#include "kiln/foundation/messages.h"
#include "kiln/foundation/settings.h"
#include "kiln/foundation/units.h"
#include "kiln/document/object_layer.h"
#include "kiln/paint/texture_set.h"
#include "kiln/palettes/name_entry.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/ready_palette.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/controls.h"
#include "kiln/ui/palette_group_window.h"
#include "kiln/ui/ui_colors.h"
#include "kiln/ui/window.h"

#include <cstring>

CTexturesPalette::CTexturesPalette(int commandId)
    : CTileGridPalette(commandId, IDS_KEY_TEXTURE_BOX_PLACE, false, 1)
{
    CControlContainer* c = m_container.get();
    if (!c)
        return;
    AddHeaderControls(IDS_TEXTURES_TAB);
    AddListControls(IDS_DELETE_TEXTURE_HELP, IDS_NEW_TEXTURE_HELP);
    new COptionButton(c, TEXTURES_INVERT_BOX, CIntPoint(81, 36), IDS_TEXTURE_INVERT, 0);
    new COptionButton(c, TEXTURES_SCALE_BOX, CIntPoint(131, 36), IDS_TEXTURE_SCALE, 0);
    // Here the New box stays out of the focus order too; the Brushes palette's takes it.
    if (CControl* add = GetControl(GRID_NEW_BUTTON))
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
    SelectEntry(m_set->GetCount() - 1);
    RedrawTile(m_set->GetCount() - 1);
    UpdateScrollRange();
    return 1;
}

void CTexturesPalette::SelectEntry(int index)
{
    m_set->SetCurrentIndex(index);
    UpdateCheckBoxes();
}

void CTexturesPalette::DuplicateEntry(int index, const char* name)
{
    m_set->DuplicateEntry(index, name);
}

void CTexturesPalette::OnPressSelects(int index)
{
    SelectEntry(index);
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

void CTexturesPalette::OnEntryDoubleClick(int hit)
{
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
        char proposed[NAME_ENTRY_BYTES];
        MakeCopyName(GetEntryName(dragged).c_str(), proposed);
        char name[NAME_ENTRY_BYTES];
        if (!AskUniqueName(proposed, name))
            return;
        AppendDuplicate(dragged, name);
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
    const int selected = RestoreRows(IDS_KEY_TEXTURE_BOX_CURRENT, IDS_KEY_TEXTURE_BOX_SELECTED);
    if (selected >= 0)
        m_set->SetCurrentIndex(selected);
    UpdateCheckBoxes();
}

void CTexturesPalette::SaveFurtherKeys()
{
    if (!m_set)
        return;
    SaveRows(IDS_KEY_TEXTURE_BOX_CURRENT, IDS_KEY_TEXTURE_BOX_SELECTED, m_set->GetCurrentIndex());
}

CTexturesPalette* CreateTexturesPalette(int commandId)
{
    return MakeReadyPalette<CTexturesPalette>(commandId);
}
