// The texture under a replayed dab.
#include "kiln/paint/brush_nib.h"

CTexturePattern* CBrushNib::FindReplayTexture(const CDabReplayRequest& request) const
{
    if (request.textureSelector == TEXTURE_SELECTOR_NONE || !UsesTables())
        return nullptr;
    // No texture set is kept by this build yet: a selector names no pattern.
    return nullptr;
}

CTile* CBrushNib::FillReplayTexture(const CDabReplayRequest&, CIntPoint, CIntPoint) const
{
    return nullptr;
}
