// One named gradient of the gradient editor: 256 colours with an opacity table, its shape and
// blend mode; its 2,348-byte file record; and the current gradient the gradient recorders
// paint with (installed by the painting engine, which keeps the user's gradient set).
#pragma once

#include "kiln/foundation/base_object.h"
#include "kiln/foundation/service_slot.h"

#include <cstdint>

constexpr int GRADIENT_NAME_BYTES = 32;
constexpr int GRADIENT_ENTRIES = 256;
constexpr int GRADIENT_FILE_RECORD_BYTES =
    GRADIENT_NAME_BYTES + GRADIENT_ENTRIES * 8 + GRADIENT_ENTRIES + 12;

class CGradient : public CBaseObject
{
public:
    // Black to white in RGB, opaque, Line shape, blend mode 0.
    CGradient();
    ~CGradient() override;
    CGradient(const CGradient&) = delete;
    CGradient& operator=(const CGradient&) = delete;

    // At most 31 characters; the rest of the field zero.
    void SetName(const char* name);
    const char* GetName() const { return m_name; }
    // Everything but the name.
    void CopyFrom(const CGradient& other);

    // Entry i (0..255) in the gradient's colour mode, four channels.
    const std::uint16_t* GetColor(int i) const { return m_colors[i]; }
    void SetColor(int i, const std::uint16_t* channels);
    std::uint8_t GetOpacity(int i) const { return m_opacity[i]; }
    void SetOpacity(int i, std::uint8_t value) { m_opacity[i] = value; }
    std::int32_t GetColorMode() const { return m_colorMode; }
    void SetColorMode(std::int32_t mode) { m_colorMode = mode; }
    // The shape index (0 Line .. 8 Folds) and the blend mode: the record's two setting words.
    std::int32_t GetShape() const { return m_shape; }
    void SetShape(std::int32_t shape) { m_shape = shape; }
    std::int32_t GetBlendMode() const { return m_blendMode; }
    void SetBlendMode(std::int32_t mode) { m_blendMode = mode; }

    // A new gradient (the caller owns it) from one record, or null.
    static CGradient* Read(int file);
    int Write(int file) const;

private:
    char m_name[GRADIENT_NAME_BYTES];
    std::uint16_t m_colors[GRADIENT_ENTRIES][4];
    std::uint8_t m_opacity[GRADIENT_ENTRIES];
    std::int32_t m_colorMode;
    std::int32_t m_shape;
    std::int32_t m_blendMode;
};

// The gradient the gradient tool and Colorize paint with (the gradient editor's current one).
class ICurrentGradient
{
public:
    // Null when there is none.
    virtual const CGradient* GetCurrentGradient() = 0;

protected:
    ~ICurrentGradient() = default;
};

extern CServiceSlot<ICurrentGradient> g_currentGradientService;
