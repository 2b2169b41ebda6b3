// The texture under a replayed dab.
#pragma once

#include "kiln/foundation/int_geometry.h"

#include <cstdint>

class CPointerList;
class CTexturePattern;
class CTile;

// The pattern of the application's texture set that entry (selector & 0x7FFF) of the object's
// texture name list names; null for no texture or no such pattern.
CTexturePattern* FindReplayPattern(const CPointerList* objectTextureNames, std::int32_t selector);
// The selector's Invert bit: texture values read as 255 - t.
int IsInvertedTexture(std::int32_t selector);
// The pattern tile filled for a piece at its level position: enlarged or reduced when the
// selector's Scale bit anchors the texture at another level than the job's.
CTile* FillReplayPattern(CTexturePattern* pattern, std::int32_t selector, int level,
                         CIntPoint position, CIntPoint size);
