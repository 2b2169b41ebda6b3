// The parameter bytes of the stroke records of an object's journal: the dab records of live
// strokes (operation 7) and of generated strokes (operation 8, which its first execution
// completes in place), the set-up record that opens a generated stroke, and the bounds, params
// and extent records that open and group a live stroke. The documents and the painting engine
// write them, the stroke operations read them. Every value is little-endian, and every byte of
// a record is written, so that the same stroke gives the same bytes.
//
// Rectangles are written in CIntRect's memory order: left, top, bottom, right.
#pragma once

#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/real_geometry.h"

#include <cstdint>

// Which variation fields every dab record of a stroke carries (the stroke's flags, not stored
// in the dab records). DAB_SHIFT_HELD travels with a live dab and is never stored.
enum DabVariationFlags : std::uint8_t
{
    DAB_VARY_COLOR = 1,
    DAB_VARY_SIZE = 2,
    DAB_VARY_CONCENTRATION = 4,
    DAB_VARY_BLACKNESS = 8,
    DAB_SHIFT_HELD = 16
};
constexpr int DAB_VARIATION_MASK = 15;

constexpr int DAB_POSITION_BYTES = 6;
constexpr int STROKE_BOUNDS_RECORD_BYTES = 20;
constexpr int STROKE_PARAMS_RECORD_BYTES = 56;
constexpr int STROKE_SETUP_RECORD_BYTES = 28;
constexpr int STROKE_EXTENT_RECORD_BYTES = 24;
// A dynamic dab with every flag: position, mark, colour, three bytes.
constexpr int MAX_DAB_RECORD_BYTES = 18;
// The dab groups of a live stroke hold at most this many dab records after their bounds record.
constexpr int STROKE_GROUP_DABS = 10;

// 8 bytes of colour for flag 1, one byte each for flags 2, 4 and 8.
int GetDabRecordVariationSize(int flags);
// 6 + the variation size.
int GetStrokeDabRecordLength(int flags);
// 6 when the flags are 0, else 7 + the variation size.
int GetDynamicDabRecordLength(int flags);

// A position value as 24.8 fixed point F = trunc(v x 256): int16 F >> 8, then uint8 F & 255.
// Values outside -32768 .. 32767.996 wrap.
void EncodeDabPosition(double v, std::uint8_t* out3);
double DecodeDabPosition(const std::uint8_t* in3);
// x, then y: 6 bytes.
void EncodeDabPoint(CRealPoint p, std::uint8_t* out6);
CRealPoint DecodeDabPoint(const std::uint8_t* in6);

// The values a dab may vary; which of them a record holds is up to the stroke's flags.
struct CDabVariation
{
    std::uint16_t color[4] = {0, 0, 0, 0};
    std::uint8_t variant = 0;
    std::uint8_t concentration = 0;
    std::uint8_t blackness = 0;
};
// The fields the flags call for, in flag order (colour, variant, concentration, blackness);
// both give the number of bytes written or read.
int EncodeDabVariation(const CDabVariation& v, int flags, std::uint8_t* out);
int DecodeDabVariation(const std::uint8_t* in, int flags, CDabVariation* v);

// One live dab as the dab core hands it to the recording object.
struct CLiveDabRecord
{
    CRealPoint position;
    std::uint16_t color[4];
    std::uint8_t variant;
    std::uint8_t concentration;
    std::uint8_t blackness;
    std::uint8_t flags;
};
// The OP_STROKE bytes (flag 16 dropped); gives their length, 6 + the variation size.
int EncodeStrokeDabRecord(const CLiveDabRecord& dab, std::uint8_t* out);
// Reads an OP_STROKE record of `length` bytes; 0 when it is shorter than the flags call for.
int DecodeStrokeDabRecord(const std::uint8_t* in, int length, int flags, CRealPoint* position,
                          CDabVariation* v);

// OP_DYNAMIC_STROKE as a generator appends it: the position, then (flags not 0) the mark and
// every variation field as 0. Gives the length.
int EncodeDynamicDabRecord(CRealPoint position, int flags, std::uint8_t* out);
struct CDynamicDabRecord
{
    CRealPoint position;
    // 0: not drawn yet; 1: the fields hold the values drawn by the first execution.
    std::uint8_t mark = 0;
    CDabVariation variation;
};
// 0 when the record is shorter than the flags call for.
int DecodeDynamicDabRecord(const std::uint8_t* in, int length, int flags, CDynamicDabRecord* r);
// The bytes of a computed dynamic dab over a record's first bytes: mark 1 and the fields, the
// position left as it is. Gives the length to rewrite, 7 + the variation size; 0 for flags 0
// (nothing is ever written back then).
int EncodeComputedDynamicDab(const CDabVariation& v, int flags, std::uint8_t* record);

// OP_STROKE_SETUP (3), 28 bytes, opens a generated stroke.
struct CStrokeSetupRecord
{
    std::int32_t textureSelector = -1;
    std::int16_t brushIndex = 0;
    std::int32_t colorSampling = 0;
    std::uint16_t color[4] = {0, 0, 0, 0};
    std::int32_t maskMode = 0;
    std::uint8_t variationFlags = 0;
};
// The unused bytes 6-7 and 25-27 are written as 0.
void EncodeStrokeSetupRecord(const CStrokeSetupRecord& r, std::uint8_t* out28);
void DecodeStrokeSetupRecord(const std::uint8_t* in28, CStrokeSetupRecord* r);

// OP_STROKE_BOUNDS (1), 20 bytes: the level-0 bounds of a dab group and the number of records
// after it that a tile outside the bounds skips.
struct CStrokeBoundsRecord
{
    CIntRect bounds;
    std::int32_t count = 0;
};
void EncodeStrokeBoundsRecord(const CStrokeBoundsRecord& r, std::uint8_t* out20);
void DecodeStrokeBoundsRecord(const std::uint8_t* in20, CStrokeBoundsRecord* r);

// OP_STROKE_PARAMS (2), 56 bytes, opens a live stroke: its level-0 bounds, the number of
// records of the stroke after it, and the stroke state. Bytes 34-35 and 53-55 are written 0.
struct CStrokeParamsRecord
{
    CIntRect bounds;
    std::int32_t count = 0;
    std::int32_t textureSelector = -1;
    // Level-0 pixels from a dab to the Stamp's source.
    CIntPoint stampOffset;
    std::int16_t brushIndex = 0;
    // PaintMode: 0 brush, 1 erase from undo, 2 mask brush, 3 stamp.
    std::int32_t paintMode = 0;
    std::uint16_t color[4] = {0, 0, 0, 0};
    std::int32_t maskMode = 0;
    std::uint8_t variationFlags = 0;
};
void EncodeStrokeParamsRecord(const CStrokeParamsRecord& r, std::uint8_t* out56);
void DecodeStrokeParamsRecord(const std::uint8_t* in56, CStrokeParamsRecord* r);

// OP_STROKE_EXTENT (12), 24 bytes, Stamp strokes: the level-0 bounds painted and the offset
// from a painted pixel to the pixel it copies.
struct CStrokeExtentRecord
{
    CIntRect bounds;
    CIntPoint offset;
};
void EncodeStrokeExtentRecord(const CStrokeExtentRecord& r, std::uint8_t* out24);
void DecodeStrokeExtentRecord(const std::uint8_t* in24, CStrokeExtentRecord* r);
