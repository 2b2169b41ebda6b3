// The fifteen palettes: their makers in creation order, the set the start made (for palettes
// that talk to each other), their group windows, and their places restored at start-up and
// saved at shut-down.
#pragma once

#include <vector>

#include "kiln/palettes/placed_palette.h"

class CPaletteGroupWindow;

class CBrushesPalette;
class CToolOptionsPalette;
class CBrushShapePalette;
class CToolsPalette;
class CRibbon;
class CStatusBarPalette;
class CPickerPalette;
class CSwatchesPalette;
class CMaskPalette;
class CInfoPalette;
class CTexturesPalette;
class CChannelsPalette;
class CObjectsPalette;
class CPathsPalette;
class CPreviewBox;

// Each maker builds its palette with its command id; null when it cannot be made. The caller
// owns the palette until a group window takes it.
CBrushesPalette* CreateBrushesPalette(int commandId);
CToolOptionsPalette* CreateToolOptionsPalette(int commandId);
CBrushShapePalette* CreateBrushShapePalette(int commandId);
CToolsPalette* CreateToolsPalette(int commandId);
CRibbon* CreateRibbon(int commandId);
CStatusBarPalette* CreateStatusBarPalette(int commandId);
CPickerPalette* CreatePickerPalette(int commandId);
CSwatchesPalette* CreateSwatchesPalette(int commandId);
CMaskPalette* CreateMaskPalette(int commandId);
CInfoPalette* CreateInfoPalette(int commandId);
CTexturesPalette* CreateTexturesPalette(int commandId);
CChannelsPalette* CreateChannelsPalette(int commandId);
CObjectsPalette* CreateObjectsPalette(int commandId);
CPathsPalette* CreatePathsPalette(int commandId);
CPreviewBox* CreatePreviewBox(int commandId);

// The palettes' rows of the palette table, in creation order.
enum PaletteRow
{
    PALETTE_ROW_BRUSHES,
    PALETTE_ROW_TOOL_OPTIONS,
    PALETTE_ROW_SHAPE,
    PALETTE_ROW_TOOLS,
    PALETTE_ROW_RIBBON,
    PALETTE_ROW_STATUS_BAR,
    PALETTE_ROW_PICKER,
    PALETTE_ROW_SWATCHES,
    PALETTE_ROW_MASK,
    PALETTE_ROW_INFO,
    PALETTE_ROW_TEXTURES,
    PALETTE_ROW_CHANNELS,
    PALETTE_ROW_OBJECTS,
    PALETTE_ROW_PATHS,
    PALETTE_ROW_PREVIEW,
    PALETTE_ROW_COUNT
};

// The Window-menu command each row's palette is made with (0 for none).
int GetPaletteCommandId(int row);
// A row's place without settings: its prefix, group window, visibility, front flag, tab index
// and, for palettes with size keys, its size.
PalettePlace GetDefaultPalettePlace(int row);

// The palettes the start made; members are null before the start and for a palette that is
// not there. The group windows own the palettes.
struct CPaletteSet
{
    // Each row's palette as a placed palette, the same objects as the typed members.
    CPlacedPalette* placed[PALETTE_ROW_COUNT] = {};

    CBrushesPalette* brushes = nullptr;
    CToolOptionsPalette* toolOptions = nullptr;
    CBrushShapePalette* shape = nullptr;
    CToolsPalette* tools = nullptr;
    CRibbon* ribbon = nullptr;
    CStatusBarPalette* statusBar = nullptr;
    CPickerPalette* picker = nullptr;
    CSwatchesPalette* swatches = nullptr;
    CMaskPalette* mask = nullptr;
    CInfoPalette* info = nullptr;
    CTexturesPalette* textures = nullptr;
    CChannelsPalette* channels = nullptr;
    CObjectsPalette* objects = nullptr;
    CPathsPalette* paths = nullptr;
    CPreviewBox* preview = nullptr;
};

// The one set of the running program (tests may fill it with palettes of their own).
CPaletteSet& GetPalettes();

// The start's and shut-down's steps over a set. A maker that gives no palette leaves its row
// empty; a palette that was made but could not build its controls fails the start.

// Makes the palettes in creation order into an empty set, with the splash texts through
// showStatus (may be null); 0 when a palette that was made is not ready (the others are still
// made).
int CreatePalettes(CPaletteSet& set, void (*showStatus)(int stringId));
// Deletes the palettes of the set that no group window took, and empties the set.
void DeleteUnplacedPalettes(CPaletteSet& set);

// The count of group windows the start makes (NumberOfPalettes; fewer than one gives ten) and
// which of them go without tabs.
int ReadPaletteGroupCount();
// Makes count hidden group windows at (0, 0, 100, 100), index 0 first, those at the Ribbon's
// and the status bar's index without tabs; 0 when one could not be made (the loop ends there).
int CreatePaletteGroups(int count, std::vector<CPaletteGroupWindow*>* groups);
// Each palette of the set joins its group window from its keys, in the restore order.
void RestorePalettePlaces(CPaletteSet& set, CPaletteGroupWindow* const* groups, int count);
// Every group window orders its tabs, index 0 first; then the status bar's comes to the top.
void OrderPaletteGroups(CPaletteSet& set, CPaletteGroupWindow* const* groups, int count);
// The Tools palette's group window comes to the top and shows, then NumberOfPalettes and each
// palette's place are written, in the save order.
void SavePalettePlaces(CPaletteSet& set);
