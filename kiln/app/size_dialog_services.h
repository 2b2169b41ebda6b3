// The application's side of New Image, Resize Image, Palette Options and the object dialogs:
// what their shell questions need of the palettes and the document list.
#pragma once

#include "kiln/dialogs/image_size_dialogs.h"
#include "kiln/dialogs/object_dialogs.h"
#include "kiln/foundation/messages.h"

class CColor;
class CColorTable;
class CComposition;

namespace size_dialog_services
{

// The Tools palette's background colour in the mode; black without the palette.
void GetBackgroundColor(int colorMode, const CColorTable* table, CColor* color);
int BuildSwatchesColorTable(CColorTable* table);
// An untitled PXD document of the MDI client's size; 0 after the failure was reported.
int OpenNewDocument(CComposition* composition);
void InvalidateObjectsList();

} // namespace size_dialog_services
