// The level globals: the outline trace's padded tile, the locked blank tile, the GrayPrimary
// preference and the display gamma tables.
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/tiled_image.h"

#include "kiln/foundation/settings.h"

#include <cmath>

CPaddedTile* g_levelPaddedTile = nullptr;
CTile* g_blankTile = nullptr;
int g_grayPrimary = 1;
double g_displayGamma[3] = {1.0, 1.0, 1.0};
std::uint8_t g_gammaTables[3][256];
int g_gammaEnabled = 0;

namespace
{

// Identity until the settings are read.
const bool g_gammaReady = []
{
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 256; ++i)
            g_gammaTables[c][i] = static_cast<std::uint8_t>(i);
    return true;
}();

} // namespace

int InitLevelGlobals()
{
    ReleaseLevelGlobals();
    g_levelPaddedTile = new CPaddedTile(1);
    g_grayPrimary = ReadSettingBool(IDS_KEY_GRAY_PRIMARY, 1) ? 1 : 0;
    g_blankTile = new CTile;
    if (!g_blankTile)
        return 0;
    g_blankTile->Clear();
    if (!g_blankTile->Lock())
    {
        g_blankTile->Delete(1);
        g_blankTile = nullptr;
        return 0;
    }
    return g_levelPaddedTile && g_levelPaddedTile->IsValid();
}

void ReleaseLevelGlobals()
{
    if (g_levelPaddedTile || g_blankTile)
        WriteSettingBool(IDS_KEY_GRAY_PRIMARY, g_grayPrimary);
    delete g_levelPaddedTile;
    g_levelPaddedTile = nullptr;
    if (g_blankTile)
    {
        g_blankTile->Unlock();
        g_blankTile->Delete(1);
        g_blankTile = nullptr;
    }
}

int GetGrayPrimary()
{
    return g_grayPrimary;
}

void SetGrayPrimary(int flag)
{
    g_grayPrimary = flag ? 1 : 0;
}

void BuildGammaTables(double redGamma, double greenGamma, double blueGamma)
{
    (void)g_gammaReady;
    const double gammas[3] = {redGamma, greenGamma, blueGamma};
    for (int c = 0; c < 3; ++c)
    {
        double gamma = gammas[c];
        g_displayGamma[c] = gamma;
        // A gamma that is not a positive number would make every value undefined.
        if (!(gamma > 0.0) || !std::isfinite(gamma))
            gamma = 1.0;
        for (int i = 0; i < 256; ++i)
        {
            double v = std::pow(i / 255.0, 1.0 / gamma) * 255.0;
            g_gammaTables[c][i] = v > 255.0 ? 255 : static_cast<std::uint8_t>(v);
        }
    }
}

void SetGammaEnabled(int flag)
{
    g_gammaEnabled = flag ? 1 : 0;
}

int IsGammaEnabled()
{
    return g_gammaEnabled;
}

void GetDisplayGammas(double* red, double* green, double* blue)
{
    *red = g_displayGamma[0];
    *green = g_displayGamma[1];
    *blue = g_displayGamma[2];
}
