#include "kiln/app/size_dialog_services.h"

#include "kiln/app/application.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/pxd_file.h"
#include "kiln/foundation/color_values.h"
#include "kiln/foundation/messages.h"
#include "kiln/palettes/objects_palette.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/swatches_palette.h"
#include "kiln/palettes/tools_palette.h"

#include <new>

namespace size_dialog_services
{

void GetBackgroundColor(int colorMode, const CColorTable* table, CColor* color)
{
    if (CToolsPalette* tools = GetPalettes().tools)
        tools->GetColorForMode(colorMode, color, table);
    else
        *color = CColor();
}

int BuildSwatchesColorTable(CColorTable* table)
{
    CSwatchesPalette* swatches = GetPalettes().swatches;
    if (!swatches)
        return 0;
    swatches->BuildColorTable(table);
    return 1;
}

int OpenNewDocument(CComposition* composition)
{
    auto* document = new (std::nothrow) CImageDocument(
        composition, CApplicationBase::GetMdiClientSize(), nullptr, FILE_FORMAT_PXD);
    if (!document)
    {
        delete composition;
        ReportSystemError();
        return 0;
    }
    // A document without a window could never be closed.
    if (!document->GetView())
    {
        delete document;
        ReportSystemError();
        return 0;
    }
    return 1;
}

void InvalidateObjectsList()
{
    if (CObjectsPalette* objects = GetPalettes().objects)
        objects->InvalidateList();
}

} // namespace size_dialog_services
