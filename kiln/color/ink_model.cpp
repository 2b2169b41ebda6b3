#include "kiln/color/ink_model.h"

#include "kiln/color/color_files.h"
#include "kiln/color/separation_tables.h"

#include <algorithm>
#include <cmath>

namespace
{

using u16 = std::uint16_t;

// Gray-balance curve of one ink: 257 entries, entry 256 repeating entry 255 so that grid index
// 8 (input 256) can be looked up.
void BuildGrayBalanceCurve(double gamma, std::uint8_t* curve)
{
    for (int i = 0; i < 256; ++i)
    {
        double p = 255.0 * std::pow(i / 255.0, 1.0 / gamma);
        if (p > 255.0)
            curve[i] = 255;
        else if (p > 0.0)
            curve[i] = static_cast<std::uint8_t>(p);
        else
            curve[i] = 0; // also a gamma that gives no number
    }
    curve[256] = curve[255];
}

// The RGB colour of the CMYK-to-RGB edit set at a grid point (row magenta i, column cyan j,
// slice yellow s).
CColor EditCorner(int i, int j, int s)
{
    const CGridSet& edit = g_separationTables.m_cmyToRgbEdit;
    return CColor(static_cast<int>(edit.m_grids[0][s][i][j]),
                  static_cast<int>(edit.m_grids[1][s][i][j]),
                  static_cast<int>(edit.m_grids[2][s][i][j]), 0);
}

std::uint8_t LowByte(const CColor& color, int channel)
{
    return static_cast<std::uint8_t>(color.GetChannel(channel) & 255);
}

CColor* InkAt(CInkSet* inks, int index)
{
    CColor* order[INK_COUNT] = {&inks->m_cyan,
                                &inks->m_magenta,
                                &inks->m_yellow,
                                &inks->m_cyanMagenta,
                                &inks->m_cyanYellow,
                                &inks->m_magentaYellow,
                                &inks->m_cyanMagentaYellow};
    return order[index];
}

} // namespace

void MixColors(const CColor& a, const CColor& b, const int& weight, CColor* out)
{
    for (int channel = 0; channel < 3; ++channel)
    {
        int from = a.GetChannel(channel);
        int to = b.GetChannel(channel);
        out->SetChannel(channel, static_cast<u16>(from + (((to - from) * weight) >> 8)));
    }
}

void MixCubeCorners(const CColor& paper, const CColor& c, const CColor& m, const CColor& y,
                    const CColor& cm, const CColor& cy, const CColor& my, const CColor& cmy,
                    const int& wc, const int& wm, const int& wy, CColor* out)
{
    CColor t1, t2, t3, t4, t5, t6;
    MixColors(paper, c, wc, &t1);
    MixColors(m, cm, wc, &t2);
    MixColors(t1, t2, wm, &t3);
    MixColors(y, cy, wc, &t4);
    MixColors(my, cmy, wc, &t5);
    MixColors(t4, t5, wm, &t6);
    MixColors(t3, t6, wy, out);
}

void BuildInkModelTables(const CInkSet& inks)
{
    std::uint8_t curveC[257], curveM[257], curveY[257];
    BuildGrayBalanceCurve(inks.m_cyanGamma, curveC);
    BuildGrayBalanceCurve(inks.m_magentaGamma, curveM);
    BuildGrayBalanceCurve(inks.m_yellowGamma, curveY);

    const CColor paper;
    const CColor cornerC = EditCorner(0, 8, 0), cornerM = EditCorner(8, 0, 0);
    const CColor cornerY = EditCorner(0, 0, 8), cornerCM = EditCorner(8, 8, 0);
    const CColor cornerCY = EditCorner(0, 8, 8), cornerMY = EditCorner(8, 0, 8);
    const CColor cornerCMY = EditCorner(8, 8, 8);

    // All three models are computed before the working set is written: the edit set is read
    // only, but the working set may be what a caller compares against.
    int results[GRID_OUTPUTS][GRID_POINTS][GRID_POINTS][GRID_POINTS];
    for (int i = 0; i < GRID_POINTS; ++i)
        for (int j = 0; j < GRID_POINTS; ++j)
            for (int s = 0; s < GRID_POINTS; ++s)
            {
                u16 e[3];
                LookupCmyToRgbEdit(curveC[32 * j], curveM[32 * i], curveY[32 * s], 0, &e[0], &e[1],
                                   &e[2]);
                int wc = 32 * j, wm = 32 * i, wy = 32 * s;
                CColor n, o;
                MixCubeCorners(paper, inks.m_cyan, inks.m_magenta, inks.m_yellow,
                               inks.m_cyanMagenta, inks.m_cyanYellow, inks.m_magentaYellow,
                               inks.m_cyanMagentaYellow, wc, wm, wy, &n);
                MixCubeCorners(paper, cornerC, cornerM, cornerY, cornerCM, cornerCY, cornerMY,
                               cornerCMY, wc, wm, wy, &o);
                for (int out = 0; out < GRID_OUTPUTS; ++out)
                    results[out][s][i][j] = int(n.GetChannel(out)) + e[out] - o.GetChannel(out);
            }
    for (int out = 0; out < GRID_OUTPUTS; ++out)
        for (int s = 0; s < GRID_POINTS; ++s)
            for (int i = 0; i < GRID_POINTS; ++i)
                for (int j = 0; j < GRID_POINTS; ++j)
                    g_separationTables.m_cmyToRgb.m_grids[out][s][i][j] =
                        static_cast<std::uint8_t>(std::clamp(results[out][s][i][j], 0, 255));
}

void BuildInkModelTables(const CColor& c, const CColor& m, const CColor& y, const CColor& cm,
                         const CColor& cy, const CColor& my, const CColor& cmy, double cyanGamma,
                         double magentaGamma, double yellowGamma)
{
    CInkSet inks{c, m, y, cm, cy, my, cmy, cyanGamma, magentaGamma, yellowGamma};
    BuildInkModelTables(inks);
}

int ReadInkSetFile(const char* path, CInkFileRecord* record)
{
    std::uint8_t bytes[INK_FILE_BYTES];
    if (!record || !ReadFileHead(path, bytes, INK_FILE_BYTES))
        return 0;
    for (int ink = 0; ink < INK_COUNT; ++ink)
        for (int k = 0; k < 3; ++k)
            record->m_inks[ink][k] = bytes[6 * ink + 2 * k];
    for (int g = 0; g < 3; ++g)
    {
        const std::uint8_t* p = bytes + 42 + 4 * g;
        record->m_gammaPositions[g] =
            static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                      std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
    }
    return 1;
}

int WriteInkSetFile(const char* path, const CInkFileRecord& record)
{
    std::uint8_t bytes[INK_FILE_BYTES] = {};
    for (int ink = 0; ink < INK_COUNT; ++ink)
        for (int k = 0; k < 3; ++k)
            bytes[6 * ink + 2 * k] = record.m_inks[ink][k];
    for (int g = 0; g < 3; ++g)
    {
        std::uint32_t v = static_cast<std::uint32_t>(record.m_gammaPositions[g]);
        for (int b = 0; b < 4; ++b)
            bytes[42 + 4 * g + b] = static_cast<std::uint8_t>(v >> (8 * b));
    }
    return ReplaceFileContents(path, bytes, INK_FILE_BYTES);
}

double GammaFromSliderPosition(std::int32_t position, std::int32_t width)
{
    if (width <= 0)
        return 1.0;
    double rest = 1.0 - double(position) / double(width);
    if (rest <= 0.0)
        return 3.0;
    return std::clamp(0.5 / rest + 0.005, 0.1, 3.0);
}

std::int32_t SliderPositionFromGamma(double gamma, std::int32_t width)
{
    if (width <= 0)
        return 0;
    double span = width;
    double d;
    if (gamma == 0.0 || std::isnan(gamma))
        d = span;
    else
        d = std::clamp(span * 0.5 / gamma, -1.0, span); // beyond the ends the thumb stops
    std::int32_t position = width - static_cast<std::int32_t>(d);
    return std::clamp(position, 0, width);
}

void InkSetToRecord(const CInkSet& inks, std::int32_t sliderWidth, CInkFileRecord* record)
{
    CInkSet copy = inks;
    for (int ink = 0; ink < INK_COUNT; ++ink)
        for (int k = 0; k < 3; ++k)
            record->m_inks[ink][k] = LowByte(*InkAt(&copy, ink), k);
    record->m_gammaPositions[0] = SliderPositionFromGamma(inks.m_cyanGamma, sliderWidth);
    record->m_gammaPositions[1] = SliderPositionFromGamma(inks.m_magentaGamma, sliderWidth);
    record->m_gammaPositions[2] = SliderPositionFromGamma(inks.m_yellowGamma, sliderWidth);
}

void RecordToInkSet(const CInkFileRecord& record, std::int32_t sliderWidth, CInkSet* inks)
{
    for (int ink = 0; ink < INK_COUNT; ++ink)
        *InkAt(inks, ink) =
            CColor(static_cast<int>(record.m_inks[ink][0]), static_cast<int>(record.m_inks[ink][1]),
                   static_cast<int>(record.m_inks[ink][2]), 0);
    inks->m_cyanGamma = GammaFromSliderPosition(record.m_gammaPositions[0], sliderWidth);
    inks->m_magentaGamma = GammaFromSliderPosition(record.m_gammaPositions[1], sliderWidth);
    inks->m_yellowGamma = GammaFromSliderPosition(record.m_gammaPositions[2], sliderWidth);
}

CInkSet GetDefaultInkSet()
{
    return CInkSet{CColor(0, 158, 224, 0),
                   CColor(227, 0, 123, 0),
                   CColor(255, 237, 0, 0),
                   CColor(44, 46, 131, 0),
                   CColor(0, 148, 76, 0),
                   CColor(230, 32, 40, 0),
                   CColor(40, 36, 38, 0),
                   1.0,
                   1.0,
                   1.0};
}

void BuildDefaultCmyToRgbTables()
{
    // The seed: white paper, each ink filtering the light by its own colour in proportion to
    // its amount. The builder then moves the overprint corners to the measured colours.
    const CInkSet inks = GetDefaultInkSet();
    CGridSet& edit = g_separationTables.m_cmyToRgbEdit;
    for (int i = 0; i < GRID_POINTS; ++i)
        for (int j = 0; j < GRID_POINTS; ++j)
            for (int s = 0; s < GRID_POINTS; ++s)
            {
                double amounts[3] = {std::min(32.0 * j, 255.0) / 255.0,
                                     std::min(32.0 * i, 255.0) / 255.0,
                                     std::min(32.0 * s, 255.0) / 255.0};
                const CColor* single[3] = {&inks.m_cyan, &inks.m_magenta, &inks.m_yellow};
                for (int out = 0; out < GRID_OUTPUTS; ++out)
                {
                    double light = 255.0;
                    for (int ink = 0; ink < 3; ++ink)
                    {
                        double absorbed = 1.0 - single[ink]->GetChannel(out) / 255.0;
                        light *= 1.0 - amounts[ink] * absorbed;
                    }
                    edit.m_grids[out][s][i][j] =
                        static_cast<std::uint8_t>(std::clamp(std::lround(light), 0L, 255L));
                }
            }
    BuildInkModelTables(inks);
    g_separationTables.m_cmyToRgbEdit = g_separationTables.m_cmyToRgb;
}
