#include "kiln/formats/file_types.h"

#include "kiln/color/color_modes.h"

#include <cctype>
#include <cstring>

namespace
{

// Images a format holds: a colour mode with from .. to planes (the mode's channels and the
// extra channels the format stores beside them).
struct CModeRange
{
    int m_mode;
    int m_minPlanes;
    int m_maxPlanes;
};

struct CFileType
{
    int m_format;
    const char* m_extensions; // ';'-separated, first is the main one
    const char* m_filter;
    const char* m_saveTitle;
    bool m_openable;
    bool m_renderedSave;
    bool m_reader; // built behind the read dispatcher
    bool m_writer; // built behind the write dispatcher
    CModeRange m_modes[4];
};

constexpr CModeRange NO_MODE = {-1, 0, 0};

// Which images each outside format takes is decided here and nowhere else. A format without a
// writer in this build takes none, so that nothing offers a save that would fail.
const CFileType g_fileTypes[] = {
    {FILE_FORMAT_BMP, "bmp;dib", "Windows Bitmap (*.bmp)", "Save Bitmap as:", true, true, true,
     true, {{COLOR_MODE_RGB, 3, 4}, {COLOR_MODE_GRAY, 1, 1}, {COLOR_MODE_INDEXED, 1, 1}, NO_MODE}},
    // DCS is offered for CMYK images although no menu names it: it is the one format that
    // hands a separator its process plates as they are.
    {FILE_FORMAT_DCS, "dcs", "DCS (*.dcs)", "Save DCS as:", false, false, false, true,
     {{COLOR_MODE_CMYK, 4, 4}, NO_MODE, NO_MODE, NO_MODE}},
    {FILE_FORMAT_EPS, "eps", "EPS (*.eps)", "Save EPS as:", true, true, true, true,
     {{COLOR_MODE_RGB, 3, 3}, {COLOR_MODE_CMYK, 4, 4}, {COLOR_MODE_GRAY, 1, 1}, NO_MODE}},
    {FILE_FORMAT_LRG, "lrg", "Kiln Large Format (*.lrg)", "Save LRG as:", true, false, false,
     false,
     {{COLOR_MODE_RGB, 3, 32}, {COLOR_MODE_CMYK, 4, 32}, {COLOR_MODE_GRAY, 1, 32},
      {COLOR_MODE_INDEXED, 1, 32}}},
    {FILE_FORMAT_PICT, "pct;pict", "PICT (*.pct)", "Save PICT as:", true, true, true, true,
     {{COLOR_MODE_RGB, 3, 3}, {COLOR_MODE_GRAY, 1, 1}, {COLOR_MODE_INDEXED, 1, 1}, NO_MODE}},
    {FILE_FORMAT_TARGA, "tga", "Targa (*.tga)", "Save Targa as:", true, true, true, true,
     {{COLOR_MODE_RGB, 3, 4}, {COLOR_MODE_GRAY, 1, 1}, {COLOR_MODE_INDEXED, 1, 1}, NO_MODE}},
    {FILE_FORMAT_TIFF, "tif;tiff", "TIFF (*.tif)", "Save TIFF as:", true, true, true, true,
     {{COLOR_MODE_RGB, 3, 8}, {COLOR_MODE_CMYK, 4, 8}, {COLOR_MODE_GRAY, 1, 8},
      {COLOR_MODE_INDEXED, 1, 1}}},
    {FILE_FORMAT_GIF, "gif", "GIF (*.gif)", "Save GIF as:", true, true, true, true,
     {{COLOR_MODE_INDEXED, 1, 1}, {COLOR_MODE_GRAY, 1, 1}, NO_MODE, NO_MODE}},
    {FILE_FORMAT_JPEG, "jpg;jpeg;jpe", "JPEG (*.jpg)", "Save JPEG as:", true, true, true, true,
     {{COLOR_MODE_RGB, 3, 3}, {COLOR_MODE_CMYK, 4, 4}, {COLOR_MODE_GRAY, 1, 1}, NO_MODE}},
    {FILE_FORMAT_PHOTO_CD, "pcd", "Photo CD (*.pcd)", "", true, false, true, false,
     {NO_MODE, NO_MODE, NO_MODE, NO_MODE}},
    {FILE_FORMAT_SCITEX, "sct;ct", "Scitex CT (*.sct)", "Save Scitex CT as:", true, true, true,
     true, {{COLOR_MODE_CMYK, 4, 4}, {COLOR_MODE_GRAY, 1, 1}, NO_MODE, NO_MODE}},
    {FILE_FORMAT_PNG, "png", "PNG (*.png)", "Save PNG as:", true, true, true, true,
     {{COLOR_MODE_RGB, 3, 4}, {COLOR_MODE_GRAY, 1, 2}, {COLOR_MODE_INDEXED, 1, 1}, NO_MODE}},
    {FILE_FORMAT_CURVE, "crv", "Kiln Curve (*.crv)", "Save Curve as:", false, false, false, false,
     {NO_MODE, NO_MODE, NO_MODE, NO_MODE}},
    {FILE_FORMAT_LEVELS, "lvl", "Kiln Level (*.lvl)", "Save Level as:", false, false, false,
     false, {NO_MODE, NO_MODE, NO_MODE, NO_MODE}},
    {FILE_FORMAT_KEY_TABLE, "kcb", "Kiln Key (*.kcb)", "Save Key Table as:", false, false, false,
     false, {NO_MODE, NO_MODE, NO_MODE, NO_MODE}},
    {FILE_FORMAT_PALETTE, "pal", "Kiln Palette (*.pal)", "Save Color Palette as:", false, false,
     false, false, {NO_MODE, NO_MODE, NO_MODE, NO_MODE}},
    {FILE_FORMAT_SWAP, "", "", "", false, false, false, false,
     {NO_MODE, NO_MODE, NO_MODE, NO_MODE}},
    {FILE_FORMAT_PXD, "pxd", "Kiln Document (*.pxd)", "Save Kiln Document as:", false, false,
     false, false, {NO_MODE, NO_MODE, NO_MODE, NO_MODE}},
    {FILE_FORMAT_SCRIPT, "", "", "", false, false, false, false,
     {NO_MODE, NO_MODE, NO_MODE, NO_MODE}},
    {FILE_FORMAT_PATH, "pth", "Kiln Path (*.pth)", "Save Path as:", false, false, false, false,
     {NO_MODE, NO_MODE, NO_MODE, NO_MODE}},
    {FILE_FORMAT_INKS, "ink", "Kiln Inks (*.ink)", "Save Inks as:", false, false, false, false,
     {NO_MODE, NO_MODE, NO_MODE, NO_MODE}},
    {FILE_FORMAT_PHOTOSHOP, "psd", "Photoshop 3.0 (*.psd)", "Save Photoshop as:", true, true,
     true, true,
     {{COLOR_MODE_RGB, 3, 24}, {COLOR_MODE_CMYK, 4, 24}, {COLOR_MODE_GRAY, 1, 24},
      {COLOR_MODE_INDEXED, 1, 1}}},
    {FILE_FORMAT_COLOR_TABLE, "ctb", "Kiln Color Table (*.ctb)", "Save Color Table as:", false,
     false, false, false, {NO_MODE, NO_MODE, NO_MODE, NO_MODE}},
    {FILE_FORMAT_BRUSHES, "brs", "Brushes (*.brs)", "Save Brush Set as:", false, false, false,
     false, {NO_MODE, NO_MODE, NO_MODE, NO_MODE}},
    {FILE_FORMAT_GRADIENTS, "grd", "Gradients (*.grd)", "Save Gradient Set as:", false, false,
     false, false, {NO_MODE, NO_MODE, NO_MODE, NO_MODE}},
    {FILE_FORMAT_TEXTURES, "txr", "Textures (*.txr)", "Save Texture Set as:", false, false,
     false, false, {NO_MODE, NO_MODE, NO_MODE, NO_MODE}},
};

const CFileType* FindType(int format)
{
    for (const CFileType& type : g_fileTypes)
        if (type.m_format == format)
            return &type;
    return nullptr;
}

bool ListHas(const char* list, const char* lower)
{
    std::size_t n = std::strlen(lower);
    for (const char* p = list; *p;)
    {
        const char* end = std::strchr(p, ';');
        std::size_t len = end ? static_cast<std::size_t>(end - p) : std::strlen(p);
        if (len == n && std::strncmp(p, lower, n) == 0)
            return true;
        if (!end)
            break;
        p = end + 1;
    }
    return false;
}

std::string Patterns(const CFileType& type)
{
    std::string out;
    for (const char* p = type.m_extensions; *p;)
    {
        const char* end = std::strchr(p, ';');
        std::size_t len = end ? static_cast<std::size_t>(end - p) : std::strlen(p);
        if (!out.empty())
            out += ';';
        out += "*.";
        out.append(p, len);
        if (!end)
            break;
        p = end + 1;
    }
    return out;
}

} // namespace

int FileTypeFromExtension(const char* extension, int* format)
{
    if (!extension || !format)
        return 0;
    std::size_t n = std::strlen(extension);
    if (n == 0 || n > 254)
        return 0;
    std::string lower(extension);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const CFileType& type : g_fileTypes)
    {
        if (type.m_extensions[0] && ListHas(type.m_extensions, lower.c_str()))
        {
            *format = type.m_format;
            return 1;
        }
    }
    return 0;
}

int FormatFromFileName(const char* path, int* format)
{
    if (!path)
        return 0;
    const char* dot = std::strrchr(path, '.');
    const char* slash = std::strrchr(path, '/');
    const char* back = std::strrchr(path, '\\');
    if (back > slash)
        slash = back;
    if (!dot || (slash && dot < slash))
        return 0;
    return FileTypeFromExtension(dot + 1, format);
}

int IsOpenableFormat(int format)
{
    const CFileType* type = FindType(format);
    return type && type->m_openable ? 1 : 0;
}

int IsRenderedSaveFormat(int format)
{
    const CFileType* type = FindType(format);
    return type && type->m_renderedSave ? 1 : 0;
}

std::int64_t GetSureFileTiles(int format, std::int64_t imageTiles)
{
    switch (format)
    {
    case FILE_FORMAT_BMP:
    case FILE_FORMAT_SCITEX:
    case FILE_FORMAT_EPS:
    case FILE_FORMAT_DCS:
        return imageTiles;
    default:
        return 0;
    }
}

int FormatSupportsImage(int format, int colorMode, int channelCount, int pxdAllowed)
{
    if (format == FILE_FORMAT_PXD)
        return pxdAllowed ? 1 : 0;
    const CFileType* type = FindType(format);
    if (!type)
        return 0;
    for (const CModeRange& range : type->m_modes)
        if (range.m_mode == colorMode && channelCount >= range.m_minPlanes &&
            channelCount <= range.m_maxPlanes)
            return 1;
    return 0;
}

int HasImageReader(int format)
{
    const CFileType* type = FindType(format);
    return type && type->m_reader ? 1 : 0;
}

int HasImageWriter(int format)
{
    const CFileType* type = FindType(format);
    return type && type->m_writer ? 1 : 0;
}

std::string GetFileTypeExtension(int format)
{
    const CFileType* type = FindType(format);
    if (!type)
        return std::string();
    const char* end = std::strchr(type->m_extensions, ';');
    return end ? std::string(type->m_extensions, end) : std::string(type->m_extensions);
}

std::string GetFileTypeFilter(int format)
{
    const CFileType* type = FindType(format);
    return type ? type->m_filter : "";
}

std::string GetFileTypeSaveTitle(int format)
{
    const CFileType* type = FindType(format);
    return type ? type->m_saveTitle : "";
}

const char* AllFormatsFilterName()
{
    return "All Formats";
}

std::string BuildOpenFilter()
{
    std::string all;
    std::string each;
    for (const CFileType& type : g_fileTypes)
    {
        if (!type.m_openable)
            continue;
        std::string patterns = Patterns(type);
        if (!all.empty())
            all += ';';
        all += patterns;
        each += type.m_filter;
        each += '\0';
        each += patterns;
        each += '\0';
    }
    std::string out = AllFormatsFilterName();
    out += '\0';
    out += all;
    out += '\0';
    out += each;
    return out;
}
