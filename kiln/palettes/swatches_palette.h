// The Swatches palette: a grid of stored RGB colours. A click gives a swatch to the Picker (and
// so the foreground), a click after the last swatch adds the Picker's colour, Shift-click
// replaces and Ctrl-click deletes. Its own swatches live in "Palette.pal"; while the active
// document is indexed it shows a second list matched to the document's colour table.
#pragma once

#include <memory>
#include <string>

#include "kiln/palettes/color_list.h"
#include "kiln/palettes/placed_palette.h"

class CColorTable;
class CPopupMenu;
class ISwatchesColors;
class CScrollBarControl;

enum SwatchesControlId
{
    SWATCHES_ID_SCROLL_BAR = 5,
    SWATCHES_ID_MENU_BUTTON = 6,
};

constexpr int SWATCHES_WIDTH = 210;
constexpr int SWATCHES_DEFAULT_HEIGHT = 120;
constexpr int SWATCHES_COLLAPSED_HEIGHT = 52;
constexpr int SWATCHES_LIST_TOP = 52;
constexpr int SWATCHES_COLUMNS = 14;
constexpr int SWATCHES_PITCH = 14;
constexpr int SWATCHES_PALETTE_COMMAND = 11306;

class CSwatchesPalette : public CPlacedPalette
{
public:
    explicit CSwatchesPalette(int commandId);
    // Writes the own swatches to "Palette.pal" when they were changed.
    ~CSwatchesPalette() override;

    // Clears the table and writes the first min(256, count) own swatches into it; nothing
    // without a table.
    void BuildColorTable(CColorTable* table) const;
    // The active document's colour table (null unless it is indexed) and its flag that the
    // table itself is shown.
    void SyncWithColorTable(const CColorTable* table, int showTable);

    // A height snapped to whole swatch rows (52 when fewer than 5).
    static int SnapHeight(int height);
    // The swatch index under a point, -1 for none.
    int HitTest(CIntPoint point) const;

    const CColorList& GetOwnList() const { return m_own; }
    const CColorList& GetTableList() const { return m_table; }
    const CColorList& GetCurrentList() const { return *m_current; }
    bool IsTableListCurrent() const { return m_current == &m_table; }
    bool IsChanged() const { return m_changed; }
    const std::string& GetFileName() const { return m_fileName; }
    int GetFirstVisible() const { return m_firstVisible; }
    CScrollBarControl* GetScrollBar() const { return m_scrollBar; }
    CPopupMenu* GetMenu() const { return m_menu.get(); }

    void OnControlNotify(int id) override;
    void OnMenuCommand(int commandId) override;
    void DisableMenuItems() override;
    void UpdateMenuItems() override;
    int GetCursor(CIntPoint point, CIntRect* rect, CursorId* cursor) override;
    void OnButtonDown(CIntPoint point) override;
    void OnDoubleClick(CIntPoint point) override;
    void Paint(const CIntRect& update) override;
    void SetSize(CIntPoint size) override;
    CIntPoint GetSize() const override;

protected:
    void RestoreFurtherKeys() override;
    void SaveFurtherKeys() override;
    void TakeSavedSize(CIntPoint size) override;

private:
    void AddColor(const CColor& color);
    void LoadOrAppend(bool append);
    void SavePalette();
    void LoadColorIndexTable();
    void UpdateScrollRange();
    void Refresh();
    void RedrawSwatch(int index);
    CIntRect ListArea() const;
    CIntRect SwatchRect(int index) const;

    CColorList m_own;
    CColorList m_table;
    CColorList* m_current = &m_own;
    std::unique_ptr<CPopupMenu> m_menu;
    CScrollBarControl* m_scrollBar = nullptr;
    int m_firstVisible = 0;
    std::string m_fileName;
    bool m_changed = false;
};

// The Swatches palette's colours for the documents' indexed mode, answered from the palette the
// start made (0 when there is none).
ISwatchesColors& GetSwatchesColors();
