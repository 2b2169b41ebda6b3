// The ink model builder: reshapes the CMY-to-RGB working set from the printing inks (seven
// overprint colours and three gray-balance gammas), and the ink set file that stores them.
#pragma once

#include "kiln/foundation/color_values.h"

#include <cstdint>

// The printing inks. The seven colours are RGB in channels 0..2 (0..255).
struct CInkSet
{
    CColor m_cyan;
    CColor m_magenta;
    CColor m_yellow;
    CColor m_cyanMagenta;
    CColor m_cyanYellow;
    CColor m_magentaYellow;
    CColor m_cyanMagentaYellow;
    double m_cyanGamma;
    double m_magentaGamma;
    double m_yellowGamma;
};

// out = a + (((b - a) * weight) >> 8) for channels 0..2, weight 0..256; channel 3 untouched.
void MixColors(const CColor& a, const CColor& b, const int& weight, CColor* out);
// Trilinear mix of the eight corners of the CMY cube by three weights 0..256.
void MixCubeCorners(const CColor& paper, const CColor& c, const CColor& m, const CColor& y,
                    const CColor& cm, const CColor& cy, const CColor& my, const CColor& cmy,
                    const int& wc, const int& wm, const int& wy, CColor* out);

// Overwrites the 27 grids of the CMY-to-RGB working set: the edit set resampled through the
// gray-balance curves, with its ink corners moved to the new overprint colours.
void BuildInkModelTables(const CInkSet& inks);
void BuildInkModelTables(const CColor& c, const CColor& m, const CColor& y, const CColor& cm,
                         const CColor& cy, const CColor& my, const CColor& cmy, double cyanGamma,
                         double magentaGamma, double yellowGamma);

// The ink set file (".ink" and "Default.inks"): 54 bytes, little-endian: the seven colours in
// the order C, M, Y, CM, CY, MY, CMY as red, green, blue 16-bit words (the low byte counts),
// then the thumb positions in pixels of the cyan, magenta and yellow gamma sliders.
constexpr int INK_FILE_BYTES = 54;
constexpr int INK_COUNT = 7;

struct CInkFileRecord
{
    std::uint8_t m_inks[INK_COUNT][3]; // C, M, Y, CM, CY, MY, CMY as red, green, blue
    std::int32_t m_gammaPositions[3];  // cyan, magenta, yellow
};

// All or nothing: a file that cannot be opened or holds fewer than 54 bytes returns 0 and
// leaves the record as it was; bytes after 54 are ignored.
int ReadInkSetFile(const char* path, CInkFileRecord* record);
// Writes through a temporary file beside the target; 1 on success.
int WriteInkSetFile(const char* path, const CInkFileRecord& record);
// ReadInkSetFile that reports a file it cannot read (message 1055 with the path).
int LoadInkSetFile(const char* path, CInkFileRecord* record);

// A gamma slider position stands for 0.5 / (1 - position / width) + 0.005, kept within
// 0.1..3.0; the position for a gamma is width - trunc(width * 0.5 / gamma).
double GammaFromSliderPosition(std::int32_t position, std::int32_t width);
std::int32_t SliderPositionFromGamma(double gamma, std::int32_t width);

// The record of an ink set at a slider width, and back.
void InkSetToRecord(const CInkSet& inks, std::int32_t sliderWidth, CInkFileRecord* record);
void RecordToInkSet(const CInkFileRecord& record, std::int32_t sliderWidth, CInkSet* inks);

// The press that kiln's shipped tables describe: coated stock, process inks, gammas 1.0.
CInkSet GetDefaultInkSet();
// Width in pixels that the shipped Default.inks assumes for its gamma sliders.
constexpr std::int32_t DEFAULT_GAMMA_SLIDER_WIDTH = 122;
// Fills the CMY-to-RGB edit and working sets from the default ink set: a multiplicative
// seed with white paper, reshaped by BuildInkModelTables; the edit set then equals the
// working set.
void BuildDefaultCmyToRgbTables();
