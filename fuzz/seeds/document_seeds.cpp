// Writes the seeds of the document readers with kiln's own writers: PXD documents in Direct
// and Kiln mode, indexed with a colour table, with paths and names, and a ".pth" file.
#include "fuzz/seeds/seed_writer.h"
#include "fuzz/support/kiln_document_engine.h"

#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/document/composition.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/path_collection.h"
#include "kiln/document/pxd_file.h"
#include "kiln/operations/operation_ids.h"

#include <cstdio>
#include <cstdlib>

namespace {

void Check(int ok, const char* what)
{
    if (!ok)
    {
        std::fprintf(stderr, "seed %s failed\n", what);
        std::exit(1);
    }
}

CObjectLayer* NewObject(int width, int height, int mode, int kiln)
{
    auto* object = new CObjectLayer(width, height, mode, MakeWhiteColor(mode),
                                    GetModeChannelCount(mode), 3, kiln);
    Check(object->IsValid(), "object");
    return object;
}

CPathCollection* Triangle()
{
    auto* path = new CPathCollection;
    Check(path->SetName("Outline"), "path name");
    Check(path->AddAnchorToLastPath(CRealPoint(10, 12)), "anchor");
    Check(path->AddAnchorToLastPath(CRealPoint(90, 12)), "anchor");
    Check(path->AddAnchorToLastPath(CRealPoint(50, 70)), "anchor");
    return path;
}

void Write(CComposition* c, const char* file)
{
    int cancelled = 0;
    std::string path = fuzz::SeedPath("pxd", file);
    Check(WritePxdFile(c, path.c_str(), &cancelled), file);
    delete c;
}

}  // namespace

int main(int argc, char** argv)
{
    fuzz::SetCorpusRoot(argc, argv);
    fuzz::StartKilnDocumentEngine();

    auto* direct = new CComposition(200, 150, 1, 300.0, 0, COLOR_MODE_RGB,
                                    MakeWhiteColor(COLOR_MODE_RGB), 0, nullptr);
    CObjectLayer* a = NewObject(130, 140, COLOR_MODE_RGB, 0);
    Check(a->SetName("Background"), "name");
    Check(direct->AddObject(a, CIntPoint(0, 0)), "add");
    CObjectLayer* b = NewObject(20, 10, COLOR_MODE_RGB, 0);
    b->SetOpacity(100);
    b->SetSelected(1);
    Check(direct->AddObject(b, CIntPoint(150, -4)), "add");
    Check(direct->PutPath(0, Triangle(), 1), "path");
    direct->SetClippingPathIndex(0);
    Write(direct, "seed-direct.pxd");

    auto* table = new CColorTable;
    table->SetVoidIndex(1);
    auto* indexed = new CComposition(40, 30, 0, 72.0, 1, COLOR_MODE_INDEXED,
                                     MakeZeroColor(COLOR_MODE_INDEXED), 0, table);
    Check(indexed->AddObject(NewObject(40, 30, COLOR_MODE_INDEXED, 0), CIntPoint(0, 0)), "add");
    Write(indexed, "seed-indexed.pxd");

    auto* kiln = new CComposition(300, 200, 0, 72.0, 0, COLOR_MODE_GRAY,
                                  MakeWhiteColor(COLOR_MODE_GRAY), 1, nullptr);
    CObjectLayer* k = NewObject(150, 100, COLOR_MODE_GRAY, 1);
    Check(k->RecordCheckpoint(0), "checkpoint");
    Check(k->RecordInts(OP_INVERT), "invert");
    Check(k->RecordCheckpoint(0), "checkpoint");
    Check(k->RecordFillMask(120), "mask");
    Check(kiln->AddObject(k, CIntPoint(30, 40)), "add");
    Write(kiln, "seed-kiln.pxd");

    CPathCollection* path = Triangle();
    std::string pth = fuzz::SeedPath("pth", "seed-triangle.pth");
    Check(path->WritePathFile(pth.c_str()), "pth");
    delete path;
    return 0;
}
