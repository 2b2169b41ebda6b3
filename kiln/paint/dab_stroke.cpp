// The live stroke of the dab core: BeginDabStroke, StampSample, EndDabStroke and what they run
// per dab, piece and channel.
#include "kiln/color/color_modes.h"
#include "kiln/document/brush_table.h"
#include "kiln/document/compositing.h"
#include "kiln/document/composition.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/selection_shell.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/operations/stroke_records.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/brush_nib.h"
#include "kiln/paint/dab_cache.h"
#include "kiln/paint/dab_core.h"
#include "kiln/paint/dab_kernels.h"
#include "kiln/paint/mask_brush_settings.h"
#include "kiln/paint/paint_random.h"
#include "kiln/paint/stroke_sampler.h"
#include "kiln/paint/tablet.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tiled_image.h"
#include "kiln/ui/window_helpers.h"

#include <cmath>
#include <cstring>

namespace
{

CDabStrokeState& g = g_dabStroke;

// The texture selector of an untextured stroke.
constexpr std::int32_t NO_STROKE_TEXTURE = -1;

// The mask-brush record as the kernels read it, decoded once per stroke.
CMaskBrushSettings g_strokeMaskSettings;

// The target's journal.
class CObjectRecordSink final : public IStrokeRecordSink
{
public:
    int Append(int id, const void* data, int length) override
    {
        if (!g.m_target->RecordOperation(id, data, length))
            return -1;
        return g.m_target->GetHistoryStep();
    }
    int Rewrite(int step, const void* data, int length) override
    {
        return g.m_target->RewriteRecordData(step, data, length);
    }
    int RecordDab(const CLiveDabRecord& dab) override { return g.m_target->RecordStrokeDab(dab); }
};

CObjectRecordSink g_objectSink;
IStrokeRecordSink* g_testSink = nullptr;

IStrokeRecordSink* Sink()
{
    return g_testSink ? g_testSink : &g_objectSink;
}

int PressureOf(const CStrokeSample* sample)
{
    return ScalePressure(sample->m_pressure, g.m_minPressure, g.m_maxPressure, g.m_pressureRange);
}

int LockDabCaches(CBrushNib* nib, int level)
{
    CDabCache* coverage = nib->GetCoverageCache();
    CDabCache* fringe = nib->GetFringeProfileCache();
    if (!coverage || !fringe || !coverage->LockLevel(level))
        return 0;
    if (!fringe->LockLevel(level))
    {
        coverage->UnlockLevel(level);
        return 0;
    }
    return 1;
}

void UnlockDabCaches(CBrushNib* nib, int level)
{
    nib->GetCoverageCache()->UnlockLevel(level);
    nib->GetFringeProfileCache()->UnlockLevel(level);
}

bool InTileRange(CIntPoint tile)
{
    return tile.x >= g.m_tileRange.left && tile.x <= g.m_tileRange.right &&
           tile.y >= g.m_tileRange.top && tile.y <= g.m_tileRange.bottom;
}

// Calls piece(part) for every part of the dab at p that lies in the tile range and has pixels,
// dab-tile rows outer; stops at the first that fails.
template <typename Piece>
int WalkDab(CIntPoint p, Piece piece)
{
    for (int r = 0; r < g.m_dabTilesY; ++r)
        for (int c = 0; c < g.m_dabTilesX; ++c)
        {
            CDabPiecePart parts[4];
            const int n = CutDabTile(p, g.m_dabWidth, g.m_dabHeight, c, r, parts);
            for (int i = 0; i < n; ++i)
            {
                const CDabPiecePart& part = parts[i];
                if (part.m_width <= 0 || part.m_height <= 0 || !InTileRange(part.m_tile))
                    continue;
                g.m_dabTileCol = c;
                g.m_dabTileRow = r;
                g.m_dabX = part.m_dabOrigin.x;
                g.m_dabY = part.m_dabOrigin.y;
                g.m_tileX = part.m_tileOrigin.x;
                g.m_tileY = part.m_tileOrigin.y;
                g.m_pieceWidth = part.m_width;
                g.m_pieceHeight = part.m_height;
                if (!piece(part))
                    return 0;
            }
        }
    return 1;
}

double QuantiseDabPosition(double v)
{
    std::uint8_t bytes[3];
    EncodeDabPosition(v, bytes);
    return DecodeDabPosition(bytes);
}

CIntRect PieceRectInTile()
{
    return CIntRect(g.m_tileX, g.m_tileY, g.m_tileX + g.m_pieceWidth, g.m_tileY + g.m_pieceHeight);
}

// The plane's pixels of the piece added to the smudge sums of channel i; large sums fold into
// their mean so that they never overflow.
void SumPieceChannel(CTile* plane, int i)
{
    for (int y = 0; y < g.m_pieceHeight; ++y)
    {
        const std::uint8_t* row = plane->GetPixelPtr(g.m_tileX, g.m_tileY + y);
        std::uint32_t sum = 0;
        for (int x = 0; x < g.m_pieceWidth; ++x)
            sum += row[x];
        g.m_smudgeSum[i] += sum;
        g.m_smudgeCount[i] += static_cast<std::uint32_t>(g.m_pieceWidth);
        if (g.m_smudgeSum[i] > 16777215u)
        {
            g.m_smudgeSum[i] /= g.m_smudgeCount[i];
            g.m_smudgeCount[i] = 1;
        }
    }
}

void AverageUnderDab(CIntPoint p)
{
    for (int i = 0; i < 4; ++i)
    {
        g.m_smudgeSum[i] = 0;
        g.m_smudgeCount[i] = 0;
        g.m_smudgeAverage[i] = 0;
    }
    const int ok = WalkDab(
        p,
        [](const CDabPiecePart& part)
        {
            CTileChannelSet* state = g.m_targetLevel->GetState(part.m_tile.x, part.m_tile.y, 0);
            if (!state)
                return 0;
            const int n = std::min(state->GetChannelCount(), static_cast<int>(g.m_channelCount));
            for (int i = 0; i < n && i < 4; ++i)
            {
                CTile* plane = state->GetPlane(i);
                if (!state->EnsurePlane(i) || !(plane = state->GetPlane(i)) || !plane->Lock())
                    return 0;
                SumPieceChannel(plane, i);
                plane->Unlock();
            }
            return 1;
        });
    if (!ok)
        return;
    for (int i = 0; i < 4; ++i)
        g.m_smudgeAverage[i] = static_cast<std::uint16_t>(
            g.m_smudgeCount[i] ? (g.m_smudgeSum[i] / g.m_smudgeCount[i]) & 0xFF : 0);
}

// The dab's coverage tile of the piece, and its fringe profile where the kernels read one. A
// textured stroke always takes both cached tiles outside the style path, style brushes
// included: their textured kernels read the fringe profile too.
int FetchDabTiles(CRealPoint pos, int subpixel, int stylePath)
{
    const int styled =
        stylePath || (g.m_isStyle && g.m_paintMode == PAINT_BRUSH && !g.m_hasTexture);
    return g.m_nib->FetchDabCell(&g.m_coverageTile, &g.m_fringeTile, g.m_sizeScale, g.m_dabTileCol,
                                 g.m_dabTileRow, g.m_sizeVariant, g.m_dabX, g.m_dabY,
                                 g.m_pieceWidth, g.m_pieceHeight, pos,
                                 stylePath ? 0 : g.m_hasTexture, subpixel, styled);
}

// Anti-aliased style dabs take the sub-pixel placement every dab takes, so that the coverage
// laid down live is the one their replay lays down.
int AccumulateStyleCoverage(int col, int row, CRealPoint pos)
{
    if (!FetchDabTiles(pos, g.m_antiAlias, 1))
        return 0;
    CTileChannelSet* state = g.m_targetLevel->GetState(col, row, 0);
    if (!state || !state->EnsureCoveragePlane())
        return 1;
    CTile* plane = state->GetCoveragePlane();
    if (!LockTilePair(plane, g.m_coverageTile))
        return 0;
    const int ok = CBrushNib::AccumulateCoverage(g.m_pieceWidth, g.m_pieceHeight, g.m_coverageTile,
                                                 g.m_maskTile, g.m_dabX, g.m_dabY, plane, g.m_tileX,
                                                 g.m_tileY, g.m_concentration);
    plane->MarkDirty();
    UnlockTilePair(plane, g.m_coverageTile);
    return ok;
}

void RunDabKernel(int allColorSelected)
{
    CDabPieceFacts facts{};
    facts.m_paintMode = g.m_paintMode;
    facts.m_colorMode = g.m_colorMode;
    facts.m_maskMode = g.m_maskMode;
    facts.m_hasTransparency = g.m_transparencyTile != nullptr;
    facts.m_isTransparencyChannel = g.m_channel == g.m_transparencyIndex;
    facts.m_hasRestore = g.m_restoreTile != nullptr;
    facts.m_stampRectEmpty = g.m_stampRect.IsEmpty();
    facts.m_hasMask = g.m_maskTile != nullptr;
    facts.m_textured = g.m_hasTexture;
    facts.m_inverted = g.m_textureInverted;
    const CDabKernelChoice choice = ChooseDabKernel(facts);
    const DabKernel kernel = SelectDabKernel(choice, g.m_colorMode);
    if (!kernel)
        return;
    CDabPiece piece;
    piece.m_channelTile = g.m_channelTile;
    piece.m_coverageTile = g.m_coverageTile;
    piece.m_fringeTile = g.m_fringeTile;
    piece.m_maskTile = g.m_maskTile;
    piece.m_textureTile = g.m_textureTile;
    piece.m_transparencyTile = g.m_transparencyTile;
    piece.m_restoreTile = g.m_restoreTile;
    piece.m_sourceTile = g_stampSourceTile;
    for (int i = 0; i < 4; ++i)
        piece.m_colorPlanes[i] = g.m_colorPlanes[i];
    piece.m_dabX = g.m_dabX;
    piece.m_dabY = g.m_dabY;
    piece.m_tileX = g.m_tileX;
    piece.m_tileY = g.m_tileY;
    piece.m_width = g.m_pieceWidth;
    piece.m_height = g.m_pieceHeight;
    piece.m_stampRect = g.m_stampRect;
    const int ch = g.m_channel;
    const std::uint8_t carried =
        ch >= 0 && ch < 4 ? static_cast<std::uint8_t>(g.m_carriedColor[g.m_tip][ch] & 0xFF) : 0;
    piece.m_value =
        ResolveDabPaintValue(ch, g.m_channelCount, allColorSelected, carried, g.m_channelValue);
    piece.m_blackness = ResolveDabBlackness(choice.m_family, ch, g.m_channelCount, g.m_blackness);
    piece.m_concentration = g.m_concentration;
    piece.m_fringeTable = g.m_fringeTable;
    piece.m_textureTable = g.m_textureTable;
    piece.m_shiftDown = g.m_shiftDown;
    piece.m_maskSettings = &g_strokeMaskSettings;
    kernel(piece);
}

// The Stamp's source pixels of channel ch for the piece, into the stamp source tile; sets the
// part of the piece they cover.
int CopyStampSource(int col, int row, int ch)
{
    CObjectLayer* source = g.m_source;
    const int sourceState = source != g.m_target && !source->IsKilnMode() ? 0 : 1;
    const CIntPoint origin(128 * col + g.m_tileX + g.m_sourceAnchor.x - g.m_dabAnchor.x,
                           128 * row + g.m_tileY + g.m_sourceAnchor.y - g.m_dabAnchor.y);
    const CIntPoint size(g.m_pieceWidth, g.m_pieceHeight);
    if (source->IsKilnMode() &&
        !source->UpdateTilesUnderBlock(g.m_startStep, origin, size, g.m_level))
        return 0;
    return g.m_sourceLevel->ReadAreaIntoTile(g_stampSourceTile, ch, origin, size, &g.m_stampRect,
                                             sourceState);
}

int PaintPieceChannels(int col, int row, CRealPoint pos)
{
    if (!g.m_targetLevel->SavePreviousStateAt(col, row))
        return 0;
    if (g.m_hasTexture)
    {
        IDabStrokeShell* shell = g_dabStrokeShellService.Get();
        CTile* texture =
            shell ? shell->GetTexturePiece(g.m_texture, g.m_textureSelector,
                                           CIntPoint(128 * col + g.m_tileX, 128 * row + g.m_tileY),
                                           CIntPoint(g.m_pieceWidth, g.m_pieceHeight))
                  : nullptr;
        if (!texture)
            return 0;
        g.m_textureTile = texture;
    }
    CTileChannelSet* current = g.m_targetLevel->GetState(col, row, 0);
    if (!current)
        return 0;
    CTileChannelSet* previous = nullptr;
    if (g.m_paintMode == PAINT_ERASE_FROM_UNDO)
        previous = g.m_targetLevel->GetState(col, row, 1);
    int transparencyIndex = -1;
    g.m_transparencyTile = current->FindSelectedCoverageChannel(&transparencyIndex);
    g.m_transparencyIndex = g.m_transparencyTile ? transparencyIndex : -2;
    const int allColorSelected = current->AreColorChannelsSelected() ? 1 : 0;
    g.m_notAllColorSelected = !allColorSelected;

    g.m_maskTile = nullptr;
    if (g.m_maskMode == MASK_MODE_NORMAL)
    {
        if (!current->GetEffectiveMaskInRect(PieceRectInTile(), &g.m_maskTile))
            return 0;
        if (g.m_maskTile && !g.m_maskTile->Lock())
        {
            g.m_maskTile = nullptr;
            return 0;
        }
    }
    // The sub-pixel tile comes back unlocked; the cached cells are locked for the stroke.
    int ok = FetchDabTiles(pos, g.m_antiAlias, 0) && g.m_coverageTile->Lock();
    CTile* const coverage = ok ? g.m_coverageTile : nullptr;
    if (ok && g.m_fringeTile && !g.m_fringeTile->Lock())
        ok = 0;
    CTile* const fringe = ok ? g.m_fringeTile : nullptr;

    const int first = g.m_maskMode == MASK_MODE_QUICK ? DAB_MASK_CHANNEL : 0;
    const int last =
        g.m_maskMode == MASK_MODE_QUICK ? DAB_MASK_CHANNEL : current->GetChannelCount() - 1;
    for (int ch = first; ok && ch <= last; ++ch)
    {
        g.m_channel = ch;
        g.m_channelValue = ch == g.m_transparencyIndex && allColorSelected
                               ? 255
                               : static_cast<std::uint8_t>(g.m_greyValue);
        if (ch >= 0 && !current->IsChannelSelected(ch))
            continue;
        if (g.m_paintMode == PAINT_STAMP && !CopyStampSource(col, row, ch))
        {
            ok = 0;
            break;
        }
        if (ch >= 0 && !current->EnsurePlane(ch))
        {
            ok = 0;
            break;
        }
        g.m_channelTile = current->GetPlane(ch);
        if (!g.m_channelTile || !LockTilePair(g.m_channelTile, g.m_textureTile))
            continue;
        // Locks in order; on a failure the kernel is skipped and the locks taken are undone.
        int locked = 1;
        CTile* transparency = g.m_transparencyTile;
        if (transparency && !transparency->Lock())
        {
            transparency = nullptr;
            locked = 0;
        }
        g.m_restoreTile = nullptr;
        if (locked && previous && previous->GetColorMode() == current->GetColorMode() &&
            ch < previous->GetChannelCount())
        {
            // A plane the previous state never made holds what a new plane holds.
            CTile* restore = ch < 0 || previous->EnsurePlane(ch) ? previous->GetPlane(ch) : nullptr;
            if (restore && restore->Lock())
                g.m_restoreTile = restore;
            else if (ch >= 0)
                locked = 0;
        }
        int planeCount = 0;
        for (int i = 0; i < 4; ++i)
            g.m_colorPlanes[i] = nullptr;
        if (locked && g.m_paintMode == PAINT_MASK_BRUSH)
        {
            planeCount = std::min(current->GetColorPlanes(g.m_colorPlanes), 4);
            for (int i = 0; i < planeCount; ++i)
                if (!g.m_colorPlanes[i] &&
                    (!current->EnsurePlane(i) || !(g.m_colorPlanes[i] = current->GetPlane(i))))
                {
                    planeCount = i;
                    locked = 0;
                    break;
                }
            if (locked && !LockTiles(g.m_colorPlanes, planeCount))
            {
                planeCount = 0;
                locked = 0;
            }
        }
        if (locked)
            RunDabKernel(allColorSelected);
        else
            ok = 0;
        if (planeCount > 0)
            UnlockTiles(g.m_colorPlanes, planeCount);
        if (g.m_restoreTile)
            g.m_restoreTile->Unlock();
        if (transparency)
            transparency->Unlock();
        g.m_channelTile->MarkDirty();
        UnlockTilePair(g.m_channelTile, g.m_textureTile);
    }
    if (fringe)
        fringe->Unlock();
    if (coverage)
        coverage->Unlock();
    if (g.m_maskTile)
        g.m_maskTile->Unlock();
    g.m_maskTile = nullptr;
    return ok;
}

int PaintDabPiece(CIntPoint tile, CRealPoint pos)
{
    const int col = tile.x;
    const int row = tile.y;
    if (!g.m_targetLevel->SavePreviousStateAt(col, row))
        return 0;
    if (g.m_isStyle && g.m_paintMode == PAINT_BRUSH && g.m_maskMode == MASK_MODE_NORMAL &&
        g.m_colorMode != COLOR_MODE_INDEXED)
    {
        CTileChannelSet* current = g.m_targetLevel->GetState(col, row, 0);
        g.m_maskTile = nullptr;
        if (!current || !current->GetEffectiveMaskInRect(PieceRectInTile(), &g.m_maskTile))
            return 0;
        if (g.m_maskTile && !g.m_maskTile->Lock())
        {
            g.m_maskTile = nullptr;
            return 0;
        }
        const int ok = AccumulateStyleCoverage(col, row, pos);
        if (g.m_maskTile)
            g.m_maskTile->Unlock();
        g.m_maskTile = nullptr;
        return ok;
    }
    return PaintPieceChannels(col, row, pos);
}

void EncodeBounds(std::uint8_t* out, const CRealRect& bounds, int count)
{
    CStrokeBoundsRecord record;
    record.bounds = StrokeBoundsAtLevel0(bounds, g.m_sizeScale);
    record.count = count;
    EncodeStrokeBoundsRecord(record, out);
}

CIntPoint StampOffset()
{
    if (g.m_paintMode != PAINT_STAMP)
        return CIntPoint(0, 0);
    return CIntPoint((g.m_sourceAnchor.x - g.m_dabAnchor.x) << g.m_sizeScale,
                     (g.m_sourceAnchor.y - g.m_dabAnchor.y) << g.m_sizeScale);
}

int StampDab(CBrushNib* nib, int k)
{
    g.m_tip = k;
    const CStrokeSample* sample = g.m_sample;
    CRealPoint pos(sample->m_point.x + g.m_tipOffset[k].x + g.m_scatter.x,
                   sample->m_point.y + g.m_tipOffset[k].y + g.m_scatter.y);
    // A recorded dab is painted where its record puts it (1/256 pixel), so that its replay
    // lands on the same pixels.
    if (g.m_recording)
        pos = CRealPoint(QuantiseDabPosition(pos.x), QuantiseDabPosition(pos.y));
    const CIntPoint p(static_cast<int>(std::floor(pos.x)), static_cast<int>(std::floor(pos.y)));
    const CIntRect dabRect = CIntRect::Add(g.m_dabRect, p);
    g.m_sampleBounds = k == 0 ? dabRect : CIntRect::Union(g.m_sampleBounds, dabRect);
    if (g.m_bleed != 0)
        AverageUnderDab(p);
    const CRealRect dabReal = CRealRect::Offset(g.m_dabRealRect, pos);
    g.m_strokeBounds = CRealRect::Union(g.m_strokeBounds, dabReal);

    int ok = 1;
    if (g.m_recording)
    {
        if (g.m_groupDabs == STROKE_GROUP_DABS)
        {
            std::uint8_t bytes[STROKE_BOUNDS_RECORD_BYTES];
            EncodeBounds(bytes, g.m_groupBounds, STROKE_GROUP_DABS);
            if (!Sink()->Rewrite(g.m_boundsStep, bytes, sizeof bytes))
                ok = 0;
            else
            {
                g.m_strokeRecords += 1;
                std::memset(bytes, 0, sizeof bytes);
                const int step = Sink()->Append(OP_STROKE_BOUNDS, bytes, sizeof bytes);
                if (step < 0)
                    ok = 0;
                g.m_boundsStep = step;
                g.m_groupBounds = dabReal;
                g.m_groupDabs = 0;
            }
        }
        else
            g.m_groupBounds = CRealRect::Union(g.m_groupBounds, dabReal);
        g.m_strokeRecords += 1;
        g.m_groupDabs += 1;
    }

    const int pressure = PressureOf(sample);
    g.m_scatter =
        nib->DynamicScatter(pressure, sample->m_speed, sample->m_horizontal, sample->m_vertical,
                            g.m_maxPressure, g.m_scatterRange, sample->m_pressure);
    g.m_sizeVariant =
        nib->DynamicSizeVariant(pressure, sample->m_speed, sample->m_horizontal, sample->m_vertical,
                                g.m_maxPressure, sample->m_pressure);
    g.m_concentration =
        nib->DynamicConcentration(pressure, sample->m_speed, sample->m_horizontal,
                                  sample->m_vertical, g.m_maxPressure, sample->m_pressure);
    g.m_blackness = nib->DynamicBlackness(pressure, sample->m_speed, sample->m_horizontal,
                                          sample->m_vertical, g.m_maxPressure, sample->m_pressure);
    if (g.m_tipCount == 1)
        nib->DynamicColor(g.m_tipColor[k], g.m_baseColor, g.m_colorMode, pressure, sample->m_speed,
                          sample->m_horizontal, sample->m_vertical, g.m_maxPressure,
                          sample->m_pressure);

    if (g.m_bleed == 0 || g.m_colorMode == COLOR_MODE_INDEXED)
        std::memcpy(g.m_carriedColor[k], g.m_tipColor[k], sizeof g.m_carriedColor[k]);
    else
        MixCarriedColor(g.m_carriedColor[k], g.m_tipColor[k], g.m_smudgeAverage, g.m_bleed,
                        g.m_bleedBaseWeight, g.m_colorMode, g.m_channelCount);

    if (g.m_recording)
    {
        CLiveDabRecord dab;
        dab.position = pos;
        for (int ch = 0; ch < 4; ++ch)
            dab.color[ch] = g.m_carriedColor[k][ch];
        dab.variant = static_cast<std::uint8_t>(g.m_sizeVariant);
        dab.concentration = g.m_concentration;
        dab.blackness = g.m_blackness;
        dab.flags = static_cast<std::uint8_t>((g.m_variationFlags & ~DAB_SHIFT_HELD) |
                                              (g.m_shiftDown ? DAB_SHIFT_HELD : 0));
        if (!Sink()->RecordDab(dab))
            ok = 0;
    }
    if (!ok)
        return 0;

    g.m_textureTile = g_zeroTile;
    return WalkDab(p, [&](const CDabPiecePart& part) { return PaintDabPiece(part.m_tile, pos); });
}

} // namespace

void SetStrokeRecordSink(IStrokeRecordSink* sink)
{
    g_testSink = sink;
}

int CBrushNib::BeginDabStroke(CObjectBrushTable* brushes, CObjectLayer* target,
                              CObjectLayer* source, int level, const CColor* color, int colorMode,
                              std::uint16_t greyValue, const CStrokeSample* first,
                              const CIntRect* tileRange, int paintMode, int maskMode, int aligned)
{
    int ok = 1;
    g.m_nib = this;
    g.m_cachesLocked = 0;
    // 1-3: identity, anchors and modes.
    g.m_greyValue = greyValue;
    g.m_startStep = target->GetHistoryStep();
    g.m_level = level;
    g.m_source = source ? source : target;
    const int s = GetSizeScale();
    const CIntPoint footprint = GetFootprint(s);
    if (paintMode == PAINT_STAMP)
    {
        g.m_sourceAnchor = g.m_source->GetAnchorAAtLevel(level);
        if (aligned && target->HasAnchorB())
            g.m_dabAnchor = target->GetAnchorBAtLevel(level);
        else
        {
            g.m_dabAnchor = CIntPoint(static_cast<int>(first->m_point.x) + footprint.x / 2,
                                      static_cast<int>(first->m_point.y) + footprint.y / 2);
            target->SetAnchorB(g.m_dabAnchor, level);
        }
    }
    g.m_recording = target->IsKilnMode() ? 1 : 0;
    g.m_paintMode = paintMode;
    g.m_maskMode = maskMode;
    g.m_sizeScale = s;
    g.m_baseColor = *color;
    g.m_colorMode = colorMode;
    // 4-5: smudge weights, texture bytes, levels.
    g.m_bleed = BleedByte(GetParam(13));
    g.m_bleedBaseWeight = BleedBaseWeight(GetParam(13));
    const int fringeByte = PercentByte(GetParam(11));
    const int textureByte = PercentByte(GetParam(12));
    g.m_scatterRange = 10 * GetDescriptor()->GetSizeAtLevel(s);
    g.m_channelCount = GetModeChannelCount(colorMode);
    if (level < 0 || level >= target->GetLevelCount() || level >= g.m_source->GetLevelCount())
        return 0;
    g.m_targetLevel = target->GetLevel(level);
    g.m_sourceLevel = g.m_source->GetLevel(level);
    // 6-8: tips and dab shape.
    g.m_isStyle = IsStyleBrush() ? 1 : 0;
    g.m_tipCount = ClampTipCount(GetParam(15), g.m_isStyle);
    g.m_antiAlias = GetParam(1);
    const int extra = g.m_antiAlias ? 1 : 0;
    g.m_dabWidth = footprint.x + extra;
    g.m_dabHeight = footprint.y + extra;
    g.m_dabTilesX = (g.m_dabWidth + 127) >> 7;
    g.m_dabTilesY = (g.m_dabHeight + 127) >> 7;
    g.m_dabRect = CIntRect(0, 0, g.m_dabWidth, g.m_dabHeight);
    if (g.m_tipCount == 1)
        g.m_tipOffset[0] = CRealPoint(0.0, 0.0);
    else
    {
        const int spread = GetParam(16) * GetDescriptor()->GetSizeAtLevel(s) / 10;
        for (int k = 0; k < g.m_tipCount; ++k)
        {
            if (spread == 0)
            {
                g.m_tipOffset[k] = CRealPoint(0.0, 0.0);
                continue;
            }
            const int r1 = NextPaintRandom();
            const int r2 = NextPaintRandom();
            g.m_tipOffset[k] =
                CRealPoint((r1 % spread) - spread / 2.0, (r2 % spread) - spread / 2.0);
        }
    }
    g.m_scatter = CRealPoint(0.0, 0.0);
    // 9: texture.
    g.m_hasTexture = 0;
    g.m_textureSelector = NO_STROKE_TEXTURE;
    g.m_textureInverted = 0;
    g.m_texture = nullptr;
    IDabStrokeShell* shell = g_dabStrokeShellService.Get();
    if ((fringeByte != 0 || textureByte != 0) && shell)
    {
        std::int32_t selector = NO_STROKE_TEXTURE;
        int inverted = 0;
        CTexturePattern* texture =
            shell->FindStrokeTexture(target->GetTextureNames(), level, &selector, &inverted);
        if (texture && selector != NO_STROKE_TEXTURE)
        {
            g.m_hasTexture = 1;
            g.m_texture = texture;
            g.m_textureInverted = inverted ? 1 : 0;
            g.m_textureSelector = selector;
        }
    }
    // 10: the live stroke's own copies of the tables; replay never writes them.
    if (GetFringeTable() && GetTextureTable())
    {
        std::memcpy(g.m_fringeTable, GetFringeTable(), sizeof g.m_fringeTable);
        std::memcpy(g.m_textureTable, GetTextureTable(), sizeof g.m_textureTable);
    }
    else
    {
        std::memset(g.m_fringeTable, 0, sizeof g.m_fringeTable);
        std::memset(g.m_textureTable, 255, sizeof g.m_textureTable);
    }
    g.m_minPressure = shell ? shell->GetMinTabletPressure() : 0;
    g.m_maxPressure = GetTabletMaxPressure();
    g.m_pressureRange = g.m_maxPressure - g.m_minPressure;
    // 11: the caches stay locked for the stroke.
    if (!LockDabCaches(this, s))
        ok = 0;
    else
    {
        g.m_cachesLocked = 1;
        g.m_target = target;
        g.m_dabRealRect = CRealRect(0.0, 0.0, footprint.x, footprint.y);
        const CRealPoint at = g.m_recording ? CRealPoint(QuantiseDabPosition(first->m_point.x),
                                                         QuantiseDabPosition(first->m_point.y))
                                            : first->m_point;
        g.m_strokeBounds = CRealRect::Offset(g.m_dabRealRect, at);
        g.m_groupBounds = g.m_strokeBounds;
    }
    // 12: the brush of the recorded dabs.
    g.m_brushIndex = 0;
    if (ok && g.m_recording)
    {
        int index = brushes ? brushes->Find(GetDescriptor()) : -1;
        if (index < 0 && brushes)
            index = brushes->Add(GetDescriptor());
        if (index < 0)
            ok = 0;
        g.m_brushIndex = index;
    }
    // 13: the tiles that may be painted.
    const CIntPoint grid = g.m_targetLevel->GetTileGridSize();
    g.m_tileRange =
        CIntRect(std::max(0, tileRange->left), std::max(0, tileRange->top),
                 std::min(grid.x - 1, tileRange->right), std::min(grid.y - 1, tileRange->bottom));
    // 14-16: the opening records, zero until the stroke ends.
    std::memset(g.m_maskSettings, 0, sizeof g.m_maskSettings);
    if (ok && paintMode == PAINT_MASK_BRUSH)
    {
        if (ISelectionShell* selection = g_selectionShellService.Get())
            selection->GetMaskSettings(colorMode, g.m_maskSettings);
        if (g.m_recording &&
            Sink()->Append(OP_SET_TEXTURE, g.m_maskSettings, MASK_SETTINGS_BYTES) < 0)
            ok = 0;
    }
    g_strokeMaskSettings = CMaskBrushSettings::Read(g.m_maskSettings);
    if (ok && g.m_recording && paintMode == PAINT_STAMP)
    {
        const std::uint8_t zeros[STROKE_EXTENT_RECORD_BYTES] = {};
        g.m_extentStep = Sink()->Append(OP_STROKE_EXTENT, zeros, sizeof zeros);
        if (g.m_extentStep < 0)
            ok = 0;
    }
    if (ok && g.m_recording)
    {
        const std::uint8_t params[STROKE_PARAMS_RECORD_BYTES] = {};
        const std::uint8_t bounds[STROKE_BOUNDS_RECORD_BYTES] = {};
        g.m_paramsStep = Sink()->Append(OP_STROKE_PARAMS, params, sizeof params);
        g.m_boundsStep =
            g.m_paramsStep < 0 ? -1 : Sink()->Append(OP_STROKE_BOUNDS, bounds, sizeof bounds);
        if (g.m_boundsStep < 0)
            ok = 0;
        g.m_groupDabs = 0;
        g.m_strokeRecords = 1;
    }
    // 17-18: the first sample's tip colours, mixed with what lies under each tip.
    g.m_sample = first;
    if (ok)
    {
        const int pressure = PressureOf(first);
        for (int k = 0; k < g.m_tipCount; ++k)
        {
            AverageUnderDab(
                CIntPoint(static_cast<int>(std::floor(first->m_point.x + g.m_tipOffset[k].x)),
                          static_cast<int>(std::floor(first->m_point.y + g.m_tipOffset[k].y))));
            DynamicColor(g.m_tipColor[k], g.m_baseColor, colorMode, pressure, first->m_speed,
                         first->m_horizontal, first->m_vertical, g.m_maxPressure,
                         first->m_pressure);
            for (int ch = 0; ch < 4; ++ch)
                g.m_carriedColor[k][ch] =
                    ch < g.m_channelCount
                        ? static_cast<std::uint16_t>(g.m_tipColor[k][ch] * (255 - g.m_bleed) / 255 +
                                                     g.m_smudgeAverage[ch] * g.m_bleed / 255)
                        : g.m_tipColor[k][ch];
        }
    }
    // 19.
    g.m_variationFlags = GetVariationFlags();
    // A stroke that does not start does not end either: nothing else would unlock the caches.
    if (!ok && g.m_cachesLocked)
    {
        UnlockDabCaches(this, s);
        g.m_cachesLocked = 0;
    }
    return ok;
}

int CBrushNib::StampSample(const CStrokeSample* sample, int* sizeVariant)
{
    g.m_sample = sample;
    g.m_shiftDown = IsShiftDown() ? 1 : 0;
    int ok = 1;
    for (int k = 0; ok && k < g.m_tipCount; ++k)
        ok = StampDab(this, k);
    if (sizeVariant)
        *sizeVariant = g.m_sizeVariant;
    return ok;
}

void CBrushNib::GetSampleBounds(CIntRect* bounds) const
{
    *bounds = g.m_sampleBounds;
}

int CBrushNib::EndDabStroke(CComposition* composition, const CIntRect* refresh)
{
    CObjectLayer* target = g.m_target;
    const int s = g.m_sizeScale;
    if (g.m_cachesLocked)
    {
        UnlockDabCaches(this, s);
        g.m_cachesLocked = 0;
    }
    if (composition)
    {
        const CIntRect local = StrokeBoundsAtLevel0(g.m_strokeBounds, s);
        composition->UpdateCompositeRect(target->RectLocalToDocument(local, 0), 1);
        CObjectLayer* composite = composition->GetCompositeImage();
        if (composite && refresh && s < composite->GetLevelCount())
            CLevelCompositor(composite->GetLevel(s)).MarkTilesInRect(*refresh);
    }
    // The live-painted tiles of the level have applied the stroke's records; the other levels
    // get them by replay.
    const int stamp = target->GetHistoryStep() + 1;
    for (int row = g.m_tileRange.top; row <= g.m_tileRange.bottom; ++row)
        for (int col = g.m_tileRange.left; col <= g.m_tileRange.right; ++col)
        {
            g.m_targetLevel->SetTileStampAt(col, row, stamp);
            g.m_targetLevel->ClearCoveragePlane(col, row);
        }
    if (!g.m_recording)
        return 1;
    const CIntRect bounds = StrokeBoundsAtLevel0(g.m_strokeBounds, s);
    int ok = 1;
    if (g.m_paintMode == PAINT_STAMP)
    {
        CStrokeExtentRecord extent;
        extent.bounds = bounds;
        extent.offset = StampOffset();
        std::uint8_t bytes[STROKE_EXTENT_RECORD_BYTES];
        EncodeStrokeExtentRecord(extent, bytes);
        ok = Sink()->Rewrite(g.m_extentStep, bytes, sizeof bytes) &&
             Sink()->Append(OP_STROKE_EXTENT, bytes, sizeof bytes) >= 0;
    }
    if (ok)
    {
        std::uint8_t bytes[STROKE_BOUNDS_RECORD_BYTES];
        EncodeBounds(bytes, g.m_groupBounds, g.m_groupDabs);
        ok = Sink()->Rewrite(g.m_boundsStep, bytes, sizeof bytes);
    }
    if (ok)
    {
        CStrokeParamsRecord params;
        params.bounds = bounds;
        params.count = g.m_strokeRecords;
        params.textureSelector = g.m_textureSelector;
        params.stampOffset = StampOffset();
        params.brushIndex = static_cast<std::int16_t>(g.m_brushIndex);
        params.paintMode = g.m_paintMode;
        for (int ch = 0; ch < 4; ++ch)
            params.color[ch] = g.m_baseColor.m_values[ch];
        params.maskMode = g.m_maskMode;
        params.variationFlags = g.m_variationFlags;
        std::uint8_t bytes[STROKE_PARAMS_RECORD_BYTES];
        EncodeStrokeParamsRecord(params, bytes);
        ok = Sink()->Rewrite(g.m_paramsStep, bytes, sizeof bytes);
    }
    if (ok)
        ok = Sink()->Append(OP_NONE, nullptr, 0) >= 0;
    return ok;
}
