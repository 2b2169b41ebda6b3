// The interface between kiln and its filter and acquire plug-in modules: the parameter records,
// the procedures the host hands over and the entry point, in the published field order at the
// native pointer width. Host and modules are both compiled against this header, so the records
// only keep the published offsets in a 32-bit build (asserted there). Modules are native shared
// objects; their resources are the table of win32_resources.h ("PlugInResourceTable").
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

typedef unsigned char PIBoolean;
typedef std::int32_t PIFixed; // signed 16.16
typedef void* PIHandle;        // a module's own handle; the host never looks inside
typedef void* PIBufferID;      // a buffer made by the host's allocate procedure

struct PIRect
{
    std::int16_t top, left, bottom, right;
};
struct PIPoint
{
    std::int16_t v, h;
};
struct PIRGBColor
{
    std::uint16_t red, green, blue;
};

// Selectors and results.
enum : std::int16_t
{
    FILTER_SELECTOR_PARAMETERS = 1,
    FILTER_SELECTOR_PREPARE = 2,
    FILTER_SELECTOR_START = 3,
    FILTER_SELECTOR_CONTINUE = 4,
    FILTER_SELECTOR_FINISH = 5,

    ACQUIRE_SELECTOR_START = 1,
    ACQUIRE_SELECTOR_CONTINUE = 2,
    ACQUIRE_SELECTOR_FINISH = 3,
    ACQUIRE_SELECTOR_PREPARE = 4,
};
enum : std::int16_t
{
    PLUGIN_NO_ERROR = 0,
    PLUGIN_USER_STOPPED = 1,
    FILTER_BAD_PARAMETERS = -30100,
    FILTER_BAD_MODE = -30101,
    PLUGIN_MEMORY_FULL = -108,
};

// Published image modes.
enum : std::int16_t
{
    PLUGIN_MODE_BITMAP = 0,
    PLUGIN_MODE_GRAY = 1,
    PLUGIN_MODE_INDEXED = 2,
    PLUGIN_MODE_RGB = 3,
    PLUGIN_MODE_CMYK = 4,
};

// "Kiln", first character most significant.
constexpr std::uint32_t KILN_HOST_SIGNATURE = 0x4B696C6Eu;

typedef PIBoolean (*PITestAbortProc)();
typedef void (*PIProgressProc)(std::int32_t done, std::int32_t total);
typedef void (*PIProcessEventProc)(void* event);
typedef std::int16_t (*PIAdvanceStateProc)();

typedef std::int16_t (*PIAllocateBufferProc)(std::int32_t size, PIBufferID* bufferID);
typedef void* (*PILockBufferProc)(PIBufferID bufferID, PIBoolean moveHigh);
typedef void (*PIUnlockBufferProc)(PIBufferID bufferID);
typedef void (*PIFreeBufferProc)(PIBufferID bufferID);
typedef std::int32_t (*PIBufferSpaceProc)();

struct PlugInBufferProcs
{
    std::int16_t bufferProcsVersion; // 2
    std::int16_t numBufferProcs;     // 5
    PIAllocateBufferProc allocateProc;
    PILockBufferProc lockProc;
    PIUnlockBufferProc unlockProc;
    PIFreeBufferProc freeProc;
    PIBufferSpaceProc spaceProc;
};

// The pixel map displayPixels reads.
struct PSPixelMap
{
    std::int32_t version;
    std::int32_t boundsTop, boundsLeft, boundsBottom, boundsRight;
    std::int32_t imageMode;
    std::int32_t rowBytes;
    std::int32_t colBytes;
    std::int32_t planeBytes;
    void* baseAddr;
};
typedef std::int16_t (*PIDisplayPixelsProc)(const PSPixelMap* source, const PIRect* srcRect,
                                            std::int32_t dstRow, std::int32_t dstCol,
                                            void* platformContext);

// The host's platform data: the frame window's handle.
struct PlatformData
{
    void* hwnd;
};

struct PlugInFilterRecord
{
    std::int32_t serialNumber;           // 0
    PITestAbortProc abortProc;           // 4
    PIProgressProc progressProc;         // 8
    PIHandle parameters;                 // 12
    PIPoint imageSize;                   // 16
    std::int16_t planes;                 // 20
    PIRect filterRect;                   // 22
    PIRGBColor background;               // 30
    PIRGBColor foreground;               // 36
    std::int32_t maxSpace;               // 44
    std::int32_t bufferSpace;            // 48
    PIRect inRect;                       // 52
    std::int16_t inLoPlane, inHiPlane;   // 60
    PIRect outRect;                      // 64
    std::int16_t outLoPlane, outHiPlane; // 72
    void* inData;                        // 76
    std::int32_t inRowBytes;             // 80
    void* outData;                       // 84
    std::int32_t outRowBytes;            // 88
    PIBoolean isFloating;                // 92
    PIBoolean haveMask;                  // 93
    PIBoolean autoMask;                  // 94
    PIRect maskRect;                     // 96
    void* maskData;                      // 104
    std::int32_t maskRowBytes;           // 108
    std::uint8_t backColor[4];           // 112
    std::uint8_t foreColor[4];           // 116
    std::uint32_t hostSig;               // 120
    void* hostProc;                      // 124
    std::int16_t imageMode;              // 128
    PIFixed imageHRes;                   // 132
    PIFixed imageVRes;                   // 136
    PIPoint floatCoord;                  // 140
    PIPoint wholeSize;                   // 144
    PIFixed monitor[10];                 // 148
    PlatformData* platformData;          // 188
    PlugInBufferProcs* bufferProcs;      // 192
    void* resourceProcs;                 // 196
    PIProcessEventProc processEvent;     // 200
    PIDisplayPixelsProc displayPixels;   // 204
    void* handleProcs;                   // 208
    PIBoolean supportsDummyChannels;     // 212
    PIBoolean supportsAlternateLayouts;  // 213
    std::int16_t wantLayout;             // 214
    std::int16_t filterCase;             // 216
    std::int16_t dummyPlaneValue;        // 218
    void* premiereHook;                  // 220
    PIAdvanceStateProc advanceState;     // 224
    std::uint8_t reserved[224];          // 228 .. 452
};

struct PlugInAcquireRecord
{
    std::int32_t serialNumber;         // 0
    PITestAbortProc abortProc;         // 4
    PIProgressProc progressProc;       // 8
    std::int32_t maxData;              // 12
    std::int16_t imageMode;            // 16
    PIPoint imageSize;                 // 18
    std::int16_t depth;                // 22
    std::int16_t planes;               // 24
    PIFixed imageHRes;                 // 28
    PIFixed imageVRes;                 // 32
    std::uint8_t redLUT[256];          // 36
    std::uint8_t greenLUT[256];        // 292
    std::uint8_t blueLUT[256];         // 548
    void* data;                        // 804
    PIRect theRect;                    // 808
    std::int16_t loPlane, hiPlane;     // 816
    std::int16_t colBytes;             // 820
    std::int32_t rowBytes;             // 824
    std::int32_t planeBytes;           // 828
    std::uint8_t filename[256];        // 832
    std::int16_t vRefNum;              // 1088
    PIBoolean dirty;                   // 1090
    std::uint32_t hostSig;             // 1092
    void* hostProc;                    // 1096
    std::int32_t hostModes;            // 1100
    std::uint8_t reserved1[40];        // 1104
    std::int32_t diskSpace;            // 1144
    std::uint8_t reserved2[44];        // 1148
    PlatformData* platformData;        // 1192
    PlugInBufferProcs* bufferProcs;    // 1196
    void* resourceProcs;               // 1200
    PIProcessEventProc processEvent;   // 1204
    std::int16_t canTranspose;         // 1208
    PIBoolean acquireAgain;            // 1210
    std::uint8_t reserved3[17];        // 1211
    PIAdvanceStateProc advanceState;   // 1228
    std::uint8_t reserved4[216];       // 1232 .. 1448
};

// entry(selector, record, data word, result); the data word is pointer-sized so that a module
// can keep a pointer in it.
typedef void (*PlugInEntryProc)(std::int16_t selector, void* record, std::intptr_t* data,
                                std::int16_t* result);

} // extern "C"

#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(PlugInFilterRecord) == 452);
static_assert(offsetof(PlugInFilterRecord, maxSpace) == 44);
static_assert(offsetof(PlugInFilterRecord, inData) == 76);
static_assert(offsetof(PlugInFilterRecord, haveMask) == 93);
static_assert(offsetof(PlugInFilterRecord, hostSig) == 120);
static_assert(offsetof(PlugInFilterRecord, imageMode) == 128);
static_assert(offsetof(PlugInFilterRecord, platformData) == 188);
static_assert(offsetof(PlugInFilterRecord, advanceState) == 224);
static_assert(sizeof(PlugInAcquireRecord) == 1448);
static_assert(offsetof(PlugInAcquireRecord, data) == 804);
static_assert(offsetof(PlugInAcquireRecord, hostSig) == 1092);
static_assert(offsetof(PlugInAcquireRecord, diskSpace) == 1144);
static_assert(offsetof(PlugInAcquireRecord, platformData) == 1192);
static_assert(offsetof(PlugInAcquireRecord, acquireAgain) == 1210);
static_assert(offsetof(PlugInAcquireRecord, advanceState) == 1228);
#endif
