// Shared fixtures of the colour tests: deterministic separation grids, the guard of the
// separation model, and the message boxes and beeps the code under test gives.
#pragma once

#include "kiln/color/separation_tables.h"

#include <cstdint>
#include <string>
#include <vector>

namespace color_test
{

// A message box as the code under test opened it.
struct ShownMessage
{
    std::string m_caption;
    std::string m_text;
};

// Message boxes and beeps since the last ClearMessages, as the headless screen saw them; the
// boxes take their default button at once.
std::vector<ShownMessage> Messages();
int BeepCount();
void ClearMessages();

// A grid set whose byte at (output, slice, row, column) is a fixed function of the position,
// so that any misplaced byte shows.
void FillPattern(CGridSet* set, int seed);
bool SameGrids(const CGridSet& a, const CGridSet& b);

// A simple subtractive model: at grid index n the value is 255 - min(32 n, 255) along the
// axis of the output's own ink (red falls with cyan, green with magenta, blue with yellow),
// so CmykToRgb(c, m, y, 0) is about (255 - c, 255 - m, 255 - y).
void FillLinearCmyToRgb(CGridSet* set);
// The matching RGB-to-CMY set: cyan falls with red, magenta with green, yellow with blue.
void FillLinearRgbToCmy(CGridSet* set);

// Restores the separation model and black settings to their state before the test.
class SeparationTablesGuard
{
public:
    SeparationTablesGuard();
    ~SeparationTablesGuard();

private:
    CSeparationTables* m_saved;
};

} // namespace color_test
