#include "kiln/document/gradient.h"

#include "kiln/color/color_modes.h"
#include "kiln/foundation/file_layer.h"

#include <cstring>

CServiceSlot<ICurrentGradient> g_currentGradientService("current gradient");

CGradient::CGradient()
    : m_name{}, m_colors{}, m_opacity{}, m_colorMode(COLOR_MODE_RGB), m_shape(0), m_blendMode(0)
{
    for (int i = 0; i < GRADIENT_ENTRIES; ++i)
    {
        for (int c = 0; c < 3; ++c)
            m_colors[i][c] = static_cast<std::uint16_t>(i);
        m_opacity[i] = 255;
    }
}

CGradient::~CGradient() = default;

void CGradient::SetName(const char* name)
{
    std::memset(m_name, 0, sizeof m_name);
    if (name)
        std::strncpy(m_name, name, GRADIENT_NAME_BYTES - 1);
}

void CGradient::CopyFrom(const CGradient& other)
{
    // The name stays: the editor's Save puts its edits into the gradient the user named.
    std::memcpy(m_colors, other.m_colors, sizeof m_colors);
    std::memcpy(m_opacity, other.m_opacity, sizeof m_opacity);
    m_colorMode = other.m_colorMode;
    m_shape = other.m_shape;
    m_blendMode = other.m_blendMode;
}

void CGradient::SetColor(int i, const std::uint16_t* channels)
{
    std::memcpy(m_colors[i], channels, sizeof m_colors[i]);
}

CGradient* CGradient::Read(int file)
{
    auto* gradient = new CGradient;
    if (!gradient)
        return nullptr;
    int ok = FileRead(file, gradient->m_name, GRADIENT_NAME_BYTES);
    for (int i = 0; i < GRADIENT_ENTRIES && ok; ++i)
        for (int c = 0; c < 4 && ok; ++c)
            ok = FileReadUInt16(file, &gradient->m_colors[i][c], ORDER_LITTLE_ENDIAN);
    ok = ok && FileRead(file, gradient->m_opacity, GRADIENT_ENTRIES) &&
         FileReadInt32(file, &gradient->m_colorMode, ORDER_LITTLE_ENDIAN) &&
         FileReadInt32(file, &gradient->m_shape, ORDER_LITTLE_ENDIAN) &&
         FileReadInt32(file, &gradient->m_blendMode, ORDER_LITTLE_ENDIAN);
    if (!ok)
    {
        delete gradient;
        return nullptr;
    }
    gradient->m_name[GRADIENT_NAME_BYTES - 1] = '\0';
    return gradient;
}

int CGradient::Write(int file) const
{
    // One block, so that a record is written whole or reported failed.
    std::uint8_t record[GRADIENT_FILE_RECORD_BYTES] = {};
    std::uint8_t* p = record;
    std::memcpy(p, m_name, GRADIENT_NAME_BYTES);
    p += GRADIENT_NAME_BYTES;
    for (int i = 0; i < GRADIENT_ENTRIES; ++i)
        for (int c = 0; c < 4; ++c)
        {
            *p++ = static_cast<std::uint8_t>(m_colors[i][c] & 255);
            *p++ = static_cast<std::uint8_t>(m_colors[i][c] >> 8);
        }
    std::memcpy(p, m_opacity, GRADIENT_ENTRIES);
    p += GRADIENT_ENTRIES;
    for (std::int32_t v : {m_colorMode, m_shape, m_blendMode})
        for (int b = 0; b < 4; ++b)
            *p++ = static_cast<std::uint8_t>((static_cast<std::uint32_t>(v) >> (8 * b)) & 255);
    return FileWrite(file, record, GRADIENT_FILE_RECORD_BYTES);
}
