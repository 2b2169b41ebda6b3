// The Textures palette: the application's textures as tiles, the Invert and Scale flags of the
// current one, and new textures from dropped objects.
#pragma once

#include "kiln/palettes/tile_grid_palette.h"

class CColorTable;
class CObjectLayer;
class CTextureSet;

constexpr int TEXTURES_INVERT_BOX = 8;
constexpr int TEXTURES_SCALE_BOX = 9;

class CTexturesPalette : public CTileGridPalette
{
public:
    explicit CTexturesPalette(int commandId);
    ~CTexturesPalette() override;

    void OnControlNotify(int id) override;
    void OnMenuCommand(int commandId) override;

    // An object row dropped here: a texture made from the object under a name asked for
    // (colors serve indexed documents and may be null). 1 when a texture was added.
    virtual int AddTextureFromObject(CObjectLayer* object, const CColorTable* colors);

    CTextureSet* GetTextureSet() const { return m_set; }
    // The two boxes show the current texture's flags.
    void UpdateCheckBoxes();

protected:
    int GetEntryCount() const override;
    int GetFirstVisible() const override;
    void SetFirstVisible(int first) override;
    int GetCurrentEntry() const override;
    std::string GetEntryName(int index) const override;
    CThumbnail* GetEntryThumbnail(int index) const override;
    bool HasSet() const override { return m_set != nullptr; }
    void OnPressSelects(int index) override;
    void SelectEntry(int index) override;
    void DuplicateEntry(int index, const char* name) override;
    void OnEntryDoubleClick(int index) override;
    void OnDrop(int mode, int dragged, int target) override;
    void RestoreFurtherKeys() override;
    void SaveFurtherKeys() override;

private:
    // Asks until a name no texture has is typed; false on Cancel.
    bool AskUniqueName(const char* proposed, char* name);

    CTextureSet* m_set = nullptr;
};
