// What every level shares, kept by the tile memory: the display gamma tables, and the work
// resources of the level code (the outline trace's padded tile, the locked blank tile) with the
// GrayPrimary preference. The functions of tiled_image.h reach those of the current tile memory.
#pragma once

#include <cstdint>

class CPaddedTile;
class CTile;

// The red, green and blue display gamma with their tables; identity until they are built.
class CDisplayGamma
{
public:
    CDisplayGamma();

    // A gamma that is not a positive number gives the identity table for its colour.
    void Build(double redGamma, double greenGamma, double blueGamma);
    void SetEnabled(int flag) { m_enabled = flag ? 1 : 0; }
    int IsEnabled() const { return m_enabled; }
    void GetGammas(double* red, double* green, double* blue) const;
    // Red, green and blue tables of 256 bytes.
    const std::uint8_t (*GetTables() const)[256] { return m_tables; }

private:
    double m_gammas[3] = {1.0, 1.0, 1.0};
    std::uint8_t m_tables[3][256];
    int m_enabled = 0;
};

class CLevelResources
{
public:
    CLevelResources() = default;
    // Frees what is held without writing the preference.
    ~CLevelResources() { Free(); }
    CLevelResources(const CLevelResources&) = delete;
    CLevelResources& operator=(const CLevelResources&) = delete;

    // Makes the padded tile (border 1), reads GrayPrimary and makes the blank tile, cleared and
    // locked; 0 when the blank tile could not be had, else whether the padded tile could.
    int Init();
    // Writes GrayPrimary back when anything was made, then frees it.
    void Release();
    // Unlocks and deletes the blank tile and deletes the padded tile.
    void Free();

    CPaddedTile* GetPaddedTile() const { return m_paddedTile; }
    CTile* GetBlankTile() const { return m_blankTile; }
    int GetGrayPrimary() const { return m_grayPrimary; }
    void SetGrayPrimary(int flag) { m_grayPrimary = flag ? 1 : 0; }

private:
    CPaddedTile* m_paddedTile = nullptr;
    CTile* m_blankTile = nullptr;
    int m_grayPrimary = 1;
};
