// The painting engine's part of the test set-up (kiln_testing_paint): the nib's brush engine,
// footprints and recorded-dab renderer and the brush-style kernels, as the start-up installs
// them; and stand-ins for what the application shell answers the engine: no tablet and no
// texture for live strokes, and a current brush and Picker colour the test sets for the strokes
// the documents generate along paths and lines.
#pragma once

#include "kiln/document/object_strokes.h"
#include "kiln/foundation/color_values.h"
#include "kiln/paint/dab_core.h"

namespace kiln_test
{

// No tablet pressure floor and no texture.
class CTestDabStrokeShell final : public IDabStrokeShell
{
public:
    int GetMinTabletPressure() override { return 0; }
    CTexturePattern* FindStrokeTexture(CPointerList*, int, std::int32_t* selector,
                                       int* inverted) override
    {
        *selector = -1;
        *inverted = 0;
        return nullptr;
    }
    CTile* GetTexturePiece(CTexturePattern*, std::int32_t, CIntPoint, CIntPoint) override
    {
        return nullptr;
    }
};

// The brush the test names as current (none at first), no texture, and a Picker colour.
class CTestStrokeBrushes final : public IStrokeBrushes
{
public:
    const CBrushDescriptor* GetCurrentBrush() override { return m_brush; }
    int GetVariationFlags(CBrushNib* nib) override;
    double GetSpacingAtLevel(CBrushNib* nib, int level) override;
    int GetTextureReference(CPointerList*) override { return -1; }
    void GetPickerColor(int, CColor* color) override { *color = m_color; }

    const CBrushDescriptor* m_brush = nullptr;
    CColor m_color;
};

struct CPaintTestServices
{
    CTestDabStrokeShell m_dabStrokeShell;
    CTestStrokeBrushes m_strokeBrushes;
};

// Fresh after each InstallTestServices.
CPaintTestServices& PaintTestServices();

} // namespace kiln_test
