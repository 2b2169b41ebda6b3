// Compiled into the test programs that link the documents.
#include "kiln/testing/document_test_services.h"

#include "kiln/document/compositing.h"
#include "kiln/document/image_document.h"
#include "kiln/document/outline_source.h"
#include "kiln/kernels/mask_operations.h"
#include "kiln/testing/engine_services.h"
#include "kiln/tiles/swap_files.h"
#include "kiln/tiles/tile_services.h"

namespace kiln_test
{
namespace
{

CTestDocumentPreferences g_documentPreferences;
CRefusingFileFormats g_refusingFileFormats;
CCancelledSaveDialogs g_cancelledSaveDialogs;

void InstallDocumentServices()
{
    // What the application implements for the documents; its own set-up puts them in place.
    g_documentApplicationService.Install(&g_documentPreferences);
    g_documentFileFormatsService.Install(&g_refusingFileFormats);
    g_documentSaveDialogsService.Install(&g_cancelledSaveDialogs);
    g_levelFillService.Install(&GetCompositingLevelFill());
    g_outlineSourceService.Install(&GetDocumentOutlineSource());
}

void InstallDocumentStandIns()
{
    CDocumentTestServices& s = DocumentTestServices();
    s = CDocumentTestServices();
    g_currentToolService.Install(&s.m_currentTool);
}

CTestServiceLayer g_documentLayer(TestLayer::Document, &InstallDocumentServices,
                                  &InstallDocumentStandIns);

} // namespace

CDocumentTestServices& DocumentTestServices()
{
    static CDocumentTestServices services;
    return services;
}

} // namespace kiln_test
