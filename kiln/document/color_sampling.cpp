// The colours under a point: an object's from its tile states, and the composition's three
// colours for the eyedropper and the Info readout.
#include "kiln/color/color_modes.h"
#include "kiln/document/composition.h"
#include "kiln/document/object_layer.h"
#include "kiln/tiles/tiled_image.h"

int CObjectLayer::ReadColorAt(CIntPoint p, int n, CColor* color, CColor* older, int sampleSize,
                              const CColorTable* colorTable) const
{
    return GetLevel(n)->GetPixelColors(DocumentToLocal(p, n), color, older, sampleSize, colorTable);
}

int CComposition::SampleColorAt(CIntPoint point, CColor* composite, CColor* object, CColor* older,
                                int sampleSize) const
{
    const int mode = GetColorMode();
    *object = MakeBlackColor(mode);
    *older = MakeBlackColor(mode);
    const int level = GetViewLevel();
    const int compositeRead =
        m_compositeImage->ReadColorAt(point, level, composite, older, sampleSize, m_colorTable);
    int objectRead = 1;
    if (CObjectLayer* top = GetTopVisibleObjectAt(point))
        objectRead = top->ReadColorAt(point, level, object, older, sampleSize, m_colorTable);
    return compositeRead || objectRead;
}
