// The recorded stroke replay: one dab of a stroke's journal into one job tile of one level. The
// pixels come from the same dab caches and the same kernels as live painting, so a level rebuilt
// from the journal matches the level painted live.
#include "kiln/paint/brush_nib.h"

#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/document/object_layer.h"
#include "kiln/paint/dab_cache.h"
#include "kiln/paint/dab_core.h"
#include "kiln/paint/dab_kernels.h"
#include "kiln/paint/nib_texture.h"
#include "kiln/paint/style_kernels.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tiled_image.h"

#include <algorithm>
#include <cmath>

namespace
{

// The part of one dab cell inside the job tile.
struct CReplayPiece
{
    int column;
    int row;
    int pieceX;
    int pieceY;
    int width;
    int height;
    int tileX;
    int tileY;
};

bool CutPiece(const CIntRect& r, int column, int row, CIntPoint base, CIntPoint tileOrigin,
              CReplayPiece* piece)
{
    const CIntRect cell(column * TILE_SIZE, row * TILE_SIZE, column * TILE_SIZE + TILE_SIZE,
                        row * TILE_SIZE + TILE_SIZE);
    const CIntRect part = CIntRect::Intersect(cell, r);
    if (part.IsEmpty())
        return false;
    piece->column = column;
    piece->row = row;
    piece->pieceX = part.left - cell.left;
    piece->pieceY = part.top - cell.top;
    piece->width = part.Width();
    piece->height = part.Height();
    piece->tileX = part.left + base.x - tileOrigin.x;
    piece->tileY = part.top + base.y - tileOrigin.y;
    return true;
}

// The stamp's source pixels of one channel for a piece: state 1 of the level's tiles from the
// source position on, clipped to the level, copied into the stamp source tile at piece
// coordinates. stampRect is the part of the piece that had source pixels.
int CopyStampSource(CTiledImage* image, int channel, CIntPoint source, int width, int height,
                    CIntRect* stampRect)
{
    stampRect->SetEmpty();
    const CIntRect wanted(source.x, source.y, source.x + width, source.y + height);
    const CIntRect clipped = CIntRect::Intersect(wanted, image->GetPixelRect());
    if (clipped.IsEmpty())
        return 1;
    CTile* const destination = g_stampSourceTile;
    if (!destination)
        return 0;
    for (int row = clipped.top >> 7; row <= (clipped.bottom - 1) >> 7; ++row)
    {
        for (int column = clipped.left >> 7; column <= (clipped.right - 1) >> 7; ++column)
        {
            const CIntRect part =
                CIntRect::Intersect(clipped, CTiledImage::GetTilePixelRect(CIntPoint(column, row)));
            if (part.IsEmpty())
                continue;
            CTileChannelSet* state =
                image->HasTile(column, row) ? image->GetState(column, row, 1) : nullptr;
            CTile* plane = state ? state->GetChannelOrMask(channel) : nullptr;
            if (!plane || !plane->Lock())
                return 0;
            for (int y = part.top; y < part.bottom; ++y)
            {
                const std::uint8_t* in = plane->GetPixelPtr(part.left & 127, y & 127);
                std::uint8_t* out = destination->GetPixelPtr(part.left - source.x, y - source.y);
                std::copy(in, in + part.Width(), out);
            }
            plane->Unlock();
        }
    }
    *stampRect = CIntRect::Subtract(clipped, source);
    return 1;
}

// Locks the non-null tiles in order; on a failure the ones taken are released.
class CTileLocks
{
public:
    ~CTileLocks() { Release(); }
    bool Add(CTile* tile)
    {
        if (!tile)
            return true;
        if (!tile->Lock())
            return false;
        m_tiles[m_count++] = tile;
        return true;
    }
    void Release()
    {
        while (m_count > 0)
            m_tiles[--m_count]->Unlock();
    }

private:
    CTile* m_tiles[16] = {};
    int m_count = 0;
};

} // namespace

int CBrushNib::ReplayDab(CObjectLayer* object, CIntPoint tile, CRealPoint position,
                         std::uint8_t variant, const std::uint16_t* color, int level, int colorMode,
                         std::int32_t textureSelector, std::uint8_t concentration,
                         std::uint8_t opacity, std::uint8_t blackness, int maskMode, int paintMode,
                         CIntPoint stampOffset, int shiftFlag)
{
    CDabReplayRequest request{};
    request.object = object;
    request.tile = tile;
    request.position = position;
    request.variant = variant;
    for (int c = 0; c < 4; ++c)
        request.color[c] = color ? color[c] : 0;
    request.level = level;
    request.colorMode = colorMode;
    request.textureSelector = textureSelector;
    request.concentration = concentration;
    request.opacity = opacity;
    request.blackness = blackness;
    request.maskMode = maskMode;
    request.paintMode = paintMode;
    request.stampOffset = stampOffset;
    request.shiftFlag = shiftFlag;
    // The mask brush's settings travel in the object's stroke state (the set-texture record).
    CMaskBrushSettings settings{};
    if (object && paintMode == PAINT_MASK_BRUSH)
    {
        std::uint8_t record[MASK_BRUSH_SETTINGS_BYTES];
        object->GetMaskBrushSettings(record);
        settings = CMaskBrushSettings::Read(record);
        request.maskSettings = &settings;
    }
    return ReplayDab(request);
}

int CBrushNib::RenderDab(CObjectLayer* object, CIntPoint tile, CRealPoint point,
                         std::uint8_t variant, const std::uint16_t* color, int level, int colorMode,
                         std::int32_t textureSelector, std::uint8_t concentration,
                         std::uint8_t opacity, std::uint8_t blackness, int strokeMode,
                         int strokeKind, CIntPoint sourceOffset, int finalFlag)
{
    return ReplayDab(object, tile, point, variant, color, level, colorMode, textureSelector,
                     concentration, opacity, blackness, strokeMode, strokeKind, sourceOffset,
                     finalFlag);
}

int CBrushNib::FetchDabCell(CTile** coverage, CTile** fringeProfile, int level, int column, int row,
                            int variant, int pieceX, int pieceY, int width, int height,
                            CRealPoint position, int textured, int antiAliased, int styled)
{
    *coverage = nullptr;
    *fringeProfile = nullptr;
    CDabCache* const cache = m_coverageCache;
    if (!cache)
        return 0;
    if (antiAliased && (styled || !textured))
    {
        const bool right = pieceX + width >= TILE_SIZE;
        const bool below = pieceY + height >= TILE_SIZE;
        if (right && !cache->EnsureCell(level, column + 1, row, variant))
            return 0;
        if (below && !cache->EnsureCell(level, column, row + 1, variant))
            return 0;
        if (right && below && !cache->EnsureCell(level, column + 1, row + 1, variant))
            return 0;
        if (!cache->EnsureCell(level, column, row, variant))
            return 0;
        CTile* const destination = GetSubpixelDabTile();
        if (!destination || !destination->Lock())
            return 0;
        const int ok = RenderSubpixelDab(cache, destination, level, column, row, variant, pieceX,
                                         pieceY, width, height, position);
        destination->Unlock();
        if (!ok)
            return 0;
        *coverage = destination;
        return 1;
    }
    if (!cache->EnsureCell(level, column, row, variant))
        return 0;
    *coverage = cache->GetTile(level, column, row, variant);
    if (styled && !textured)
        return *coverage != nullptr;
    if (!m_fringeProfileCache || !m_fringeProfileCache->EnsureCell(level, column, row, variant))
        return 0;
    *fringeProfile = m_fringeProfileCache->GetTile(level, column, row, variant);
    return *coverage && *fringeProfile;
}

namespace
{

// One coverage pixel of a styled dab into the coverage plane value c.
inline std::uint8_t AccumulatePixel(const std::uint8_t* table, std::uint8_t dab,
                                    const std::uint8_t* mask, std::uint8_t concentration,
                                    std::uint8_t c)
{
    int d = table[(dab << 8) | concentration];
    if (mask)
        d = table[(d << 8) | *mask];
    const int v = d + table[((255 - d) << 8) | c];
    return static_cast<std::uint8_t>(v >= 255 ? COVERAGE_FULL_PENDING : v);
}

bool IsFullValue(std::uint8_t c)
{
    return c == COVERAGE_FULL_PENDING || c == COVERAGE_FULL_APPLIED;
}

int AccumulateRows(int width, int height, CTile* coverage, CTile* mask, int pieceX, int pieceY,
                   CTile* plane, int tileX, int tileY, std::uint8_t concentration, bool grouped)
{
    if (width <= 0 || height <= 0)
        return 1;
    if (!coverage || !plane)
        return 0;
    CTileLocks locks;
    if (!locks.Add(coverage) || !locks.Add(plane) || !locks.Add(mask))
        return 0;
    const std::uint8_t* table = ProductTable();
    for (int j = 0; j < height; ++j)
    {
        const std::uint8_t* dab = coverage->GetPixelPtr(pieceX, pieceY + j);
        const std::uint8_t* m = mask ? mask->GetPixelPtr(tileX, tileY + j) : nullptr;
        std::uint8_t* out = plane->GetPixelPtr(tileX, tileY + j);
        int i = 0;
        if (grouped)
        {
            // The 4-aligned middle of the row (in plane columns) goes four at a time.
            const int first = std::min(width, (4 - (tileX & 3)) & 3);
            const int groups = (width - first) / 4;
            for (; i < first; ++i)
                if (!IsFullValue(out[i]))
                    out[i] =
                        AccumulatePixel(table, dab[i], m ? m + i : nullptr, concentration, out[i]);
            for (int g = 0; g < groups; ++g, i += 4)
            {
                const std::uint8_t a = out[i];
                if (IsFullValue(a) && out[i + 1] == a && out[i + 2] == a && out[i + 3] == a)
                    continue;
                for (int k = i; k < i + 4; ++k)
                    if (!IsFullValue(out[k]))
                        out[k] = AccumulatePixel(table, dab[k], m ? m + k : nullptr, concentration,
                                                 out[k]);
            }
        }
        for (; i < width; ++i)
            if (!IsFullValue(out[i]))
                out[i] = AccumulatePixel(table, dab[i], m ? m + i : nullptr, concentration, out[i]);
    }
    plane->MarkDirty();
    return 1;
}

} // namespace

int CBrushNib::AccumulateCoverageWords(int width, int height, CTile* coverage, CTile* mask,
                                       int pieceX, int pieceY, CTile* plane, int tileX, int tileY,
                                       std::uint8_t concentration)
{
    return AccumulateRows(width, height, coverage, mask, pieceX, pieceY, plane, tileX, tileY,
                          concentration, true);
}

int CBrushNib::AccumulateCoverage(int width, int height, CTile* coverage, CTile* mask, int pieceX,
                                  int pieceY, CTile* plane, int tileX, int tileY,
                                  std::uint8_t concentration)
{
    return AccumulateRows(width, height, coverage, mask, pieceX, pieceY, plane, tileX, tileY,
                          concentration, false);
}

namespace
{

CColor ColorOfRequest(const CDabReplayRequest& q)
{
    CColor color;
    for (int c = 0; c < 4; ++c)
        color.SetChannel(c, q.color[c]);
    return color;
}

int RunStyleKernel(int style, const CBrushNib& nib, CTileChannelSet* current,
                   CTileChannelSet* previous, const CIntRect& rect, const CDabReplayRequest& q)
{
    const ColorMode mode = static_cast<ColorMode>(current->GetColorMode());
    switch (style)
    {
    case BRUSH_STYLE_FAST:
    {
        const CColor color = ColorOfRequest(q);
        return ApplyFastStyleTile(current, previous, rect, q.opacity, color, mode,
                                  ColorToGrayByte(mode, color));
    }
    case BRUSH_STYLE_SHADING:
        return ApplyShadingStyleTile(current, previous, rect, q.opacity, nib.IsOptionA());
    case BRUSH_STYLE_SPONGE:
        return ApplySpongeStyleTile(current, previous, rect, q.opacity, nib.IsOptionB());
    case BRUSH_STYLE_NOISE:
        return nib.IsOptionA()
                   ? ApplyNoiseStyleTileHueProtected(current, previous, rect, q.opacity, q.level)
                   : ApplyNoiseStyleTile(current, previous, rect, q.opacity, q.level);
    case BRUSH_STYLE_TINT:
        return ApplyTintStyleTile(current, previous, rect, q.opacity, ColorOfRequest(q), mode);
    case BRUSH_STYLE_CONTRAST:
        return ApplyContrastStyleTile(current, previous, rect, q.opacity, nib.IsOptionA());
    default:
        return 1;
    }
}

} // namespace

int CBrushNib::ReplayDab(const CDabReplayRequest& q)
{
    if (!q.object || !m_descriptor)
        return 0;
    const int antiAliased = IsAntiAliased();
    const int styled = IsStyleBrush() && q.paintMode == PAINT_BRUSH;
    CTiledImage* const image = q.object->GetLevel(q.level);
    if (!image || !image->IsTileInGrid(q.tile))
        return 0;

    const CIntRect tileRect = CTiledImage::GetTilePixelRect(q.tile);
    const CIntPoint base(static_cast<int>(std::floor(q.position.x)),
                         static_cast<int>(std::floor(q.position.y)));
    const CIntPoint footprint = GetFootprint(q.level);
    const CIntRect dabRect(0, 0, footprint.x + (antiAliased ? 1 : 0),
                           footprint.y + (antiAliased ? 1 : 0));
    const CIntRect r = CIntRect::Intersect(CIntRect::Subtract(tileRect, base), dabRect);
    if (r.IsEmpty())
        return 1;
    const CIntPoint tileOrigin = tileRect.TopLeft();
    const CIntRect affected =
        CIntRect::Add(r, CIntPoint(base.x - tileOrigin.x, base.y - tileOrigin.y));
    const int firstColumn = r.left >> 7;
    const int lastColumn = (r.right - 1) >> 7;
    const int firstRow = r.top >> 7;
    const int lastRow = (r.bottom - 1) >> 7;

    if (!image->SavePreviousState(q.tile))
        return 0;
    CTileChannelSet* const current = image->GetStateAt(q.tile, 0);
    if (!current)
        return 0;

    if (styled && q.maskMode == MASK_MODE_NORMAL && q.colorMode != COLOR_MODE_INDEXED)
    {
        CTile* mask = nullptr;
        if (!current->GetEffectiveMaskInRect(affected, &mask))
            return 0;
        if (!current->EnsureCoveragePlane())
            return 0;
        CTileChannelSet* const previous = image->GetStateAt(q.tile, 1);
        for (int row = firstRow; row <= lastRow; ++row)
        {
            for (int column = firstColumn; column <= lastColumn; ++column)
            {
                CReplayPiece p;
                if (!CutPiece(r, column, row, base, tileOrigin, &p))
                    continue;
                CTile* coverage = nullptr;
                CTile* fringe = nullptr;
                if (!FetchDabCell(&coverage, &fringe, q.level, column, row, q.variant, p.pieceX,
                                  p.pieceY, p.width, p.height, q.position, 0, antiAliased, 1))
                    return 0;
                const int ok =
                    antiAliased
                        ? AccumulateCoverage(p.width, p.height, coverage, mask, p.pieceX, p.pieceY,
                                             current->GetCoveragePlane(), p.tileX, p.tileY,
                                             q.concentration)
                        : AccumulateCoverageWords(p.width, p.height, coverage, mask, p.pieceX,
                                                  p.pieceY, current->GetCoveragePlane(), p.tileX,
                                                  p.tileY, q.concentration);
                if (!ok)
                    return 0;
                const CIntRect pieceRect(p.tileX, p.tileY, p.tileX + p.width, p.tileY + p.height);
                if (!RunStyleKernel(GetStyle(), *this, current, previous, pieceRect, q))
                    return 0;
            }
        }
        return 1;
    }
    return ReplayChannels(q, image, current, r, base, tileOrigin, affected);
}

int CBrushNib::RenderPiece(const CDabPiece& piece, int colorMode, int paintMode, int textured,
                           int inverted)
{
    // The live stroke's selection: the replay hands no transparency tile where the live stroke
    // would not use one (quick mask, the transparency channel itself).
    CDabPieceFacts facts{};
    facts.m_paintMode = paintMode;
    facts.m_colorMode = colorMode;
    facts.m_maskMode = MASK_MODE_NORMAL;
    facts.m_hasTransparency = piece.m_transparencyTile != nullptr;
    facts.m_isTransparencyChannel = 0;
    facts.m_hasRestore = piece.m_restoreTile != nullptr;
    facts.m_stampRectEmpty = piece.m_stampRect.IsEmpty();
    facts.m_hasMask = piece.m_maskTile != nullptr;
    facts.m_textured = textured;
    facts.m_inverted = inverted;
    if (const DabKernel kernel = SelectDabKernel(ChooseDabKernel(facts), colorMode))
        kernel(piece);
    return 1;
}

int CBrushNib::ReplayChannels(const CDabReplayRequest& q, CTiledImage* image,
                              CTileChannelSet* current, const CIntRect& r, CIntPoint base,
                              CIntPoint tileOrigin, const CIntRect& affected)
{
    const int antiAliased = IsAntiAliased();
    const bool quickMask = q.maskMode == MASK_MODE_QUICK;
    CTileChannelSet* const previous =
        q.paintMode == PAINT_ERASE_FROM_UNDO ? image->GetStateAt(q.tile, 1) : nullptr;
    int transparencyIndex = -2;
    if (q.paintMode == PAINT_BRUSH)
        current->FindSelectedCoverageChannel(&transparencyIndex);
    const bool colorSelected = current->AreColorChannelsSelected();
    CTile* mask = nullptr;
    if (!quickMask && !current->GetEffectiveMaskInRect(affected, &mask))
        return 0;
    const ColorMode mode = static_cast<ColorMode>(q.colorMode);
    const std::uint8_t grey = static_cast<std::uint8_t>(WordChannelsToGray(mode, q.color));
    const int ncolour = GetModeChannelCount(mode);
    const int firstChannel = quickMask ? DAB_MASK_CHANNEL : 0;
    const int lastChannel = quickMask ? DAB_MASK_CHANNEL : current->GetChannelCount() - 1;
    if (q.paintMode == PAINT_MASK_BRUSH && !q.maskSettings && GetMaskBrushKernel(mode))
        return 0;

    // Styled brushes reach this path only in quick mask or indexed images; they take the
    // texture there as live painting does.
    CTile* texture = g_zeroTile;
    CTexturePattern* const pattern =
        UsesTables() ? FindReplayPattern(q.object->GetTextureNames(), q.textureSelector) : nullptr;
    const int textured = pattern ? 1 : 0;
    const int inverted = IsInvertedTexture(q.textureSelector);

    for (int row = r.top >> 7; row <= (r.bottom - 1) >> 7; ++row)
    {
        for (int column = r.left >> 7; column <= (r.right - 1) >> 7; ++column)
        {
            CReplayPiece p;
            if (!CutPiece(r, column, row, base, tileOrigin, &p))
                continue;
            if (textured)
            {
                texture =
                    FillReplayPattern(pattern, q.textureSelector, q.level,
                                      CIntPoint(tileOrigin.x + p.tileX, tileOrigin.y + p.tileY),
                                      CIntPoint(p.width, p.height));
                if (!texture)
                    return 0;
            }
            CTile* coverage = nullptr;
            CTile* fringe = nullptr;
            if (!FetchDabCell(&coverage, &fringe, q.level, column, row, q.variant, p.pieceX,
                              p.pieceY, p.width, p.height, q.position, textured, antiAliased, 0))
                return 0;

            CDabPiece piece;
            piece.m_coverageTile = coverage;
            piece.m_fringeTile = fringe;
            piece.m_maskTile = mask;
            piece.m_textureTile = texture;
            piece.m_sourceTile = g_stampSourceTile;
            piece.m_dabX = p.pieceX;
            piece.m_dabY = p.pieceY;
            piece.m_tileX = p.tileX;
            piece.m_tileY = p.tileY;
            piece.m_width = p.width;
            piece.m_height = p.height;
            piece.m_stampRect = CIntRect(0, 0, p.width, p.height);
            piece.m_concentration = q.concentration;
            piece.m_fringeTable = m_fringeTable;
            piece.m_textureTable = m_textureTable;
            piece.m_shiftDown = q.shiftFlag;
            piece.m_maskSettings = q.maskSettings;

            const bool maskBrush = q.paintMode == PAINT_MASK_BRUSH;
            if (maskBrush)
            {
                // The kernels read every colour plane; one not made yet is made now.
                for (int c = 0; c < ncolour && c < 4; ++c)
                {
                    if (!current->EnsurePlane(c))
                        return 0;
                    piece.m_colorPlanes[c] = current->GetPlane(c);
                }
                if (!current->LockColorPlanes())
                    return 0;
            }
            int result = 1;
            for (int channel = firstChannel; channel <= lastChannel && result; ++channel)
            {
                if (!current->IsChannelSelected(channel))
                    continue;
                const bool isColor = channel >= 0 && channel < ncolour;
                const std::uint8_t other =
                    (channel == transparencyIndex && colorSelected) ? 255 : grey;
                piece.m_value = ResolveDabPaintValue(
                    channel, ncolour, colorSelected ? 1 : 0,
                    isColor ? static_cast<std::uint8_t>(q.color[channel] & 0xFF) : 0, other);
                const DabFamily family = q.paintMode == PAINT_STAMP             ? DAB_FAMILY_STAMP
                                         : q.paintMode == PAINT_ERASE_FROM_UNDO ? DAB_FAMILY_ERASE
                                                                                : DAB_FAMILY_BRUSH;
                piece.m_blackness = ResolveDabBlackness(family, channel, ncolour, q.blackness);

                if (q.paintMode == PAINT_STAMP)
                {
                    const CIntPoint source(q.stampOffset.x + base.x + column * TILE_SIZE + p.pieceX,
                                           q.stampOffset.y + base.y + row * TILE_SIZE + p.pieceY);
                    if (!CopyStampSource(image, channel, source, p.width, p.height,
                                         &piece.m_stampRect))
                    {
                        result = 0;
                        break;
                    }
                    if (piece.m_stampRect.IsEmpty())
                        continue;
                }
                if (channel >= 0 && !current->EnsurePlane(channel))
                {
                    result = 0;
                    break;
                }
                CTile* const plane = current->GetChannelOrMask(channel);
                if (!plane)
                {
                    result = 0;
                    break;
                }
                piece.m_channelTile = plane;
                piece.m_restoreTile = nullptr;
                if (q.paintMode == PAINT_ERASE_FROM_UNDO)
                {
                    if (!previous || previous->GetColorMode() != q.colorMode ||
                        (channel >= 0 && channel >= previous->GetChannelCount()))
                        continue;
                    if (channel >= 0 && !previous->EnsurePlane(channel))
                    {
                        result = 0;
                        break;
                    }
                    piece.m_restoreTile = previous->GetChannelOrMask(channel);
                    if (!piece.m_restoreTile)
                        continue;
                }
                piece.m_transparencyTile = nullptr;
                if (q.paintMode == PAINT_BRUSH && transparencyIndex >= 0 &&
                    channel != transparencyIndex)
                    piece.m_transparencyTile = current->GetPlane(transparencyIndex);

                CTileLocks locks;
                if (!locks.Add(plane) || !locks.Add(piece.m_coverageTile) ||
                    !locks.Add(piece.m_fringeTile) || !locks.Add(piece.m_maskTile) ||
                    !locks.Add(piece.m_textureTile) || !locks.Add(piece.m_transparencyTile) ||
                    !locks.Add(piece.m_restoreTile))
                {
                    result = 0;
                    break;
                }
                RenderPiece(piece, q.colorMode, q.paintMode, textured, inverted);
                plane->MarkDirty();
            }
            if (maskBrush)
                current->UnlockColorPlanes();
            if (!result)
                return 0;
        }
    }
    return 1;
}
