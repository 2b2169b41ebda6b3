// Compiled into the test programs that link the painting engine.
#include "kiln/testing/paint_test_services.h"

#include "kiln/document/brush_table.h"
#include "kiln/document/object_transform.h"
#include "kiln/operations/stroke_operations.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/brush_nib.h"
#include "kiln/paint/nib_services.h"
#include "kiln/paint/style_kernels.h"
#include "kiln/testing/engine_services.h"
#include "kiln/tiles/tile_services.h"

namespace kiln_test
{
namespace
{

void InstallPaintServices()
{
    g_brushEngineService.Install(&GetNibBrushEngine());
    g_brushFootprintService.Install(&GetNibFootprints());
    g_strokeDabRendererService.Install(&GetNibDabRenderer());
    g_brushStyleKernelsService.Install(GetBrushStyleKernels());
}

void InstallPaintStandIns()
{
    CPaintTestServices& s = PaintTestServices();
    s = CPaintTestServices();
    g_dabStrokeShellService.Install(&s.m_dabStrokeShell);
    g_strokeBrushesService.Install(&s.m_strokeBrushes);
}

CTestServiceLayer g_paintLayer(TestLayer::Paint, &InstallPaintServices, &InstallPaintStandIns);

} // namespace

int CTestStrokeBrushes::GetVariationFlags(CBrushNib* nib)
{
    return nib->GetVariationFlags();
}

double CTestStrokeBrushes::GetSpacingAtLevel(CBrushNib* nib, int level)
{
    return nib->GetDescriptor()->GetSpacingAtLevel(level);
}

CPaintTestServices& PaintTestServices()
{
    static CPaintTestServices services;
    return services;
}

} // namespace kiln_test
