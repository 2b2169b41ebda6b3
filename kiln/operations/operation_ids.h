// Operation ids: the kinds of change an object's journal records. Journals store an id's
// position in the registry's sorted table, never the id, so the table of registered ids is part
// of the document format and must not change.
#pragma once

#include <cstdint>

using OperationId = std::int32_t;

constexpr OperationId OP_NONE = 0;
constexpr OperationId OP_STROKE_BOUNDS = 1;
constexpr OperationId OP_STROKE_PARAMS = 2;
constexpr OperationId OP_STROKE_SETUP = 3;
constexpr OperationId OP_GROUP_BEGIN = 4;
constexpr OperationId OP_UNDO = 5;
constexpr OperationId OP_REDO = 6;
constexpr OperationId OP_STROKE = 7;
constexpr OperationId OP_DYNAMIC_STROKE = 8;
constexpr OperationId OP_CONVERT_MODE = 9;
constexpr OperationId OP_GCR_UCR = 10;
constexpr OperationId OP_SET_TEXTURE = 11;
constexpr OperationId OP_STROKE_EXTENT = 12;
constexpr OperationId OP_PLUGIN_FILTER = 13;
constexpr OperationId OP_GROUP_RELEASE_PREVIOUS = 14;
constexpr OperationId OP_GROUP_PLACEHOLDER = 15;
constexpr OperationId OP_FILL_MASK = 21;
constexpr OperationId OP_REMOVE_MASK = 22;
constexpr OperationId OP_INVERT_MASK = 23;
constexpr OperationId OP_MASK_FROM_OUTLINE = 24;
constexpr OperationId OP_MASK_FROM_PATH = 25;
constexpr OperationId OP_SELECT_COLOR_RANGE = 26;
constexpr OperationId OP_CHANNEL_TO_MASK = 27;
constexpr OperationId OP_MASK_TO_CHANNEL = 28;
constexpr OperationId OP_BLUR_PASS_1 = 29;
constexpr OperationId OP_BLUR_PASS_2 = 30;
constexpr OperationId OP_SET_CHANNEL_BIT0 = 51;
constexpr OperationId OP_SET_CHANNEL_BIT1 = 52;
constexpr OperationId OP_SET_CHANNEL_SELECTED = 53;
constexpr OperationId OP_SET_CHANNEL_BIT3 = 54;
constexpr OperationId OP_SET_CHANNEL_BIT4 = 55;
constexpr OperationId OP_SET_CHANNEL_BIT5 = 56;
constexpr OperationId OP_SET_ONLY_CHANNEL_BIT1 = 57;
constexpr OperationId OP_SELECT_ONLY_CHANNEL = 58;
constexpr OperationId OP_CHANNEL_FILL = 60;
constexpr OperationId OP_CHANNEL_INVERT = 61;
constexpr OperationId OP_CHANNEL_MAP = 62;
constexpr OperationId OP_CHANNEL_COPY = 63;
constexpr OperationId OP_CHANNEL_ADD = 70;
constexpr OperationId OP_CHANNEL_SUBTRACT = 71;
constexpr OperationId OP_CHANNEL_DIFFERENCE = 72;
constexpr OperationId OP_CHANNEL_COMBINE = 73;
constexpr OperationId OP_CHANNEL_MINIMUM = 74;
constexpr OperationId OP_CHANNEL_MAXIMUM = 75;
constexpr OperationId OP_CHANNEL_BLEND = 76;
constexpr OperationId OP_CHANNEL_BLEND_MASKED = 77;
constexpr OperationId OP_SET_CHANNEL_COLOR = 78;
constexpr OperationId OP_SET_CHANNEL_FLAG = 79;
constexpr OperationId OP_ADD_CHANNEL = 80;
constexpr OperationId OP_REMOVE_CHANNEL = 81;
constexpr OperationId OP_SET_CHANNEL_MASKS = 82;
constexpr OperationId OP_INVERT = 100;
constexpr OperationId OP_CONTRAST_CURVE = 101;
constexpr OperationId OP_APPLY_LOOKUP_TABLES = 102;
constexpr OperationId OP_EXPONENTIAL_TONE = 103;
constexpr OperationId OP_HUE_SATURATION = 104;
constexpr OperationId OP_SELECTIVE_COLOR = 105;
constexpr OperationId OP_MOTION_BLUR = 110;
constexpr OperationId OP_RADIAL_BLUR = 111;
constexpr OperationId OP_CYLINDER = 120;
constexpr OperationId OP_FISH_EYE = 121;
constexpr OperationId OP_RIPPLE = 122;
constexpr OperationId OP_WAVE = 123;
constexpr OperationId OP_WHIRLPOOL = 124;
constexpr OperationId OP_ADD_NOISE = 130;
constexpr OperationId OP_HLS_NOISE = 132;
constexpr OperationId OP_UNSHARP_MASK = 140;
constexpr OperationId OP_SHARPEN_LUMINOSITY = 141;
constexpr OperationId OP_GLOWING_EDGE = 151;
constexpr OperationId OP_EMBOSS = 153;
constexpr OperationId OP_DIFFUSE = 154;
constexpr OperationId OP_MOSAIC = 155;
constexpr OperationId OP_POSTERIZE = 156;
constexpr OperationId OP_SOLARIZE = 157;
constexpr OperationId OP_TINT = 158;
constexpr OperationId OP_CONVERT_PIXELS = 159;
constexpr OperationId OP_OFFSET = 170;
constexpr OperationId OP_MAXIMUM = 171;
constexpr OperationId OP_MEDIAN = 172;
constexpr OperationId OP_MINIMUM = 173;
constexpr OperationId OP_THRESHOLD = 174;
constexpr OperationId OP_GAUSSIAN_PASS_2 = 180;
constexpr OperationId OP_GAUSSIAN_PASS_1 = 181;
constexpr OperationId OP_CONVOLVE_3X3 = 182;
constexpr OperationId OP_CONVOLVE_5X5 = 183;
constexpr OperationId OP_APPLY_CHANNEL_TABLES = 184;
constexpr OperationId OP_SET_CHANNEL_EXTREME = 185;
constexpr OperationId OP_MODEL_CALLBACK_186 = 186;
constexpr OperationId OP_GRADIENT_FILL = 187;
constexpr OperationId OP_DISTORT_188 = 188;
constexpr OperationId OP_DISTORT_189 = 189;

// Ids run 0 .. OPERATION_ID_LIMIT - 1; negative ids name compound operations.
constexpr int OPERATION_ID_LIMIT = 190;
constexpr int REGISTERED_OPERATION_COUNT = 91;

// Compound operations (never stored in journals).
constexpr OperationId OP_COMPOUND_SIMPLE_BLUR = -101;
constexpr OperationId OP_COMPOUND_GAUSSIAN_BLUR = -102;
constexpr OperationId OP_COMPOUND_SHARPEN = -103;
constexpr OperationId OP_COMPOUND_FEATHER = -104;
constexpr OperationId OP_COMPOUND_FIND_EDGE = -105;

// Every registered id in the order the start-up fill adds them; the sorted order of the same
// ids gives the registry positions 0 .. 90.
extern const OperationId g_registeredOperationIds[REGISTERED_OPERATION_COUNT];
