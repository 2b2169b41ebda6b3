// The filters whose output pixel depends on a window of input pixels: Maximum, Minimum, Median,
// Mosaic, Motion Blur, Unsharp Mask and Sharpen Luminosity, on padded tiles of border 128.
#pragma once

#include "kiln/kernels/noise_blur.h"

#include <cstdint>

class CPaddedTile;
class CTile;
class CTileJob;

// Radius and threshold ranges a record is held to when it runs.
constexpr int MAX_WINDOW_RADIUS = 5;
constexpr int MAX_MOTION_COPIES = 10;

// The median of the values by the single-pass pivot scheme; n odd, lower and upper buffers of
// n entries each.
std::uint8_t PivotMedian(const std::uint8_t* values, int n, std::uint8_t* lower,
                         std::uint8_t* upper);

// Motion Blur's sample offsets for angle, distance and copies; the count written (copies
// limited to 1..10, the offsets to the padded border).
int MotionBlurOffsets(int angle, int distance, int copies, int* dx, int* dy);

int MaximumPadded(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                  const CFilterTileContext& context);
int MinimumPadded(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                  const CFilterTileContext& context);
int MedianPadded(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                 const CFilterTileContext& context);
// Maximum and Minimum one pixel at a time, kept as the references of the fast forms.
int MaximumPaddedScalar(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                        const CFilterTileContext& context);
int MinimumPaddedScalar(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                        const CFilterTileContext& context);
// Median by counting values per byte, kept as the reference of the fast form.
int MedianPaddedScalar(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                       const CFilterTileContext& context);
int MosaicPadded(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                 const CFilterTileContext& context);
int MotionBlurPadded(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                     const CFilterTileContext& context);
// The colour of the unsharp mask's colour kernel for RGB r, g, b (0..255) with its 16-bit YIQ
// luminance moved by delta16, into rgb; and the same through RgbToYiq and YiqToRgb, kept as
// its reference.
void UnsharpShiftLuminance(int r, int g, int b, long long delta16, int rgb[3]);
void UnsharpShiftLuminanceReference(int r, int g, int b, long long delta16, int rgb[3]);
int UnsharpMaskChannelPadded(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                             const CFilterTileContext& context);
// count 3 (RGB) or 4 (CMYK).
int UnsharpMaskColorPadded(CPaddedTile* const* destinations, CPaddedTile* const* sources, int count,
                           CTile* mask, const CFilterTileContext& context);
// The borders of the two scratch tiles the forms below work in (the grey picture, the blur).
void UnsharpScratchBorders(const CFilterTileContext& context, int borders[2]);
// The forms above in scratch tiles the caller made with those borders, so that they allocate
// nothing and may run on a worker; the channel form uses only the second.
int UnsharpMaskChannelScratch(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                              const CFilterTileContext& context, CPaddedTile* const* scratch);
int UnsharpMaskColorScratch(CPaddedTile* const* destinations, CPaddedTile* const* sources,
                            int count, CTile* mask, const CFilterTileContext& context,
                            CPaddedTile* const* scratch);
int SharpenLuminosityChannelPadded(CPaddedTile* destination, const CPaddedTile* source, CTile* mask,
                                   const CFilterTileContext& context);
int SharpenLuminosityColorPadded(CPaddedTile* const* destinations, CPaddedTile* const* sources,
                                 int count, CTile* mask, const CFilterTileContext& context);
// Sharpen Luminosity's scratch tile (the grey picture) and its forms in scratch tiles made by
// the caller, for the workers.
void SharpenScratchBorders(const CFilterTileContext& context, int borders[2]);
int SharpenLuminosityChannelScratch(CPaddedTile* destination, const CPaddedTile* source,
                                    CTile* mask, const CFilterTileContext& context,
                                    CPaddedTile* const* scratch);
int SharpenLuminosityColorScratch(CPaddedTile* const* destinations, CPaddedTile* const* sources,
                                  int count, CTile* mask, const CFilterTileContext& context,
                                  CPaddedTile* const* scratch);

int MaximumKernel(CPaddedTile* destination, CPaddedTile* source, CTile* mask, CTileJob* job);
int MinimumKernel(CPaddedTile* destination, CPaddedTile* source, CTile* mask, CTileJob* job);
int MedianKernel(CPaddedTile* destination, CPaddedTile* source, CTile* mask, CTileJob* job);
// How far Maximum, Minimum and Median read beyond the tile.
int WindowReach(CTileJob* job);
int MosaicKernel(CPaddedTile* destination, CPaddedTile* source, CTile* mask, CTileJob* job);
// How far Motion Blur and Sharpen Luminosity read beyond the tile.
int MotionBlurReach(CTileJob* job);
int SharpenLuminosityReach(CTileJob* job);
int MotionBlurKernel(CPaddedTile* destination, CPaddedTile* source, CTile* mask, CTileJob* job);
// How far Unsharp Mask reads beyond the tile.
int UnsharpReach(CTileJob* job);
int UnsharpMaskKernelChannel(CPaddedTile* destination, CPaddedTile* source, CTile* mask,
                             CTileJob* job);
int UnsharpMaskKernelRgb(CPaddedTile** destinations, CPaddedTile** sources, CTile* mask,
                         CTileJob* job);
int UnsharpMaskKernelCmyk(CPaddedTile** destinations, CPaddedTile** sources, CTile* mask,
                          CTileJob* job);
int SharpenLuminosityKernelChannel(CPaddedTile* destination, CPaddedTile* source, CTile* mask,
                                   CTileJob* job);
int SharpenLuminosityKernelRgb(CPaddedTile** destinations, CPaddedTile** sources, CTile* mask,
                               CTileJob* job);
int SharpenLuminosityKernelCmyk(CPaddedTile** destinations, CPaddedTile** sources, CTile* mask,
                                CTileJob* job);
