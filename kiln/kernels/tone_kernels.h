// Tone and colour adjustment kernels: channel arithmetic, Invert, Brightness/Contrast, Color
// Balance, the interned lookup tables, Hue/Saturation and the paper colour of a channel.
//
// Each recorded operation has its kernel in the form the operation classes call (a plane or
// planes, the locked selection mask or null, the job); the pixel work behind it is a plain
// function of planes, mask and values, usable without a job. Every kernel ends with the mask
// mix of the old and the new value; a null mask selects the whole tile.
#pragma once

#include <cstdint>

class CTile;
class CTileJob;

// --- tables --------------------------------------------------------------------------------

// Brightness/Contrast: brightness and contrast -100..100 on the base 2.718.
void BuildContrastCurveTable(int brightness, int contrast, std::uint8_t* table);
// Color Balance: strength -100..100, x accumulated in steps of 1/255.
void BuildExpToneTable(int strength, std::uint8_t* table);

// --- pixel work ----------------------------------------------------------------------------

// Each pixel v becomes the mask mix of v and table[v]; a solid plane without a mask (or under a
// solid mask) only changes its value.
int MapPlaneThroughTable(CTile* plane, CTile* mask, const std::uint8_t* table);
// Inside the rectangle (tile coordinates): destination = mix(s, table[s]) for the source pixel
// s. Destination and source may be the same plane.
int MapPlaneRectThroughTable(CTile* destination, CTile* source, CTile* mask, int left, int top,
                             int right, int bottom, const std::uint8_t* table);
// v -> 255 - v through the mask.
int InvertPlane(CTile* plane, CTile* mask);
// Every pixel mixed towards the value f through the mask; without one the plane becomes f.
int FillPlaneThroughMask(CTile* plane, CTile* mask, std::uint8_t f);
// v -> clamp(v + delta) through the mask.
int AddToPlane(CTile* plane, CTile* mask, int delta);
// The luminance Y of YIQ mapped through the table (high byte replaced, low byte 0), back to
// the colour model, mixed through the mask: 3 planes R, G, B or 4 planes C, M, Y, K.
int ApplyLumaTableRgb(CTile* const* planes, CTile* mask, const std::uint8_t* table);
int ApplyLumaTableCmyk(CTile* const* planes, CTile* mask, const std::uint8_t* table);
// Hue, lightness and saturation moved in HLS (deltas in 0..65535 units; hue wraps by 65535).
int ShiftHlsRgb(CTile* const* planes, CTile* mask, int dh, int dl, int ds);
int ShiftHlsCmyk(CTile* const* planes, CTile* mask, int dh, int dl, int ds);

// --- the kernels of the recorded operations -------------------------------------------------

// Channel arithmetic (60-63, 70-77), whole planes, no mask.
int ChannelFillKernel(CTile* target, CTileJob* job);
int ChannelInvertKernel(CTile* target, CTileJob* job);
int ChannelScaleKernel(CTile* target, CTileJob* job);
int ChannelCopyKernel(CTile* target, CTile* source, CTileJob* job);
int ChannelAddKernel(CTile* target, CTile* a, CTile* b, CTileJob* job);
int ChannelSubtractKernel(CTile* target, CTile* a, CTile* b, CTileJob* job);
int ChannelDifferenceKernel(CTile* target, CTile* a, CTile* b, CTileJob* job);
int ChannelMultiplyKernel(CTile* target, CTile* a, CTile* b, CTileJob* job);
int ChannelMinimumKernel(CTile* target, CTile* a, CTile* b, CTileJob* job);
int ChannelMaximumKernel(CTile* target, CTile* a, CTile* b, CTileJob* job);
int ChannelBlendKernel(CTile* target, CTile* a, CTile* b, CTileJob* job);
int ChannelBlendMaskedKernel(CTile* target, CTile* a, CTile* b, CTile* c, CTileJob* job);

// Per-channel kernels (100, 101, 185).
int InvertKernel(CTile* plane, CTile* mask, CTileJob* job, int channel);
int ContrastCurveKernel(CTile* plane, CTile* mask, CTileJob* job, int channel);
int SetChannelExtremeKernel(CTile* plane, CTile* mask, CTileJob* job, int channel);

// Color Balance (103): the source plane as of the record into the destination plane.
int ExpToneKernel(CTile* destination, CTile* source, CTile* mask, CTileJob* job, int channel);

// Model kernels (102, 104): planes[0] alone for the per-channel variant.
int ApplyLutKernelChannel(CTile** planes, CTile* mask, CTileJob* job);
int ApplyLutKernelRgb(CTile** planes, CTile* mask, CTileJob* job);
int ApplyLutKernelCmyk(CTile** planes, CTile* mask, CTileJob* job);
int HueSaturationKernelChannel(CTile** planes, CTile* mask, CTileJob* job);
int HueSaturationKernelRgb(CTile** planes, CTile* mask, CTileJob* job);
int HueSaturationKernelCmyk(CTile** planes, CTile* mask, CTileJob* job);
