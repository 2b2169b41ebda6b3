// Test doubles of the services the levels ask of the subsystems above them: each answer is a
// function a test sets; an answer left unset fails the step that asks for it.
#pragma once

#include "kiln/tiles/tile_services.h"

#include <cstdint>
#include <functional>

struct CLevelFakes final : ILevelFill,
                           ITextRasterizer,
                           ILevelFileSource,
                           IThumbnailService,
                           IBrushStyleKernels
{
    std::function<int(CTiledImage*, CIntPoint, const CColor*)> m_fillTileWithColor;
    std::function<int(CTile*, int, int, int, CTextBlock*)> m_rasterizeTextTile;
    std::function<void(CTextBlock*, CColor*)> m_getTextBlockColor;
    std::function<int(CLrgChannelRecord*)> m_lrgChannelCount;
    std::function<int(CLrgChannelRecord*)> m_lrgColorMode;
    std::function<void(CLrgChannelRecord*, CTileChannelSet*)> m_applyLrgChannelRecord;
    std::function<int(ILevelOwner*, int, int, int, int, int)> m_writeLrgTile;
    std::function<int(CThumbnail*)> m_thumbnailClear;
    std::function<int(CThumbnail*)> m_thumbnailLock;
    std::function<void(CThumbnail*)> m_thumbnailUnlock;
    std::function<std::uint8_t*(CThumbnail*, int, int, int)> m_thumbnailPlanePtr;
    std::function<int(CTileChannelSet*, CTileChannelSet*, const CIntRect&, const int*)>
        m_styleKernels[7];

    int FillTileWithColor(CTiledImage* level, CIntPoint tile, const CColor& color) override
    {
        return m_fillTileWithColor ? m_fillTileWithColor(level, tile, &color) : 0;
    }
    int RasterizeTextTile(CTile* plane, int column, int row, int levelIndex,
                          CTextBlock* textBlock) override
    {
        return m_rasterizeTextTile ? m_rasterizeTextTile(plane, column, row, levelIndex, textBlock)
                                   : 0;
    }
    void GetTextBlockColor(CTextBlock* textBlock, CColor* color) override
    {
        if (m_getTextBlockColor)
            m_getTextBlockColor(textBlock, color);
    }
    int GetChannelCount(CLrgChannelRecord* record) override
    {
        return m_lrgChannelCount ? m_lrgChannelCount(record) : 0;
    }
    int GetColorMode(CLrgChannelRecord* record) override
    {
        return m_lrgColorMode ? m_lrgColorMode(record) : 0;
    }
    void ApplyChannelRecord(CLrgChannelRecord* record, CTileChannelSet* set) override
    {
        if (m_applyLrgChannelRecord)
            m_applyLrgChannelRecord(record, set);
    }
    void DeleteChannelRecord(CLrgChannelRecord*) override {}
    int WriteTile(ILevelOwner* owner, int file, int levelIndex, int column, int row,
                  int planeFlag) override
    {
        return m_writeLrgTile ? m_writeLrgTile(owner, file, levelIndex, column, row, planeFlag) : 0;
    }
    int Clear(CThumbnail* thumbnail) override
    {
        return m_thumbnailClear ? m_thumbnailClear(thumbnail) : 0;
    }
    int Lock(CThumbnail* thumbnail) override
    {
        return m_thumbnailLock ? m_thumbnailLock(thumbnail) : 0;
    }
    void Unlock(CThumbnail* thumbnail) override
    {
        if (m_thumbnailUnlock)
            m_thumbnailUnlock(thumbnail);
    }
    std::uint8_t* PlanePointer(CThumbnail* thumbnail, int x, int y, int plane) override
    {
        return m_thumbnailPlanePtr ? m_thumbnailPlanePtr(thumbnail, x, y, plane) : nullptr;
    }
    void Delete(CThumbnail*) override {}
    int ApplyStyle(int style, CTileChannelSet* current, CTileChannelSet* previous,
                   const CIntRect& rect, const int* parameters) override
    {
        if (style < 0 || style >= 7 || !m_styleKernels[style])
            return 0;
        return m_styleKernels[style](current, previous, rect, parameters);
    }

    // Fresh answers, in place of every level service.
    void Install()
    {
        *this = CLevelFakes();
        g_levelFillService.Install(this);
        g_textRasterizerService.Install(this);
        g_levelFileSourceService.Install(this);
        g_thumbnailService.Install(this);
        g_brushStyleKernelsService.Install(this);
    }
};

inline CLevelFakes g_levelFakes;

// The image object that owns a level's pyramid, answering through functions of itself.
struct CFakeLevelOwner final : ILevelOwner
{
    std::function<int(CFakeLevelOwner*, CIntPoint, int)> m_updateTile;
    std::function<CTiledImage*(const CFakeLevelOwner*, int)> m_getLevel;
    std::function<int(const CFakeLevelOwner*)> m_getLevelCount;

    int UpdateTile(CIntPoint tile, int level, IProgress*) override
    {
        return m_updateTile ? m_updateTile(this, tile, level) : 0;
    }
    CTiledImage* GetLevel(int i) const override
    {
        return m_getLevel ? m_getLevel(this, i) : nullptr;
    }
    int GetLevelCount() const override { return m_getLevelCount ? m_getLevelCount(this) : 0; }
};
