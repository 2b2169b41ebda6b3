// Writes the path readers' seed inputs with the path model's own writer.
#include "fuzz/seeds/seed_writer.h"

#include "kiln/document/path_collection.h"

#include <cstdio>
#include <filesystem>

namespace {

void Add(CPathCollection* collection, std::initializer_list<CRealPoint> points, bool closed)
{
    collection->AppendNewPath();
    for (CRealPoint p : points)
        collection->AddAnchorToLastPath(p);
    CPath* path = collection->GetPath(collection->GetCount() - 1);
    path->SetClosed(closed);
    path->SetEnded(closed);
}

void Write(const CPathCollection& collection, const char* name)
{
    const std::string path = fuzz::SeedPath("path_file", name);
    std::filesystem::remove(path);
    if (!collection.WritePathFile(path.c_str()))
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    fuzz::SetCorpusRoot(argc, argv);
    CPathCollection empty;
    Write(empty, "seed-empty.pth");

    CPathCollection outline;
    outline.SetName("Outline");
    Add(&outline, {CRealPoint(10, 20), CRealPoint(110, 20), CRealPoint(60, 90)}, true);
    outline.GetPath(0)->GetAnchor(0)->SetOutHandle(CRealPoint(30, -5));
    outline.GetPath(0)->GetAnchor(1)->SetKind(ANCHOR_SYMMETRICAL);
    outline.GetPath(0)->GetAnchor(2)->SetSelected(1);
    Add(&outline, {CRealPoint(-7, 3), CRealPoint(200, 300)}, false);
    Write(outline, "seed-two-paths.pth");
    return 0;
}
