// What the tiled image memory asks of the subsystems above it. Each is installed at start-up by
// kiln/app; a step that needs one that is not installed reports the internal error and fails.
#pragma once

#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/service_slot.h"

#include <cstdint>

class CColor;
class CLrgChannelRecord;
class CThumbnail;
class CTextBlock;
class CTile;
class CTileChannelSet;
class CTiledImage;
class IProgress;

// The application object: its memory and swap-space figures.
class ITileMemoryClient
{
public:
    // After every change of the spare pool or block budget.
    virtual void OnTileMemoryChanged() = 0;
    // A swap file grew.
    virtual void UpdateSwapSpaceDisplay() = 0;
    virtual int IsSwapCheckOn() = 0;
    // Tiles held by every open document.
    virtual long GetOpenDocumentTiles() = 0;

protected:
    ~ITileMemoryClient() = default;
};

// The image object that owns a pyramid of levels (the document's image objects).
class ILevelOwner
{
public:
    // Brings one tile of one level up to the end of the object's history; 1 on success.
    virtual int UpdateTile(CIntPoint tile, int level, IProgress* progress) = 0;
    // No bound check: 0 <= i < GetLevelCount() is the caller's duty.
    virtual CTiledImage* GetLevel(int i) const = 0;
    virtual int GetLevelCount() const = 0;

protected:
    ~ILevelOwner() = default;
};

// The colour fill of a new tile's planes (the compositing of the document).
class ILevelFill
{
public:
    virtual int FillTileWithColor(CTiledImage* level, CIntPoint tile, const CColor& color) = 0;

protected:
    ~ILevelFill() = default;
};

// The text of a text block (the canvas tools).
class ITextRasterizer
{
public:
    // Draws the block's text of a tile position at a level into a plane; 1 on success.
    virtual int RasterizeTextTile(CTile* plane, int column, int row, int levelIndex,
                                  CTextBlock* textBlock) = 0;
    virtual void GetTextBlockColor(CTextBlock* textBlock, CColor* color) = 0;

protected:
    ~ITextRasterizer() = default;
};

// Levels backed by a large-format source file (the image file formats).
class ILevelFileSource
{
public:
    virtual int GetChannelCount(CLrgChannelRecord* record) = 0;
    virtual int GetColorMode(CLrgChannelRecord* record) = 0;
    virtual void ApplyChannelRecord(CLrgChannelRecord* record, CTileChannelSet* set) = 0;
    virtual void DeleteChannelRecord(CLrgChannelRecord* record) = 0;
    // Writes one tile of an object's level to a file; `owner` is the object.
    virtual int WriteTile(ILevelOwner* owner, int file, int levelIndex, int column, int row,
                          int planeFlag) = 0;

protected:
    ~ILevelFileSource() = default;
};

// The 64 x 64 three-plane thumbnail of an object (the painting engine).
class IThumbnailService
{
public:
    virtual int Clear(CThumbnail* thumbnail) = 0;
    virtual int Lock(CThumbnail* thumbnail) = 0;
    virtual void Unlock(CThumbnail* thumbnail) = 0;
    virtual std::uint8_t* PlanePointer(CThumbnail* thumbnail, int x, int y, int plane) = 0;
    virtual void Delete(CThumbnail* thumbnail) = 0;

protected:
    ~IThumbnailService() = default;
};

// The brush-style kernels by style number 1..6; style 0 is the hue-protected noise kernel (the
// painting engine).
class IBrushStyleKernels
{
public:
    virtual int ApplyStyle(int style, CTileChannelSet* current, CTileChannelSet* previous,
                           const CIntRect& rect, const int* parameters) = 0;

protected:
    ~IBrushStyleKernels() = default;
};

extern CServiceSlot<ITileMemoryClient> g_tileMemoryClientService;
extern CServiceSlot<ILevelFill> g_levelFillService;
extern CServiceSlot<ITextRasterizer> g_textRasterizerService;
extern CServiceSlot<ILevelFileSource> g_levelFileSourceService;
extern CServiceSlot<IThumbnailService> g_thumbnailService;
extern CServiceSlot<IBrushStyleKernels> g_brushStyleKernelsService;
