// Compiled into the test programs that link the image file formats.
#include "kiln/testing/formats_test_services.h"

#include "kiln/document/compositing.h"
#include "kiln/formats/file_dialogs.h"
#include "kiln/formats/lrg_file.h"
#include "kiln/formats/relink_sources.h"
#include "kiln/testing/engine_services.h"
#include "kiln/tiles/tile_services.h"

namespace kiln_test
{
namespace
{

void InstallFormatsServices()
{
    g_levelFileSourceService.Install(&GetLrgLevelFileSource());
    g_renderedRowReleaseService.Install(&GetRenderedRowRelease());
    g_sourceFileQuestionService.Install(&GetFileDialogSourceQuestion());
}

void InstallFormatsStandIns()
{
    CFormatsTestServices& s = FormatsTestServices();
    s = CFormatsTestServices();
    g_loadFlagService.Install(&s.m_loadFlag);
}

CTestServiceLayer g_formatsLayer(TestLayer::Formats, &InstallFormatsServices,
                                 &InstallFormatsStandIns);

} // namespace

CFormatsTestServices& FormatsTestServices()
{
    static CFormatsTestServices services;
    return services;
}

} // namespace kiln_test
