// The Brushes palette: the brush sets of the application as tiles, the variants of the
// current one in a pop-up button, and the brush set files.
#pragma once

#include "kiln/palettes/tile_grid_palette.h"

class CBrushSetManager;
class CPopupMenu;
class CPopupMenuButton;

constexpr int BRUSHES_VARIANT_BUTTON = 8;
constexpr int BRUSHES_MENU_BUTTON = 9;
// Variant i of the pop-up button comes back as this command plus i.
constexpr int BRUSHES_VARIANT_COMMAND = 6000;

class CBrushesPalette : public CTileGridPalette
{
public:
    explicit CBrushesPalette(int commandId);
    ~CBrushesPalette() override;

    // The current entry's picture becomes a copy of this one (an object dropped here).
    void SetCurrentThumbnail(const CThumbnail* thumbnail);

    void OnControlNotify(int id) override;
    void OnMenuCommand(int commandId) override;
    void SetSize(CIntPoint size) override;

    CBrushSetManager* GetManager() const { return m_manager; }
    CPopupMenu* GetMenu() const { return m_menu; }
    void RefillVariantButton();

protected:
    int GetEntryCount() const override;
    int GetFirstVisible() const override;
    void SetFirstVisible(int first) override;
    int GetCurrentEntry() const override;
    std::string GetEntryName(int index) const override;
    CThumbnail* GetEntryThumbnail(int index) const override;
    bool HasSet() const override { return m_manager != nullptr; }
    void OnPressSelects(int index) override;
    void SelectEntry(int index) override;
    void DuplicateEntry(int index, const char* name) override;
    void OnEntryDoubleClick(int index) override;
    void OnDrop(int mode, int dragged, int target) override;
    void RestoreFurtherKeys() override;
    void SaveFurtherKeys() override;

private:
    void LoadSets(bool replace);
    void SaveSets();
    void LoadDefaultSets();
    // Reads the open file into a set of its own; the present sets are replaced only when the
    // whole file was read.
    int ReplaceSetsFrom(int file);
    CPopupMenuButton* GetVariantButton() const;

    CBrushSetManager* m_manager = nullptr;
    CPopupMenu* m_menu = nullptr;
};

