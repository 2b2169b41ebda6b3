// The texture under a replayed dab.
#include "kiln/paint/nib_texture.h"

#include "kiln/paint/texture_set.h"

CTexturePattern* FindReplayPattern(const CPointerList* objectTextureNames, std::int32_t selector)
{
    if (selector == NO_TEXTURE || !objectTextureNames)
        return nullptr;
    const CTextureSet* set = GetTextureSet();
    return set ? set->GetTextureBySelector(objectTextureNames, selector) : nullptr;
}

int IsInvertedTexture(std::int32_t selector)
{
    return (static_cast<std::uint32_t>(selector) & TEXTURE_SELECTOR_INVERT) != 0;
}

CTile* FillReplayPattern(CTexturePattern* pattern, std::int32_t selector, int level,
                         CIntPoint position, CIntPoint size)
{
    if (!pattern)
        return nullptr;
    if (selector & TEXTURE_SELECTOR_SCALE)
    {
        const int anchor = (selector & TEXTURE_SELECTOR_LEVEL_MASK) >> TEXTURE_SELECTOR_LEVEL_SHIFT;
        if (anchor > level)
            return pattern->GetPatternTileEnlarged(position, size, anchor - level);
        if (anchor < level)
            return pattern->GetPatternTileReduced(position, size, anchor - level);
    }
    return pattern->GetPatternTile(position, size);
}
