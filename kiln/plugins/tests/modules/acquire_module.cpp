// The test acquire modules: one source, one kind per build (ACQ_KIND, and ACQ_INDEX for the
// numbered ones). Each notes its calls in AcquireTestLog and delivers the pixels of
// acquire_module_log.h.
#include <win32.h>

#include "kiln/plugins/plugin_interface.h"
#include "kiln/plugins/tests/modules/acquire_module_log.h"

#include <cstdio>
#include <cstring>

#ifndef ACQ_INDEX
#define ACQ_INDEX 0
#endif
// Which entry points the module exports: 0 "ENTRYPOINT", 1 only the one its property list names,
// 2 "ENTRYPOINT1" and "ENTRYPOINT3" (its "_8BAM" resources 1 and 3).
#ifndef ACQ_EXPORTS
#define ACQ_EXPORTS 0
#endif

extern "C"
{
    extern AcquireModuleLog AcquireTestLog;
    AcquireModuleLog AcquireTestLog = {};
}

namespace
{

enum Layout
{
    SINGLE, // one plane a pass, blocks of rows
    CHUNKY, // all planes, pixel after pixel
    PLANAR, // all planes in one block, a block of rows each
    BITS,   // 1 bit a pixel
};

struct Config
{
    const char* name;
    int mode;
    int depth;
    int planes;
    int width;
    int height;
    std::int32_t resolution;
    Layout layout;
    int blockRows;
    int images;
    int constant; // every pixel this value, or -1 for AcquirePixel
};

constexpr std::int32_t PPI_72 = 72 * 65536;

Config ConfigOf(int kind, int entry)
{
    switch (kind)
    {
    case ACQ_RGB:
        return {"RGB Source", PLUGIN_MODE_RGB, 8, 3, 17, 10, PPI_72 + 32768, CHUNKY, 3, 1, -1};
    case ACQ_CMYK:
        return {"CMYK Source", PLUGIN_MODE_CMYK, 8, 4, 6, 5, 300 * 65536, PLANAR, 5, 1, -1};
    case ACQ_BITMAP:
        return {"Bitmap Source", PLUGIN_MODE_BITMAP, 1, 1, 13, 4, PPI_72, BITS, 4, 1, -1};
    case ACQ_INDEXED:
        return {"Indexed Source", PLUGIN_MODE_INDEXED, 8, 1, 9, 6, PPI_72, SINGLE, 6, 1, -1};
    case ACQ_NARROW:
        return {"Narrow Source", PLUGIN_MODE_GRAY, 8, 1, 16, 6, PPI_72, SINGLE, 6, 1, -1};
    case ACQ_AGAIN:
        return {"Twice Source", PLUGIN_MODE_GRAY, 8, 1, 5, 4, PPI_72, SINGLE, 4, 2, -1};
    case ACQ_ERROR:
        return {"Failing Source", PLUGIN_MODE_GRAY, 8, 1, 8, 8, PPI_72, SINGLE, 4, 1, -1};
    case ACQ_EMPTY:
        return {"Empty Source", PLUGIN_MODE_GRAY, 8, 1, 7, 3, PPI_72, SINGLE, 3, 1, -1};
    case ACQ_ZERO_SIZE:
        return {"Zero Source", PLUGIN_MODE_GRAY, 8, 1, 0, 5, PPI_72, SINGLE, 5, 1, -1};
    case ACQ_NEGATIVE_SIZE:
        return {"Negative Source", PLUGIN_MODE_GRAY, 8, 1, 5, -3, PPI_72, SINGLE, 5, 1, -1};
    case ACQ_WIDE_RECT:
        return {"Wide Source", PLUGIN_MODE_GRAY, 8, 1, 6, 4, PPI_72, SINGLE, 4, 1, -1};
    case ACQ_BAD_PLANES:
        return {"Planes Source", PLUGIN_MODE_GRAY, 8, 1, 4, 4, PPI_72, CHUNKY, 4, 1, -1};
    case ACQ_SHORT_ROWS:
        return {"Short Source", PLUGIN_MODE_GRAY, 8, 1, 6, 4, PPI_72, SINGLE, 4, 1, -1};
    case ACQ_NAMED_ENTRY:
        return {"Named Entry Source", PLUGIN_MODE_GRAY, 8, 1, 3, 3, PPI_72, SINGLE, 3, 1, -1};
    case ACQ_LEGACY:
        return {entry == 1 ? "Legacy One" : "Legacy Two",
                PLUGIN_MODE_GRAY,
                8,
                1,
                4,
                4,
                PPI_72,
                SINGLE,
                4,
                1,
                entry == 1 ? 10 : 20};
    case ACQ_NO_NAME:
        return {"", PLUGIN_MODE_GRAY, 8, 1, 2, 2, PPI_72, SINGLE, 2, 1, -1};
    case ACQ_MANY:
        return {"", PLUGIN_MODE_GRAY, 8, 1, 2, 2, PPI_72, SINGLE, 2, 1, ACQ_INDEX};
    case ACQ_PREPARE_STOP:
        return {"Cancelled Source", PLUGIN_MODE_GRAY, 8, 1, 2, 2, PPI_72, SINGLE, 2, 1, -1};
    case ACQ_START_ERROR:
        return {"Broken Source", PLUGIN_MODE_GRAY, 8, 1, 2, 2, PPI_72, SINGLE, 2, 1, -1};
    case ACQ_DEEP:
        return {"Deep Source", PLUGIN_MODE_GRAY, 16, 1, 2, 2, PPI_72, SINGLE, 2, 1, -1};
    case ACQ_ADVANCE:
        return {"Advancing Source", PLUGIN_MODE_GRAY, 8, 1, 6, 6, PPI_72, SINGLE, 2, 1, -1};
    case ACQ_USER_STOP:
        return {"Stopping Source", PLUGIN_MODE_GRAY, 8, 1, 6, 6, PPI_72, SINGLE, 2, 1, -1};
    default:
        return {"Grey Source", PLUGIN_MODE_GRAY, 8, 1, 20, 9, PPI_72, SINGLE, 4, 1, -1};
    }
}

// ---- the resources ----

unsigned char g_pipl[600];
char g_manyName[32];
const unsigned char g_legacyOne[] = "\x03\x00Legacy One";
const unsigned char g_legacyTwo[] = "\x03\x00Legacy Two";
const unsigned char g_legacyOther[] = "\x02\x00Not an acquisition";
PlugInResource g_resources[4];

void PutU32(unsigned char* at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(v >> (8 * i));
}

// A property list: an optional 'name' (Pascal string) and 'wx86' (C string).
unsigned long MakePiPL(const char* name, const char* entryName)
{
    std::size_t at = 10;
    std::uint32_t count = 0;
    auto property = [&](std::uint32_t key, const unsigned char* data, std::size_t length)
    {
        PutU32(g_pipl + at, 0x3842494Du);
        PutU32(g_pipl + at + 4, key);
        PutU32(g_pipl + at + 8, 0);
        PutU32(g_pipl + at + 12, static_cast<std::uint32_t>(length));
        std::memcpy(g_pipl + at + 16, data, length);
        at += 16 + ((length + 3) & ~std::size_t{3});
        ++count;
    };
    if (name && name[0])
    {
        unsigned char pascal[256];
        pascal[0] = static_cast<unsigned char>(std::strlen(name));
        std::memcpy(pascal + 1, name, pascal[0]);
        property(0x6E616D65u, pascal, pascal[0] + 1u);
    }
    if (entryName)
        property(0x77783836u, reinterpret_cast<const unsigned char*>(entryName),
                 std::strlen(entryName) + 1);
    PutU32(g_pipl + 2, 1);
    PutU32(g_pipl + 6, count);
    return static_cast<unsigned long>(at);
}

PlugInResourceTable MakeTable()
{
    const int kind = ACQ_KIND;
    if (kind == ACQ_LEGACY)
    {
        g_resources[0] = {"_8BAM", MAKEINTRESOURCEA(1), g_legacyOne, sizeof g_legacyOne};
        g_resources[1] = {"_8BAM", MAKEINTRESOURCEA(2), g_legacyOther, sizeof g_legacyOther};
        g_resources[2] = {"_8BAM", MAKEINTRESOURCEA(3), g_legacyTwo, sizeof g_legacyTwo};
        return {3, g_resources};
    }
    const char* name = ConfigOf(kind, 0).name;
    if (kind == ACQ_MANY)
    {
        std::snprintf(g_manyName, sizeof g_manyName, "Source %02d", ACQ_INDEX);
        name = g_manyName;
    }
    const char* entryName = kind == ACQ_NAMED_ENTRY ? "AcquireNamedEntry"
                            : kind == ACQ_NO_NAME   ? "ENTRYPOINT"
                                                    : nullptr;
    g_resources[0] = {"PiPL", MAKEINTRESOURCEA(16000), g_pipl, MakePiPL(name, entryName)};
    return {1, g_resources};
}

} // namespace

extern "C"
{
    extern const struct PlugInResourceTable PlugInResourceTable;
    const struct PlugInResourceTable PlugInResourceTable = MakeTable();
}

namespace
{

// ---- the run ----

struct State
{
    Config config;
    int image = 0;
    int nextRow = 0;
    int nextPlane = 0;
    int continues = 0;
    int done = 0;
};
State g_state;
std::intptr_t g_expectedDataWord = 0;
unsigned char g_block[64 * 1024];

std::uint8_t Value(const Config& c, int x, int y, int plane, int image)
{
    return c.constant >= 0 ? static_cast<std::uint8_t>(c.constant)
                           : AcquirePixel(x, y, plane, image);
}

bool AllZero(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        if (bytes[i])
            return false;
    return true;
}

void NotePrepare(PlugInAcquireRecord* r)
{
    AcquireModuleLog& log = AcquireTestLog;
    log.clearedAtPrepare =
        r->imageMode == 0 && r->imageSize.v == 0 && r->imageSize.h == 0 && r->depth == 0 &&
        r->planes == 0 && r->imageHRes == 0 && !r->data && r->rowBytes == 0 &&
        r->acquireAgain == 0 && AllZero(r->redLUT, sizeof r->redLUT) &&
        AllZero(r->filename, sizeof r->filename) && AllZero(r->reserved1, sizeof r->reserved1) &&
        AllZero(r->reserved3, sizeof r->reserved3) && AllZero(r->reserved4, sizeof r->reserved4) &&
        !r->resourceProcs && !r->hostProc;
    log.hostSig = r->hostSig;
    log.hostModes = r->hostModes;
    log.maxData = r->maxData;
    log.diskSpace = r->diskSpace;
    log.frame = r->platformData ? r->platformData->hwnd : reinterpret_cast<void*>(-1);
    if (r->bufferProcs)
    {
        PlugInBufferProcs* procs = r->bufferProcs;
        log.bufferVersion = procs->bufferProcsVersion;
        log.bufferCount = procs->numBufferProcs;
        PIBufferID id = nullptr;
        if (procs->allocateProc(64, &id) == 0 && id)
        {
            auto* bytes = static_cast<unsigned char*>(procs->lockProc(id, 0));
            if (bytes)
            {
                std::memset(bytes, 7, 64);
                procs->unlockProc(id);
                log.bufferWorked = procs->spaceProc() > 0;
            }
            procs->freeProc(id);
        }
    }
    log.abortAnswer = r->abortProc ? r->abortProc() : -1;
    if (r->progressProc)
        r->progressProc(1, 2);
    if (r->processEvent)
        r->processEvent(nullptr);
    // The host must hand this back untouched, across images too.
    r->filename[0] = 0x5A;
}

void Start(PlugInAcquireRecord* r)
{
    const Config& c = g_state.config;
    if (g_state.image > 0)
        AcquireTestLog.recordKept = r->filename[0] == 0x5A && r->acquireAgain == 1;
    g_state.nextRow = 0;
    g_state.nextPlane = 0;
    g_state.continues = 0;
    g_state.done = 0;
    r->imageMode = static_cast<std::int16_t>(c.mode);
    r->imageSize.h = static_cast<std::int16_t>(c.width);
    r->imageSize.v = static_cast<std::int16_t>(c.height);
    r->depth = static_cast<std::int16_t>(c.depth);
    r->planes = static_cast<std::int16_t>(c.planes);
    r->imageHRes = c.resolution;
    r->imageVRes = c.resolution;
    r->rowBytes = 0;
    if (c.mode == PLUGIN_MODE_INDEXED)
        for (int i = 0; i < 256; ++i)
        {
            r->redLUT[i] = AcquireLut(0, i);
            r->greenLUT[i] = AcquireLut(1, i);
            r->blueLUT[i] = AcquireLut(2, i);
        }
}

void SetRect(PlugInAcquireRecord* r, int left, int top, int right, int bottom)
{
    r->theRect.left = static_cast<std::int16_t>(left);
    r->theRect.top = static_cast<std::int16_t>(top);
    r->theRect.right = static_cast<std::int16_t>(right);
    r->theRect.bottom = static_cast<std::int16_t>(bottom);
}

// The next block into the record, or data none when the image is complete.
void NextBlock(PlugInAcquireRecord* r, int kind)
{
    State& s = g_state;
    const Config& c = s.config;
    r->data = nullptr;
    if (s.done)
        return;
    const int image = s.image;
    if (c.layout == BITS)
    {
        const int rowBytes = (c.width + 7) / 8 + 1;
        std::memset(g_block, 0, sizeof g_block);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                if (AcquireBit(x, y))
                    g_block[y * rowBytes + x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
        SetRect(r, 0, 0, c.width, c.height);
        r->loPlane = r->hiPlane = 0;
        r->rowBytes = rowBytes;
        r->colBytes = 1;
        r->planeBytes = 0;
        r->data = g_block;
        s.done = 1;
        return;
    }
    if (c.layout == PLANAR)
    {
        const int rowBytes = c.width + 3;
        const int planeBytes = rowBytes * c.height + 7;
        for (int p = 0; p < c.planes; ++p)
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                    g_block[p * planeBytes + y * rowBytes + x] = Value(c, x, y, p, image);
        SetRect(r, 0, 0, c.width, c.height);
        r->loPlane = 0;
        r->hiPlane = static_cast<std::int16_t>(c.planes - 1);
        r->rowBytes = rowBytes;
        r->colBytes = 1;
        r->planeBytes = planeBytes;
        r->data = g_block;
        s.done = 1;
        return;
    }
    const int top = s.nextRow;
    const int bottom = top + c.blockRows < c.height ? top + c.blockRows : c.height;
    if (c.layout == CHUNKY)
    {
        const int planes = kind == ACQ_BAD_PLANES ? 4 : c.planes;
        const int rowBytes = c.width * planes + 5;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < c.width; ++x)
                for (int p = 0; p < planes; ++p)
                    g_block[(y - top) * rowBytes + x * planes + p] = Value(c, x, y, p, image);
        SetRect(r, 0, top, c.width, bottom);
        r->loPlane = 0;
        r->hiPlane = static_cast<std::int16_t>(planes - 1);
        r->rowBytes = rowBytes;
        r->colBytes = static_cast<std::int16_t>(planes);
        r->planeBytes = 1;
        r->data = g_block;
        s.nextRow = bottom;
        s.done = bottom >= c.height;
        return;
    }
    // SINGLE: rows of one plane, the planes one after the other.
    int left = 0;
    int right = c.width;
    int rowTop = top;
    int rowBottom = bottom;
    if (kind == ACQ_NARROW)
    {
        left = 4;
        right = 10;
    }
    else if (kind == ACQ_WIDE_RECT)
    {
        left = -2;
        right = c.width + 3;
        rowTop = -1;
        rowBottom = c.height + 2;
    }
    const int width = right - left;
    const int rowBytes = kind == ACQ_SHORT_ROWS ? width - 1 : width + 2;
    const int p = s.nextPlane;
    for (int y = rowTop; y < rowBottom; ++y)
        for (int x = left; x < right; ++x)
            g_block[(y - rowTop) * rowBytes + (x - left)] =
                x >= 0 && y >= 0 ? Value(c, x, y, p, image) : 0;
    SetRect(r, left, rowTop, right, rowBottom);
    r->loPlane = r->hiPlane = static_cast<std::int16_t>(p);
    r->rowBytes = rowBytes;
    r->colBytes = 1;
    r->planeBytes = 0;
    r->data = g_block;
    s.nextRow = kind == ACQ_WIDE_RECT ? c.height : bottom;
    if (s.nextRow >= c.height)
    {
        s.nextRow = 0;
        s.nextPlane = p + 1;
    }
    s.done = s.nextPlane >= c.planes;
}

std::int16_t Continue(PlugInAcquireRecord* r, int kind)
{
    State& s = g_state;
    ++s.continues;
    if (kind == ACQ_EMPTY)
    {
        r->data = nullptr;
        return 0;
    }
    if (kind == ACQ_ERROR && s.continues == 2)
        return -9;
    if (kind == ACQ_USER_STOP && s.continues == 2)
        return 1;
    if (kind == ACQ_ADVANCE)
    {
        AcquireModuleLog& log = AcquireTestLog;
        r->data = nullptr;
        log.advanceResults[log.advanceCount++] = r->advanceState();
        while (!s.done && log.advanceCount < 8)
        {
            NextBlock(r, kind);
            log.advanceResults[log.advanceCount++] = r->advanceState();
        }
        r->data = nullptr;
        return 0;
    }
    NextBlock(r, kind);
    return 0;
}

void Entry(std::int16_t selector, void* record, std::intptr_t* data, std::int16_t* result,
           int entry)
{
    AcquireModuleLog& log = AcquireTestLog;
    auto* r = static_cast<PlugInAcquireRecord*>(record);
    const int kind = ACQ_KIND;
    if (log.calls < ACQUIRE_LOG_CALLS)
        log.selectors[log.calls] = selector;
    ++log.calls;
    if (selector == ACQUIRE_SELECTOR_PREPARE)
    {
        log.dataWordChanged = *data != 0;
        g_state = State();
        g_state.config = ConfigOf(kind, entry);
        g_expectedDataWord = reinterpret_cast<std::intptr_t>(&g_state);
    }
    else if (*data != g_expectedDataWord)
    {
        log.dataWordChanged = 1;
    }
    *data = g_expectedDataWord;
    *result = 0;
    switch (selector)
    {
    case ACQUIRE_SELECTOR_PREPARE:
        NotePrepare(r);
        if (kind == ACQ_PREPARE_STOP)
            *result = 1;
        break;
    case ACQUIRE_SELECTOR_START:
        Start(r);
        if (kind == ACQ_START_ERROR)
            *result = -5;
        break;
    case ACQUIRE_SELECTOR_CONTINUE:
        *result = Continue(r, kind);
        break;
    case ACQUIRE_SELECTOR_FINISH:
        ++g_state.image;
        r->acquireAgain = g_state.image < g_state.config.images ? 1 : 0;
        break;
    default:
        *result = -1;
        break;
    }
}

} // namespace

extern "C"
{
#if ACQ_EXPORTS == 1
    void AcquireNamedEntry(std::int16_t selector, void* record, std::intptr_t* data,
                           std::int16_t* result)
    {
        Entry(selector, record, data, result, 0);
    }
#elif ACQ_EXPORTS == 2
    void ENTRYPOINT1(std::int16_t selector, void* record, std::intptr_t* data, std::int16_t* result)
    {
        Entry(selector, record, data, result, 1);
    }
    void ENTRYPOINT3(std::int16_t selector, void* record, std::intptr_t* data, std::int16_t* result)
    {
        Entry(selector, record, data, result, 3);
    }
#else
    void ENTRYPOINT(std::int16_t selector, void* record, std::intptr_t* data, std::int16_t* result)
    {
        Entry(selector, record, data, result, 0);
    }
#endif
}
