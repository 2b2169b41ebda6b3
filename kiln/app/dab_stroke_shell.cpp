#include "kiln/app/dab_stroke_shell.h"

#include "kiln/app/application.h"
#include "kiln/paint/texture_set.h"

namespace
{

class CApplicationDabStrokeShell final : public IDabStrokeShell
{
public:
    int GetMinTabletPressure() override { return g_app ? g_app->GetMinTabletPressure() : 0; }

    CTexturePattern* FindStrokeTexture(CPointerList* textureNames, int level,
                                       std::int32_t* selector, int* inverted) override
    {
        *selector = NO_TEXTURE;
        *inverted = 0;
        CTextureSet* set = g_app ? g_app->GetTextureManager() : nullptr;
        if (!set)
            return nullptr;
        TextureSelector s = set->GetSelector(textureNames);
        CTexturePattern* texture =
            s == NO_TEXTURE ? nullptr : set->GetTextureBySelector(textureNames, s);
        if (!texture)
            return nullptr;
        *inverted = (static_cast<std::uint32_t>(s) & TEXTURE_SELECTOR_INVERT) != 0;
        if (s & TEXTURE_SELECTOR_SCALE)
            s |= level << TEXTURE_SELECTOR_LEVEL_SHIFT;
        *selector = s;
        return texture;
    }

    // A live stroke paints at the level its selector anchors the texture to, where the
    // replay's fill is the pattern at 1:1 too.
    CTile* GetTexturePiece(CTexturePattern* texture, std::int32_t, CIntPoint origin,
                           CIntPoint size) override
    {
        return texture->GetPatternTile(origin, size);
    }
};

CApplicationDabStrokeShell g_applicationDabStrokeShell;

} // namespace

IDabStrokeShell& GetApplicationDabStrokeShell()
{
    return g_applicationDabStrokeShell;
}
