// The fifteen palettes: their makers in creation order, the set the start made (for palettes
// that talk to each other), their group windows, and their places restored at start-up and
// saved at shut-down.
#pragma once

class CPlacedPalette;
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

// The palettes the start made; members are null before the start and for a palette that is
// not there. The group windows own the palettes.
struct CPaletteSet
{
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
