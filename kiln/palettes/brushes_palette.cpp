#include "kiln/palettes/brushes_palette.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/progress.h"
#include "kiln/foundation/settings.h"
#include "kiln/formats/dispatch.h"
#include "kiln/formats/file_dialogs.h"
#include "kiln/formats/file_types.h"
#include "kiln/paint/brush_sets.h"
#include "kiln/palettes/busy_scope.h"
#include "kiln/palettes/name_entry.h"
#include "kiln/palettes/palette_application.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/ready_palette.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/controls.h"
#include "kiln/ui/palette_group_window.h"
#include "kiln/ui/ui_colors.h"
#include "kiln/ui/window.h"
#include "kiln/ui/window_helpers.h"

#include <string>

namespace
{

bool AskBrushName(char* name)
{
    return AskPaletteName(IDS_NAME_BRUSH, IDS_NAME_PROMPT, name, NAME_ENTRY_BYTES);
}

} // namespace

CBrushesPalette::CBrushesPalette(int commandId)
    : CTileGridPalette(commandId, IDS_KEY_BRUSH_BOX_PLACE, true, 0)
{
    m_newEnabledOutsideDrag = true;
    CControlContainer* c = m_container.get();
    if (!c)
        return;
    AddHeaderControls(IDS_BRUSHES_TAB);
    m_menu = new CPopupMenu(CIntPoint(206, 34));
    if (m_menu)
    {
        m_menu->SetOwner(this);
        bool all = true;
        for (int id : {IDS_LOAD_BRUSH_SET, IDS_SAVE_BRUSH_SET, IDS_APPEND_BRUSH_SET,
                       IDS_DEFAULT_BRUSH_SET})
            all = m_menu->AppendMenuString(id) != 0 && all;
        if (all)
            new CMenuArrowButton(c, BRUSHES_MENU_BUTTON, CIntPoint(195, 28), CIntPoint(16, 25),
                                 m_menu);
    }
    AddListControls(IDS_DELETE_BRUSH_HELP, IDS_NEW_BRUSH_HELP);
    new CPopupMenuButton(c, BRUSHES_VARIANT_BUTTON, CIntPoint(70, 33), CIntPoint(120, 15),
                         nullptr, 0);
    if (IPaletteApplication* app = GetPaletteApplication())
        m_manager = app->GetBrushSetManager();
    if (m_manager)
    {
        UpdateScrollRange();
        RefillVariantButton();
    }
}

CBrushesPalette::~CBrushesPalette()
{
    delete m_menu;
}

CPopupMenuButton* CBrushesPalette::GetVariantButton() const
{
    return dynamic_cast<CPopupMenuButton*>(GetControl(BRUSHES_VARIANT_BUTTON));
}

int CBrushesPalette::GetEntryCount() const
{
    return m_manager ? m_manager->GetSetCount() : 0;
}

int CBrushesPalette::GetFirstVisible() const
{
    return m_manager ? m_manager->GetFirstVisibleSet() : 0;
}

void CBrushesPalette::SetFirstVisible(int first)
{
    if (m_manager)
        m_manager->SetFirstVisibleSet(first);
}

int CBrushesPalette::GetCurrentEntry() const
{
    return m_manager && m_manager->GetSetCount() > 0 ? m_manager->GetCurrentSetIndex() : -1;
}

std::string CBrushesPalette::GetEntryName(int index) const
{
    char name[BRUSH_SET_NAME_BYTES] = "";
    if (m_manager)
        m_manager->GetSetName(index, name);
    name[BRUSH_SET_NAME_BYTES - 1] = '\0';
    return name;
}

CThumbnail* CBrushesPalette::GetEntryThumbnail(int index) const
{
    return m_manager ? m_manager->GetSetThumbnail(index) : nullptr;
}

void CBrushesPalette::RefillVariantButton()
{
    CPopupMenuButton* button = GetVariantButton();
    if (!button)
        return;
    button->RemoveAllItems();
    if (m_manager)
    {
        for (int i = 0; i < m_manager->GetBrushCount(); ++i)
        {
            char name[BRUSH_SET_NAME_BYTES] = "";
            m_manager->GetBrushName(i, name);
            name[BRUSH_SET_NAME_BYTES - 1] = '\0';
            button->AddItem(BRUSHES_VARIANT_COMMAND + i, name);
        }
        if (button->GetItemCount() > 0)
            button->SetValue(m_manager->GetSelectedBrushIndex() + 1, false);
    }
    button->RepaintBounds();
}

void CBrushesPalette::SetCurrentThumbnail(const CThumbnail* thumbnail)
{
    if (!m_manager || !thumbnail || GetEntryCount() == 0)
        return;
    const int current = m_manager->GetCurrentSetIndex();
    m_manager->SetSetThumbnail(current, thumbnail);
    RedrawTile(current);
}

void CBrushesPalette::SelectEntry(int index)
{
    m_manager->SelectSet(index);
    RefillVariantButton();
}

void CBrushesPalette::DuplicateEntry(int index, const char* name)
{
    m_manager->DuplicateSet(index, name);
}

void CBrushesPalette::OnPressSelects(int index)
{
    m_manager->StoreCurrentBrush();
    SelectEntry(index);
}

void CBrushesPalette::OnControlNotify(int id)
{
    if (!m_manager)
        return;
    switch (id)
    {
    case GRID_SCROLL_BAR:
        OnScrolled();
        break;
    case GRID_NEW_BUTTON:
        if (IsAltDown())
        {
            UpdateScrollRange();
            RedrawTile(GetEntryCount() - 1);
        }
        else if (GetEntryCount() > 0 && m_manager->GetBrushCount() > 0)
        {
            char current[BRUSH_SET_NAME_BYTES] = "";
            m_manager->GetBrushName(m_manager->GetSelectedBrushIndex(), current);
            char name[NAME_ENTRY_BYTES];
            MakeCopyName(current, name);
            if (!AskBrushName(name))
                break;
            const int before = m_manager->GetBrushCount();
            m_manager->AddBrush(name);
            if (m_manager->GetBrushCount() == before)
                break;
            // Edits since the last store stay with the variant they were made on.
            m_manager->StoreCurrentBrush();
            m_manager->SelectBrush(m_manager->GetBrushCount() - 1);
            RefillVariantButton();
        }
        break;
    case BRUSHES_VARIANT_BUTTON:
        if (CPopupMenuButton* button = GetVariantButton())
        {
            m_manager->StoreCurrentBrush();
            m_manager->SelectBrush(button->GetValue() - 1);
        }
        break;
    default:
        break;
    }
}

void CBrushesPalette::OnMenuCommand(int commandId)
{
    switch (commandId)
    {
    case IDS_LOAD_BRUSH_SET:
        LoadSets(true);
        break;
    case IDS_SAVE_BRUSH_SET:
        SaveSets();
        break;
    case IDS_APPEND_BRUSH_SET:
        LoadSets(false);
        break;
    case IDS_DEFAULT_BRUSH_SET:
        LoadDefaultSets();
        break;
    default:
        if (CPopupMenuButton* button = GetVariantButton())
            button->SelectItem(commandId - (BRUSHES_VARIANT_COMMAND - 1));
        break;
    }
}

void CBrushesPalette::OnEntryDoubleClick(int hit)
{
    if (!m_manager)
        return;
    char name[NAME_ENTRY_BYTES] = "";
    if (IsAltDown())
    {
        m_manager->GetSetName(hit, name);
        name[NAME_ENTRY_BYTES - 1] = '\0';
        if (AskBrushName(name))
        {
            m_manager->RenameSet(hit, name);
            RedrawTile(hit);
        }
        return;
    }
    if (m_manager->GetBrushCount() == 0)
        return;
    const int variant = m_manager->GetSelectedBrushIndex();
    m_manager->GetBrushName(variant, name);
    name[NAME_ENTRY_BYTES - 1] = '\0';
    if (AskBrushName(name))
    {
        m_manager->RenameBrush(variant, name);
        RefillVariantButton();
    }
}

void CBrushesPalette::OnDrop(int mode, int dragged, int target)
{
    if (!m_manager)
        return;
    switch (mode)
    {
    case GRID_DROP_NEW:
    {
        char name[NAME_ENTRY_BYTES];
        MakeCopyName(GetEntryName(dragged).c_str(), name);
        if (!AskBrushName(name))
            return;
        AppendDuplicate(dragged, name);
        break;
    }
    case GRID_DROP_DELETE:
    {
        CPopupMenuButton* button = GetVariantButton();
        if (!IsAltDown() && button && button->GetItemCount() > 1)
        {
            m_manager->DeleteBrush(button->GetValue() - 1);
            RefillVariantButton();
        }
        else if (GetEntryCount() > 1)
        {
            m_manager->DeleteSet(dragged);
            RedrawList();
            RefillVariantButton();
        }
        break;
    }
    case GRID_DROP_PLACE:
        if (target >= 0 && target != dragged && target != dragged - 1)
        {
            m_manager->MoveSet(dragged, target);
            RefillVariantButton();
            RedrawList();
        }
        break;
    default:
        break;
    }
}

void CBrushesPalette::SetSize(CIntPoint size)
{
    if (CControl* arrow = GetControl(BRUSHES_MENU_BUTTON))
        arrow->MoveTo(CIntPoint(size.x - 15, 28));
    if (m_menu)
        m_menu->SetPosition(CIntPoint(size.x - 4, 34));
    CTileGridPalette::SetSize(size);
}

int CBrushesPalette::ReplaceSetsFrom(int file)
{
    CBrushSetManager scratch;
    const int complete = scratch.ReadSets(file);
    if (complete)
    {
        m_manager->RemoveAllSets();
        while (scratch.GetSetCount() > 0)
        {
            CBrushSet* set = scratch.GetSet(0);
            scratch.RemoveAt(0, false);
            m_manager->AppendSet(set);
        }
        m_manager->SelectSet(0);
        RefillVariantButton();
    }
    else
        scratch.RemoveAll(true);
    // The scratch manager holds nothing of the user's: it must not write the brushes file.
    scratch.SetModified(0);
    return complete;
}

void CBrushesPalette::LoadSets(bool replace)
{
    if (!m_manager)
        return;
    char path[PATH_BUFFER] = "";
    int type = FILE_FORMAT_BRUSHES;
    if (!ShowLoadFileDialog(path, &type, 0))
        return;
    if (m_host)
        m_host->InvalidateAll();
    int read = 0;
    {
        CBusyScope busy;
        int file = NO_FILE;
        if (FileOpen(&file, path, OPEN_READ))
        {
            read = replace ? ReplaceSetsFrom(file) : m_manager->ReadSets(file);
            FileClose(file);
        }
    }
    if (read)
        RedrawList();
}

void CBrushesPalette::SaveSets()
{
    if (!m_manager)
        return;
    char path[PATH_BUFFER] = "";
    if (!ShowSaveAsDialogForType(path, FILE_FORMAT_BRUSHES))
        return;
    int file = NO_FILE;
    if (!FileOpen(&file, path, OPEN_CREATE))
        return;
    m_manager->WriteSets(file);
    FileClose(file);
    SetFileTypeInfo(path, FILE_FORMAT_BRUSHES);
}

void CBrushesPalette::LoadDefaultSets()
{
    if (!m_manager)
        return;
    char folder[PATH_BUFFER] = "";
    char name[PATH_BUFFER] = "";
    GetBrushesFolder(folder);
    LoadResString(IDS_DEFAULT_BRUSHES_FILE, name, sizeof(name));
    const std::string path = std::string(folder) + name;
    bool failed = false;
    {
        CBusyScope busy;
        int file = NO_FILE;
        if (FileOpen(&file, path.c_str(), OPEN_READ))
        {
            failed = !ReplaceSetsFrom(file);
            FileClose(file);
            if (failed)
                ShowErrorBox(IDS_CANNOT_READ_RESOURCE_FILE, name);
        }
    }
    if (!failed)
        RedrawList();
}

void CBrushesPalette::RestoreFurtherKeys()
{
    if (!m_manager)
        return;
    const int selected = RestoreRows(IDS_KEY_BRUSH_BOX_CURRENT, IDS_KEY_BRUSH_BOX_SELECTED);
    if (selected >= 0)
    {
        m_manager->SelectSet(selected);
        m_manager->SelectBrush(ReadSettingInt(IDS_KEY_BRUSH_BOX_VARIENT, 0));
    }
    RefillVariantButton();
}

void CBrushesPalette::SaveFurtherKeys()
{
    if (!m_manager)
        return;
    SaveRows(IDS_KEY_BRUSH_BOX_CURRENT, IDS_KEY_BRUSH_BOX_SELECTED,
             m_manager->GetCurrentSetIndex());
    WriteSettingInt(IDS_KEY_BRUSH_BOX_VARIENT, m_manager->GetSelectedBrushIndex());
}

CBrushesPalette* CreateBrushesPalette(int commandId)
{
    return MakeReadyPalette<CBrushesPalette>(commandId);
}
