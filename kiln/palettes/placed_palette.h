// A palette with a place that outlives the program: its group window, tab position, front tab,
// position, visibility and (for palettes the user can size) its size, kept in eight
// consecutive settings keys from its prefix's first id.
#pragma once

#include "kiln/ui/palette_base.h"

class CPaletteGroupWindow;

// The eight keys of a prefix, as offsets from its first id.
enum PalettePlaceKey
{
    PLACE_KEY_VISIBLE = 0,
    PLACE_KEY_X = 1,
    PLACE_KEY_Y = 2,
    PLACE_KEY_WINDOW = 3,
    PLACE_KEY_INDEX = 4,
    PLACE_KEY_FRONT = 5,
    PLACE_KEY_SIZE_X = 6,
    PLACE_KEY_SIZE_Y = 7,
};

// One palette's row of the palette table: where it goes without settings.
struct PalettePlace
{
    int firstKeyId = 0;    // the prefix's Visible key; the other seven follow it
    int window = 0;        // the default group window
    bool visible = true;
    bool front = true;
    int index = 0;
    CIntPoint size;        // the default size; (0, 0) when the palette has no size keys
    bool readsVisible = true;  // false: always visible at start (the status bar)
};

class CPlacedPalette : public CPaletteBase
{
public:
    // commandId is the palette's Window-menu command (0 for none).
    CPlacedPalette(int commandId, const PalettePlace& place, CIntPoint size, COLORREF background);
    ~CPlacedPalette() override;

    // The placed palette made last, still alive and not yet taken; null otherwise. The start
    // reaches a maker's palette through it without knowing the palette's own class.
    static CPlacedPalette* TakeLastMade();

    int GetCommandId() const { return m_commandId; }
    const PalettePlace& GetPlace() const { return m_place; }
    bool HasSizeKeys() const { return m_place.size.x > 0 && m_place.size.y > 0; }

    // Reads the keys, joins its group window (one of count), sets its Window-menu check and
    // reads its further keys. Once at start-up.
    virtual void RestorePlace(CPaletteGroupWindow* const* groups, int count);
    // Writes the keys, then its further keys; nothing when in no group window.
    virtual void SavePlace();

    // The group window a stored Window key names among count windows.
    static int LimitWindowIndex(int stored, int count);

protected:
    // The palette's own keys, after the common ones.
    virtual void RestoreFurtherKeys() {}
    virtual void SaveFurtherKeys() {}
    // The stored size, to be taken after the palette's own limits.
    virtual void TakeSavedSize(CIntPoint size) { SetSize(size); }

private:
    int m_commandId;
    PalettePlace m_place;
};
