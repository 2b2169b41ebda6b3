// The level globals: the outline trace's padded tile, the locked blank tile, the GrayPrimary
// preference and the display gamma tables, kept by the tile memory.
#include "kiln/tiles/level_globals.h"

#include "kiln/resources/string_ids.h"
#include "kiln/tiles/tile_memory.h"
#include "kiln/tiles/tiled_image.h"

#include "kiln/foundation/settings.h"

#include <cmath>

CDisplayGamma::CDisplayGamma()
{
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 256; ++i)
            m_tables[c][i] = static_cast<std::uint8_t>(i);
}

void CDisplayGamma::Build(double redGamma, double greenGamma, double blueGamma)
{
    const double gammas[3] = {redGamma, greenGamma, blueGamma};
    for (int c = 0; c < 3; ++c)
    {
        double gamma = gammas[c];
        m_gammas[c] = gamma;
        // A gamma that is not a positive number would make every value undefined.
        if (!(gamma > 0.0) || !std::isfinite(gamma))
            gamma = 1.0;
        for (int i = 0; i < 256; ++i)
        {
            double v = std::pow(i / 255.0, 1.0 / gamma) * 255.0;
            m_tables[c][i] = v > 255.0 ? 255 : static_cast<std::uint8_t>(v);
        }
    }
}

void CDisplayGamma::GetGammas(double* red, double* green, double* blue) const
{
    *red = m_gammas[0];
    *green = m_gammas[1];
    *blue = m_gammas[2];
}

int CLevelResources::Init()
{
    Release();
    m_paddedTile = new CPaddedTile(1);
    m_grayPrimary = ReadSettingBool(IDS_KEY_GRAY_PRIMARY, 1) ? 1 : 0;
    m_blankTile = new CTile;
    if (!m_blankTile)
        return 0;
    m_blankTile->Clear();
    if (!m_blankTile->Lock())
    {
        m_blankTile->Delete(1);
        m_blankTile = nullptr;
        return 0;
    }
    return m_paddedTile && m_paddedTile->IsValid();
}

void CLevelResources::Release()
{
    if (m_paddedTile || m_blankTile)
        WriteSettingBool(IDS_KEY_GRAY_PRIMARY, m_grayPrimary);
    Free();
}

void CLevelResources::Free()
{
    delete m_paddedTile;
    m_paddedTile = nullptr;
    if (m_blankTile)
    {
        m_blankTile->Unlock();
        m_blankTile->Delete(1);
        m_blankTile = nullptr;
    }
}

// --- those of the current tile memory --------------------------------------------------------

int InitLevelGlobals()
{
    CTileMemory* memory = CTileMemory::Current();
    return memory ? memory->GetLevelResources().Init() : 0;
}

void ReleaseLevelGlobals()
{
    if (CTileMemory* memory = CTileMemory::Current())
        memory->GetLevelResources().Release();
}

CPaddedTile* GetLevelPaddedTile()
{
    CTileMemory* memory = CTileMemory::Current();
    return memory ? memory->GetLevelResources().GetPaddedTile() : nullptr;
}

CTile* GetBlankTile()
{
    CTileMemory* memory = CTileMemory::Current();
    return memory ? memory->GetLevelResources().GetBlankTile() : nullptr;
}

int GetGrayPrimary()
{
    CTileMemory* memory = CTileMemory::Current();
    return memory ? memory->GetLevelResources().GetGrayPrimary() : 1;
}

void SetGrayPrimary(int flag)
{
    if (CTileMemory* memory = CTileMemory::Current())
        memory->GetLevelResources().SetGrayPrimary(flag);
}

void BuildGammaTables(double redGamma, double greenGamma, double blueGamma)
{
    if (CTileMemory* memory = CTileMemory::Current())
        memory->GetDisplayGamma().Build(redGamma, greenGamma, blueGamma);
}

void SetGammaEnabled(int flag)
{
    if (CTileMemory* memory = CTileMemory::Current())
        memory->GetDisplayGamma().SetEnabled(flag);
}

int IsGammaEnabled()
{
    CTileMemory* memory = CTileMemory::Current();
    return memory ? memory->GetDisplayGamma().IsEnabled() : 0;
}

const std::uint8_t (*GetGammaTables())[256]
{
    return CTileMemory::Current()->GetDisplayGamma().GetTables();
}

void GetDisplayGammas(double* red, double* green, double* blue)
{
    CTileMemory* memory = CTileMemory::Current();
    if (memory)
        memory->GetDisplayGamma().GetGammas(red, green, blue);
    else
        *red = *green = *blue = 1.0;
}
