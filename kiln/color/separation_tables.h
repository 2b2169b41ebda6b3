// The CMYK separation model: three sets of 9 x 9 x 9 lookup grids interpolated with integer
// arithmetic, the black generation curve, the key-table files (".kcb") that store the grids and
// the rebuilding of one direction by inverting the other.
#pragma once

#include "kiln/foundation/service_slot.h"

#include <cstdint>

// Grid points per axis; grid index n stands for the input value 32 n (0, 32, ..., 256).
constexpr int GRID_POINTS = 9;
// Outputs of a set: cyan, magenta, yellow or red, green, blue.
constexpr int GRID_OUTPUTS = 3;
// A key-table file: 9 x 9 grid points x 27 bytes, no header.
constexpr int KCB_FILE_BYTES = GRID_POINTS * GRID_POINTS * GRID_OUTPUTS * GRID_POINTS;

// Black generation defaults.
constexpr int DEFAULT_BLACK_START = 20;
constexpr int DEFAULT_BLACK_LIMIT = 85;
constexpr double DEFAULT_BLACK_GAMMA = 2.0;

// One grid: [row][column] bytes, the output at that grid point.
using CSeparationGrid = std::uint8_t[GRID_POINTS][GRID_POINTS];

// One direction of the model: 27 grids by output o = 0..2 and slice s = 0..8.
struct CGridSet
{
    CSeparationGrid m_grids[GRID_OUTPUTS][GRID_POINTS]; // [output][slice]

    CSeparationGrid& Grid(int output, int slice) { return m_grids[output][slice]; }
    const CSeparationGrid& Grid(int output, int slice) const { return m_grids[output][slice]; }
    // The key-table byte order: i (row) outer, then j (column), output, slice fastest.
    void ToKcbBytes(std::uint8_t* bytes) const;
    void FromKcbBytes(const std::uint8_t* bytes);
};

// The model, one instance for the whole run.
struct CSeparationTables
{
    CGridSet m_rgbToCmy;     // rows red, columns green, slices blue; outputs C, M, Y
    CGridSet m_cmyToRgb;     // working set: rows magenta, columns cyan, slices yellow; R, G, B
    CGridSet m_cmyToRgbEdit; // edit set, same geometry: what the tables dialog edits and saves
    std::uint8_t m_blackTable[256]; // black ink for a given min(C, M, Y)
    std::int32_t m_blackStart;      // percent
    std::int32_t m_blackLimit;      // percent
    double m_blackGamma;
};

extern CSeparationTables g_separationTables;

// Start-up: reads the black settings, builds the black table and reads KilnCMY.kcb and
// KilnRGB.kcb from the kcb folder, warning (message 1036) for a table it cannot read and
// keeping the grids as they were. Returns 1.
int LoadSeparationTables();
// Shut-down: writes the black settings.
void SaveSeparationSettings();

void GetBlackSettings(std::int32_t* start, std::int32_t* limit, double* gamma);
void SetBlackSettings(std::int32_t start, std::int32_t limit, double gamma);
void BuildBlackGenerationTable(std::uint8_t* table, std::int32_t start, std::int32_t limit,
                               double gamma);

// Bilinear value of one grid at row input a and column input b, both 0..255.
std::uint8_t InterpolateGrid(const CSeparationGrid& grid, unsigned a, unsigned b);

// Channel values are 0..255 (larger inputs are taken as 255).
void LookupRgbToCmy(std::uint16_t r, std::uint16_t g, std::uint16_t b, std::uint16_t* c,
                    std::uint16_t* m, std::uint16_t* y);
void RgbToCmyk(std::uint16_t r, std::uint16_t g, std::uint16_t b, std::uint16_t* c,
               std::uint16_t* m, std::uint16_t* y, std::uint16_t* k);
void RgbToCmykWithTable(const std::uint8_t* table, std::uint16_t r, std::uint16_t g,
                        std::uint16_t b, std::uint16_t* c, std::uint16_t* m, std::uint16_t* y,
                        std::uint16_t* k);
void GrayToCmykWithTable(const std::uint8_t* table, std::uint16_t v, std::uint16_t* c,
                         std::uint16_t* m, std::uint16_t* y, std::uint16_t* k);
void CmykToRgb(std::uint16_t c, std::uint16_t m, std::uint16_t y, std::uint16_t k, std::uint16_t* r,
               std::uint16_t* g, std::uint16_t* b);
void LookupCmyToRgbEdit(std::uint16_t c, std::uint16_t m, std::uint16_t y, std::uint16_t k,
                        std::uint16_t* r, std::uint16_t* g, std::uint16_t* b);

// Key-table files; 1 on success. A failed read changes no grid. Writes go through a temporary
// file beside the target, so a failed write leaves the previous file.
int ReadKcbRgbFile(const char* path);
int WriteKcbRgbFile(const char* path);
// Fills the edit set and then, from the same bytes, the working set.
int ReadKcbCmyFile(const char* path);
int WriteKcbCmyFile(const char* path);

// Inversions; one progress step per grid point (729). 0, changing no grid, when the work
// memory cannot be had.
int BuildRgbToCmyTables();
int BuildCmyToRgbTables();

// A 256 x 256 byte table as four blocks of 16,384 bytes through a caller's 16,384-byte buffer.
int ReadByteTable256(int file, std::uint8_t* buffer, std::uint8_t* table);
int WriteByteTable256(int file, std::uint8_t* buffer, const std::uint8_t* table);

// The start-up status line of the application shell's splash, which the table loaders tell what
// they load. The inversions step the installed progress.
class ISplashStatus
{
public:
    virtual void ShowSplashStatus(unsigned stringId) = 0;

protected:
    ~ISplashStatus() = default;
};
extern CServiceSlot<ISplashStatus> g_splashStatusService;
