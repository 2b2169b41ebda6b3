// The kernels that paint colours from a record: the gradient map of the Colorize filter, the
// gradient fill of the gradient tool and Fill with a colour and an opacity.
#pragma once

#include "kiln/foundation/real_geometry.h"

#include <cstdint>

class CLookupTableStore;
class CTile;
class CTileJob;
struct CFilterTileContext;

constexpr int GRADIENT_RECORD_BYTES = 120;
constexpr int FILL_RECORD_BYTES = 10;

// The gradient record as stored in journals (little-endian, fixed offsets).
struct CGradientRecord
{
    std::int16_t m_tableIndexes[5];
    std::int32_t m_colorMode;
    std::int32_t m_shape;
    std::int32_t m_blendMode;
    std::int16_t m_opacity;
    CRealPoint m_start;
    CRealPoint m_end;

    // The table count the record names: the mode's channels plus the opacity table; 0 for a
    // mode without channels.
    int GetTableCount() const;
};

// Parses and writes the 120 bytes; Parse gives 0 for a null record.
int ParseGradientRecord(const std::uint8_t* bytes, CGradientRecord* record);
void WriteGradientRecord(const CGradientRecord& record, std::uint8_t* bytes);

struct CFillRecord
{
    std::uint16_t m_values[4];
    std::int16_t m_opacity;
};

int ParseFillRecord(const std::uint8_t* bytes, CFillRecord* record);
void WriteFillRecord(const CFillRecord& record, std::uint8_t* bytes);

// Context forms; tables are the record's n + 1 tables fetched from the store, count the
// planes of the tile (3 or 4 for the colour forms, 1 for the channel forms).
int GradientMapTiles(CTile* const* tiles, int count, CTile* mask, const CGradientRecord& record,
                     const std::uint8_t* const* tables);
int GradientFillTiles(CTile* const* tiles, int count, CTile* mask, const CGradientRecord& record,
                      const std::uint8_t* const* tables, int level, CIntPoint tilePosition);
int GradientFillChannelTile(CTile* tile, CTile* mask, const CGradientRecord& record,
                            const std::uint8_t* const* tables, int level, CIntPoint tilePosition);
int FillColorTiles(CTile* const* tiles, int count, CTile* mask, const CFillRecord& record);
int FillColorChannelTile(CTile* tile, CTile* mask, const CFillRecord& record, int colorMode);

// Job forms.
int GradientMapKernelChannel(CTile** tiles, CTile* mask, CTileJob* job);
int GradientMapKernelRgb(CTile** tiles, CTile* mask, CTileJob* job);
int GradientMapKernelCmyk(CTile** tiles, CTile* mask, CTileJob* job);
int FillColorKernelChannel(CTile** tiles, CTile* mask, CTileJob* job);
int FillColorKernelColor(CTile** tiles, CTile* mask, CTileJob* job);
int GradientFillKernelChannel(CTile** tiles, CTile* mask, CTileJob* job);
int GradientFillKernelColor(CTile** tiles, CTile* mask, CTileJob* job);
