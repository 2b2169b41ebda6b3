// PNG files of surfaces, written through a temporary file in the target's folder.

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/win32/gdi/engine.h"

namespace w32
{

namespace
{

void PngError(png_structp png, png_const_charp)
{
    std::longjmp(png_jmpbuf(png), 1);
}

void PngWarning(png_structp, png_const_charp)
{
}

// Only plain data lives in this frame: libpng leaves it with longjmp on errors.
bool WritePngStream(FILE* file, int width, int height, png_bytep* rows)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

namespace
{

bool WriteSurfacePngFile(const Surface& surface, const char* path)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(surface.m_width) * surface.m_height * 3);
    std::vector<png_bytep> rows(static_cast<size_t>(surface.m_height));
    for (int y = 0; y < surface.m_height; ++y)
    {
        uint8_t* out = pixels.data() + static_cast<size_t>(y) * surface.m_width * 3;
        const uint32_t* in = surface.Row(y);
        for (int x = 0; x < surface.m_width; ++x)
        {
            out[3 * x] = static_cast<uint8_t>(in[x] >> 16);
            out[3 * x + 1] = static_cast<uint8_t>(in[x] >> 8);
            out[3 * x + 2] = static_cast<uint8_t>(in[x]);
        }
        rows[static_cast<size_t>(y)] = out;
    }
    std::string temporary;
    int fd = w32::OpenReplacement(path, &temporary);
    if (fd < 0)
        return false;
    FILE* file = fdopen(fd, "wb");
    if (!file)
    {
        close(fd);
        unlink(temporary.c_str());
        return false;
    }
    bool ok = WritePngStream(file, surface.m_width, surface.m_height, rows.data());
    ok = std::fclose(file) == 0 && ok;
    bool renamed = false;
    ok = ok && w32::CommitReplacement(temporary.c_str(), path, 0, &renamed);
    if (!ok && !renamed)
        unlink(temporary.c_str());
    return ok;
}

} // namespace

bool WriteSurfacePng(const Surface& surface, const char* path)
{
    if (!path || !*path || surface.m_width <= 0 || surface.m_height <= 0)
        return false;
    try
    {
        return WriteSurfacePngFile(surface, path);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

bool WriteBitmapPng(HBITMAP bitmap, const char* path)
{
    Surface* surface = BitmapSurface(bitmap);
    return surface && WriteSurfacePng(*surface, path);
}

} // namespace w32
