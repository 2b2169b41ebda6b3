// The nib services of the documents and the stroke operations.
#include "kiln/paint/nib_services.h"

#include "kiln/document/brush_table.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/object_transform.h"
#include "kiln/foundation/color_values.h"
#include "kiln/operations/stroke_operations.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/brush_nib.h"
#include "kiln/paint/tablet.h"

namespace
{

class CNibBrushEngine final : public IBrushEngine
{
public:
    CBrushNib* MakeNib(const CBrushDescriptor* descriptor, int kilnMode) override
    {
        if (!descriptor)
            return nullptr;
        CBrushNib* nib = new CBrushNib(*descriptor, kilnMode);
        if (nib && !nib->IsValid())
        {
            delete nib;
            nib = nullptr;
        }
        return nib;
    }
    void DeleteNib(CBrushNib* nib) override { delete nib; }
    int BuildDabCaches(CBrushNib* nib) override { return nib ? nib->RebuildDabCaches() : 0; }
    void ReleaseDabCaches(CBrushNib* nib) override
    {
        if (nib)
            nib->FreeDabCaches();
    }
    CBrushDescriptor* GetDescriptor(CBrushNib* nib) override
    {
        return nib ? nib->EditDescriptor() : nullptr;
    }
    int DescriptorsEqual(const CBrushDescriptor* a, const CBrushDescriptor* b) override
    {
        return a && b && a->Equals(*b) ? 1 : 0;
    }
    void PremultiplyTransform(CBrushDescriptor* descriptor, const CMatrix2x2& matrix) override
    {
        if (descriptor)
            descriptor->PreMultiplyTransform(matrix);
    }
    long DabCacheTiles(CBrushNib* nib) override { return nib ? nib->GetCacheCellCount() : 0; }
    CBrushDescriptor* NewDescriptor() override { return new CBrushDescriptor; }
    void DeleteDescriptor(CBrushDescriptor* descriptor) override { delete descriptor; }
    int ReadDescriptor(CBrushDescriptor* descriptor, int file) override
    {
        return descriptor ? descriptor->Read(file) : 0;
    }
    int WriteDescriptor(const CBrushDescriptor* descriptor, int file) override
    {
        return descriptor ? descriptor->Write(file) : 0;
    }
};

class CNibFootprints final : public IBrushFootprint
{
public:
    int GetSizeScaleExponent(CBrushNib* nib) override { return nib->GetSizeScale(); }
    // The extent of the dab under the object's matrix after the descriptor's own.
    CRealPoint GetDabHalfExtent(CBrushNib* nib, const CMatrix2x2& matrix, int level) override
    {
        const CMatrix2x2 both = CMatrix2x2::Multiply(matrix, nib->GetDescriptor()->GetTransform());
        const CIntPoint extent = nib->GetFootprintWith(both, level);
        return CRealPoint(extent.x / 2.0, extent.y / 2.0);
    }
    CIntPoint GetFootprint(CBrushNib* nib, int level) override { return nib->GetFootprint(level); }
};

class CNibDabRenderer final : public IStrokeDabRenderer
{
public:
    int GetSizeScale(CBrushNib* nib) override { return nib->GetSizeScale(); }
    CIntPoint GetFootprint(CBrushNib* nib, int level) override { return nib->GetFootprint(level); }
    int GetParam(CBrushNib* nib, int index) override { return nib->GetParam(index); }
    int PrepareStroke(CBrushNib* nib) override { return nib->PrepareStroke(); }
    int RenderDab(CBrushNib* nib, IHistoryObject* object, CIntPoint tile, CRealPoint point,
                  std::uint8_t variant, const std::uint16_t* color, int level, int colorMode,
                  std::int32_t textureSelector, std::uint8_t concentration, std::uint8_t opacity,
                  std::uint8_t blackness, int strokeMode, int strokeKind, CIntPoint cloneOffset,
                  int finalFlag) override
    {
        CObjectLayer* layer = dynamic_cast<CObjectLayer*>(object);
        if (!nib || !layer)
            return 0;
        return nib->RenderDab(layer, tile, point, variant, color, level, colorMode, textureSelector,
                              concentration, opacity, blackness, strokeMode, strokeKind,
                              cloneOffset, finalFlag);
    }
    // A generated dab's variations: no pressure, speed or direction, only the random part,
    // against the tablet's pressure range (0 without a tablet).
    void VaryDabColor(CBrushNib* nib, std::uint16_t* out, const std::uint16_t* color,
                      int colorMode) override
    {
        const CColor stroke(color[0], color[1], color[2], color[3]);
        nib->DynamicColor(out, stroke, colorMode, 0, 0, 0, 0, PressureRange(), 0);
    }
    std::uint8_t VaryDabSize(CBrushNib* nib) override
    {
        return static_cast<std::uint8_t>(nib->DynamicSizeVariant(0, 0, 0, 0, PressureRange(), 0));
    }
    std::uint8_t VaryDabConcentration(CBrushNib* nib) override
    {
        return nib->DynamicConcentration(0, 0, 0, 0, PressureRange(), 0);
    }
    std::uint8_t VaryDabBlackness(CBrushNib* nib) override
    {
        return nib->DynamicBlackness(0, 0, 0, 0, PressureRange(), 0);
    }
    int SampleAreaColor(CBrushNib* nib, IHistoryObject* object, CIntPoint tile, CRealPoint point,
                        int level, int colorMode, std::uint16_t* out) override
    {
        CObjectLayer* layer = dynamic_cast<CObjectLayer*>(object);
        if (!nib || !layer)
            return 0;
        std::int16_t means[4] = {0, 0, 0, 0};
        const int ok = nib->SampleMeanUnderDab(layer, tile, point, means, level, colorMode);
        for (int c = 0; c < 4; ++c)
            out[c] = static_cast<std::uint16_t>(means[c]);
        return ok;
    }

private:
    static int PressureRange() { return IsTabletActive() ? GetTabletMaxPressure() : 0; }
};

CNibBrushEngine g_nibBrushEngine;
CNibFootprints g_nibFootprints;
CNibDabRenderer g_nibDabRenderer;

} // namespace

IBrushEngine& GetNibBrushEngine()
{
    return g_nibBrushEngine;
}

IBrushFootprint& GetNibFootprints()
{
    return g_nibFootprints;
}

IStrokeDabRenderer& GetNibDabRenderer()
{
    return g_nibDabRenderer;
}
