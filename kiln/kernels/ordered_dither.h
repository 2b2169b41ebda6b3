// Ordered dither of true-colour rows onto the 6 x 6 x 6 colour cube of a 256-colour display:
// index r + 6 g + 36 b through three table sets chosen by the pixel's cell in a 4 x 4 matrix.
#pragma once

#include <cstdint>

class CColorTable;

// Four rows of four cells of 256-byte tables.
using DitherTableSet = std::uint8_t***;

extern DitherTableSet g_ditherTables1;
extern DitherTableSet g_ditherTables6;
extern DitherTableSet g_ditherTables36;

// 1 when the three sets exist afterwards; 0 when one cannot be built (those built are freed).
int InitDitherTables();
// Null when an allocation fails (what was made is freed).
DitherTableSet BuildDitherTables(int levels, int weight);
void FreeDitherTables();
void FreeDitherTableSet(DitherTableSet* set);

void DitherRowPlanar(std::uint8_t* out, int x, int y, int n, const std::uint8_t* red,
                     const std::uint8_t* green, const std::uint8_t* blue);
void DitherConstantRow(std::uint8_t* out, int x, int y, int n, std::uint8_t r, std::uint8_t g,
                       std::uint8_t b);
void DitherRowBgrx(std::uint8_t* out, int x, int y, int n, const std::uint8_t* pixels);
void DitherRowBgraOver(std::uint8_t* out, int x, int y, int n, const std::uint8_t* pixels,
                       std::uint8_t backgroundRed, std::uint8_t backgroundGreen,
                       std::uint8_t backgroundBlue);
void DitherRowGray(std::uint8_t* out, int x, int y, int n, const std::uint8_t* plane);
void DitherRowCmyk(std::uint8_t* out, int x, int y, int n, const std::uint8_t* c,
                   const std::uint8_t* m, const std::uint8_t* ye, const std::uint8_t* k);
void DitherRowIndexed(std::uint8_t* out, int x, int y, int n, const std::uint8_t* plane,
                      const CColorTable& table);
void DitherRowPlanarStep(std::uint8_t* out, int x, int y, int n, const std::uint8_t* red,
                         const std::uint8_t* green, const std::uint8_t* blue, int step);
void DitherRowGrayStep(std::uint8_t* out, int x, int y, int n, const std::uint8_t* plane,
                       int step);
void DitherRowCmykStep(std::uint8_t* out, int x, int y, int n, const std::uint8_t* c,
                       const std::uint8_t* m, const std::uint8_t* ye, const std::uint8_t* k,
                       int step);
void DitherRowIndexedStep(std::uint8_t* out, int x, int y, int n, const std::uint8_t* plane,
                          const CColorTable& table, int step);
void DitherRowPlanarRepeat(std::uint8_t* out, int x, int y, int n, const std::uint8_t* red,
                           const std::uint8_t* green, const std::uint8_t* blue, int phase,
                           int factor);
void DitherRowGrayRepeat(std::uint8_t* out, int x, int y, int n, const std::uint8_t* plane,
                         int phase, int factor);
void DitherRowCmykRepeat(std::uint8_t* out, int x, int y, int n, const std::uint8_t* c,
                         const std::uint8_t* m, const std::uint8_t* ye, const std::uint8_t* k,
                         int phase, int factor);
void DitherRowIndexedRepeat(std::uint8_t* out, int x, int y, int n, const std::uint8_t* plane,
                            const CColorTable& table, int phase, int factor);
