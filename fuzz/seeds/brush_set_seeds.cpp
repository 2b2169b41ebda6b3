// Writes the brush set reader's seeds with kiln's own writer: two sets of 3 and 0 brushes, and
// one set of one brush with a drawn picture.
#include "fuzz/seeds/seed_writer.h"
#include "fuzz/support/kiln_engine.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/brush_sets.h"
#include "kiln/paint/thumbnail.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

CNamedBrush* MakeBrush(const char* name, int size, int soft)
{
    auto* descriptor = new CBrushDescriptor;
    descriptor->SetParam(BRUSH_PARAM_SIZE, size);
    descriptor->SetParam(BRUSH_PARAM_SOFT_EDGE, soft);
    descriptor->SetParam(BRUSH_PARAM_OPACITY, 100);
    descriptor->SetParam(BRUSH_PARAM_SPACING, 15);
    descriptor->SetDynamics(DYN_TARGET_SIZE, DYN_SOURCE_PRESSURE, 50);
    return new CNamedBrush(descriptor, name);
}

void Write(const char* name, CBrushSetManager& sets)
{
    const std::string path = fuzz::SeedPath("brush_sets", name);
    if (!ReplaceFileThrough(path.c_str(), [&](int file) { return sets.WriteSets(file); }))
    {
        std::fprintf(stderr, "cannot write seed %s\n", path.c_str());
        std::exit(1);
    }
    sets.SetModified(0);
}

}  // namespace

int main(int argc, char** argv)
{
    fuzz::SetCorpusRoot(argc, argv);
    fuzz::StartTileEngine();
    if (!AllocThumbnailBuffer())
        return 1;
    {
        CBrushSetManager sets;
        CThumbnail picture;
        picture.Clear();
        auto* round = new CBrushSet("Round", &picture);
        round->AppendBrush(MakeBrush("Hard 4", 4, 0));
        round->AppendBrush(MakeBrush("Soft 12", 12, 100));
        round->AppendBrush(MakeBrush("Soft 30", 30, 80));
        sets.AppendSet(round);
        sets.AppendSet(new CBrushSet("Empty", &picture));
        Write("seed-two-sets.brs", sets);
    }
    {
        CBrushSetManager sets;
        CThumbnail picture;
        picture.Clear();
        if (picture.Lock())
        {
            picture.DrawLine(4, 4, 59, 59);
            picture.MarkChanged();
            picture.Unlock();
        }
        auto* set = new CBrushSet("Line", &picture);
        set->AppendBrush(MakeBrush("Brush", 8, 50));
        sets.AppendSet(set);
        Write("seed-one-brush.brs", sets);
    }
    FreeThumbnailBuffer();
    return 0;
}
