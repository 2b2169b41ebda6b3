// Every screen refresh of kiln goes through these: 24-bit DIB bands set or stretched onto the
// screen, and FillRect of backgrounds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <win32.h>

#include "platform/win32/gdi/engine.h"

namespace
{

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
// kiln's band buffer.
constexpr int BAND_BYTES = 57344;

struct Band
{
    BITMAPINFOHEADER header;
    std::vector<uint8_t> bits;
    int rows;
};

Band MakeBand(int width)
{
    Band band;
    int stride = ((width * 24 + 31) / 32) * 4;
    band.rows = BAND_BYTES / stride;
    std::memset(&band.header, 0, sizeof(band.header));
    band.header.biSize = sizeof(BITMAPINFOHEADER);
    band.header.biWidth = width;
    band.header.biHeight = band.rows;
    band.header.biPlanes = 1;
    band.header.biBitCount = 24;
    band.header.biCompression = BI_RGB;
    band.header.biSizeImage = static_cast<DWORD>(stride * band.rows);
    band.bits.resize(static_cast<size_t>(stride) * band.rows);
    for (size_t i = 0; i < band.bits.size(); ++i)
        band.bits[i] = static_cast<uint8_t>(i * 7);
    return band;
}

void MegapixelsPerSecond(benchmark::State& state, long long pixelsPerIteration)
{
    state.counters["MPix/s"] = benchmark::Counter(static_cast<double>(pixelsPerIteration) *
                                                      static_cast<double>(state.iterations()) / 1e6,
                                                  benchmark::Counter::kIsRate);
}

void SetDIBitsToDeviceBands(benchmark::State& state)
{
    w32::SetScreenSize(SCREEN_WIDTH, SCREEN_HEIGHT);
    HDC dc = GetDC(nullptr);
    Band band = MakeBand(SCREEN_WIDTH);
    const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(&band.header);
    long long pixels = 0;
    for (auto _ : state)
    {
        pixels = 0;
        for (int y = 0; y < SCREEN_HEIGHT; y += band.rows)
        {
            int rows = std::min(band.rows, SCREEN_HEIGHT - y);
            SetDIBitsToDevice(dc, 0, y, SCREEN_WIDTH, rows, 0, 0, 0, rows, band.bits.data(), info,
                              DIB_RGB_COLORS);
            pixels += static_cast<long long>(rows) * SCREEN_WIDTH;
        }
        benchmark::DoNotOptimize(w32::ScreenSurface().Row(0)[0]);
    }
    MegapixelsPerSecond(state, pixels);
    ReleaseDC(nullptr, dc);
}

// Argument: destination pixels per source pixel (1 = same size, 2 = zoomed in).
void StretchDIBitsBands(benchmark::State& state)
{
    int zoom = static_cast<int>(state.range(0));
    w32::SetScreenSize(SCREEN_WIDTH, SCREEN_HEIGHT);
    HDC dc = GetDC(nullptr);
    Band band = MakeBand(SCREEN_WIDTH / zoom);
    const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(&band.header);
    long long pixels = 0;
    for (auto _ : state)
    {
        pixels = 0;
        for (int y = 0; y < SCREEN_HEIGHT; y += band.rows * zoom)
        {
            StretchDIBits(dc, 0, y, SCREEN_WIDTH, band.rows * zoom, 0, 0, SCREEN_WIDTH / zoom,
                          band.rows, band.bits.data(), info, DIB_RGB_COLORS, SRCCOPY);
            pixels += static_cast<long long>(std::min(band.rows * zoom, SCREEN_HEIGHT - y)) *
                      SCREEN_WIDTH;
        }
        benchmark::DoNotOptimize(w32::ScreenSurface().Row(0)[0]);
    }
    MegapixelsPerSecond(state, pixels);
    ReleaseDC(nullptr, dc);
}

void FillRectScreen(benchmark::State& state)
{
    w32::SetScreenSize(SCREEN_WIDTH, SCREEN_HEIGHT);
    HDC dc = GetDC(nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(192, 192, 192));
    RECT all{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    for (auto _ : state)
    {
        FillRect(dc, &all, brush);
        benchmark::DoNotOptimize(w32::ScreenSurface().Row(0)[0]);
    }
    MegapixelsPerSecond(state, static_cast<long long>(SCREEN_WIDTH) * SCREEN_HEIGHT);
    DeleteObject(brush);
    ReleaseDC(nullptr, dc);
}

} // namespace

BENCHMARK(SetDIBitsToDeviceBands)->Unit(benchmark::kMillisecond);
BENCHMARK(StretchDIBitsBands)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(FillRectScreen)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
