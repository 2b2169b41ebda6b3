// The text tool's click: TEXT_DIALOG over the main frame, and the text object it accepted
// placed so that the text itself starts at the click.
#include "kiln/app/document_window.h"

#include "kiln/app/application.h"
#include "kiln/app/shell_globals.h"
#include "kiln/document/composition.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/string_items.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/paint/stroke_palettes.h"
#include "kiln/tools/text_tool.h"
#include "kiln/tools/tool_dispatch.h"

namespace
{

// The last click of the text tool in image pixels; the program starts at the origin.
CIntPoint g_textPoint(0, 0);

} // namespace

int CDocumentWindow::ShowTextDialog(CIntPoint click)
{
    g_textPoint = ViewPointToImage(click);
    CTextEntry entry;
    const int result = RunTextDialog(Shell().m_frame, &entry);
    if (result == TEXT_DIALOG_FAILED)
        return 0;
    if (result != TEXT_DIALOG_ENTERED)
        return 1;
    CComposition* composition = GetComposition();
    IStrokePalettes* palettes = g_strokePalettesService.Require();
    if (!composition || !palettes)
    {
        delete entry.lines;
        return 1;
    }
    CColor color;
    palettes->GetPaintColorForMode(composition->GetColorMode(), composition->GetColorTable(),
                                   &color);
    CObjectLayer* object = MakeTextObject(composition, &entry, color);
    if (!object)
        return 1;
    ResetObjectOutlines();
    composition->DeselectAllObjects();
    const int border = entry.settings.border;
    if (!composition->AddObject(object, g_textPoint - CIntPoint(border, border)))
    {
        delete object;
        return 1;
    }
    InvalidateAll();
    if (!composition->IsKilnMode())
        object->RecordOperation(OP_NONE, nullptr, 0);
    RestartRenderJob();
    MarkAllRefreshes(1);
    if (g_app)
        g_app->SelectToolByPalette(TOOLNO_SELECT);
    return 1;
}
