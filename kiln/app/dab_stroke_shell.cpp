#include "kiln/app/dab_stroke_shell.h"

#include "kiln/app/application.h"
#include "kiln/paint/texture_set.h"

namespace
{

class CApplicationDabStrokeShell final : public IDabStrokeShell
{
public:
    int GetMinTabletPressure() override { return g_app ? g_app->GetMinTabletPressure() : 0; }

    CTexturePattern* FindStrokeTexture(CPointerList* textureNames, std::int32_t* selector) override
    {
        *selector = -1;
        CTextureSet* set = g_app ? g_app->GetTextureManager() : nullptr;
        if (!set)
            return nullptr;
        const TextureSelector s = set->GetSelector(textureNames);
        CTexturePattern* texture = set->GetTextureBySelector(textureNames, s);
        if (texture)
            *selector = s;
        return texture;
    }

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
