// The filters that move pixels (Ripple, Wave, Whirlpool) and those that map each pixel's colour
// on its own (Selective Color, Posterize, Solarize, Tint, Threshold, the channel tables of the
// Levels and Curves dialogs).
#pragma once

#include "kiln/kernels/noise_blur.h"

#include <cstdint>

class CTile;
class CTileJob;

struct CRippleData
{
    CDistortSourceCache m_cache;
    double m_frequency;
    CIntPoint m_center;
};

struct CWhirlpoolData
{
    CDistortSourceCache m_cache;
    CIntPoint m_center;
    double m_reach;
    double m_twist;
};

// Source points of a destination pixel.
CIntPoint RippleSourcePoint(CIntPoint p, int amplitude, double frequency, CIntPoint center);
CIntPoint WaveSourcePoint(CIntPoint p, int amplitude, double frequency, CIntPoint center);
// A reach of 0 (a level of one pixel) maps every pixel to itself.
CIntPoint WhirlpoolSourcePoint(CIntPoint p, double twist, double reach, CIntPoint center);
// 2 pi / wavelength, the wavelength held to at least 1.
double RippleFrequency(int wavelength);

// The 256-entry tables; levels held to 2..255.
void MakePosterizeTable(int levels, std::uint8_t* table);
void MakeSolarizeTable(std::uint8_t* table);
// Selective Color's table for one strength in percent.
void MakeSelectiveColorTable(int strength, std::uint8_t* table);

// count bytes each replaced by its table entry; vector false keeps to the plain code, which the
// tests compare the vector code with.
void MapBytesThroughTable(std::uint8_t* p, int count, const std::uint8_t* table,
                          bool vector = true);

// A plane mapped through a table: through the mask, or a solid plane's value alone.
int MapTileThroughTable(CTile* tile, CTile* mask, const std::uint8_t* table);

// Context forms.
int SelectiveColorTiles(CTile* const* tiles, int count, CTile* mask,
                        const CFilterTileContext& context);
int TintTiles(CTile* const* tiles, int count, CTile* mask, const CFilterTileContext& context);
int ThresholdTiles(CTile* const* tiles, int count, CTile* mask, const CFilterTileContext& context);
int ThresholdChannelTile(CTile* tile, CTile* mask, const CFilterTileContext& context);

// The table indexes and count of an Apply Channel Tables record: 32 int16 indexes, then the
// int16 count at byte 64, held to 0..32.
int ReadChannelTableRecord(const std::uint8_t* record, std::int16_t* indexes);

// Job forms.
int RipplePrepare(CTileJob* job, void** data);
int RippleMapPoint(CIntPoint point, CChannelCursors<CTile>* cursors, const int* indexes,
                   CTileJob* job, void* data);
int WavePrepare(CTileJob* job, void** data);
int WaveMapPoint(CIntPoint point, CChannelCursors<CTile>* cursors, const int* indexes,
                 CTileJob* job, void* data);
int WhirlpoolPrepare(CTileJob* job, void** data);
int WhirlpoolMapPoint(CIntPoint point, CChannelCursors<CTile>* cursors, const int* indexes,
                      CTileJob* job, void* data);
int SelectiveColorKernelChannel(CTile** tiles, CTile* mask, CTileJob* job);
int SelectiveColorKernelRgb(CTile** tiles, CTile* mask, CTileJob* job);
int SelectiveColorKernelCmyk(CTile** tiles, CTile* mask, CTileJob* job);
int PosterizeKernel(CTile* tile, CTile* mask, CTileJob* job, int channel);
int SolarizeKernel(CTile* tile, CTile* mask, CTileJob* job, int channel);
int TintKernelChannel(CTile** tiles, CTile* mask, CTileJob* job);
int TintKernelRgb(CTile** tiles, CTile* mask, CTileJob* job);
int TintKernelCmyk(CTile** tiles, CTile* mask, CTileJob* job);
int ThresholdKernelChannel(CTile** tiles, CTile* mask, CTileJob* job);
int ThresholdKernelRgb(CTile** tiles, CTile* mask, CTileJob* job);
int ThresholdKernelCmyk(CTile** tiles, CTile* mask, CTileJob* job);
int ApplyChannelTableKernel(CTile* tile, CTile* previous, CTile* mask, CTileJob* job, int k);
