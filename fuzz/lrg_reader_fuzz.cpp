// The LRG reader over any bytes: the input is the file, its path block read with it. When it
// opens, every tile of every level is read, so that damaged tables and records are met; then the
// object is given back, and the file's handle with it.
#include "fuzz/support/fuzz_scratch.h"
#include "fuzz/support/lrg_engine.h"
#include "kiln/color/color_table.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/path_collection.h"
#include "kiln/formats/lrg_file.h"
#include "kiln/tiles/tiled_image.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureLrgEngine();
    std::string path = fuzz::WriteScratchFile("input.lrg", data, size);
    CLrgOpenInfo info;
    CPathCollection paths;
    CObjectLayer* object = OpenLrgFile(path.c_str(), 1, 1, &info, &paths);
    delete info.m_colorTable;
    if (!object)
    {
        if (info.m_result >= 0 || GetOpenFileRegistry()->GetEntryCount() != 0 || !paths.IsEmpty())
            __builtin_trap();
        return 0;
    }
    for (int i = 0; i < object->GetLevelCount(); ++i)
    {
        CTiledImage* level = object->GetLevel(i);
        for (int r = 0; r < level->GetTileRows(); ++r)
        {
            for (int c = 0; c < level->GetTileColumns(); ++c)
                level->GetTileStack(c, r);
            level->ReleaseTileRow(r);
        }
    }
    delete object;
    if (GetOpenFileRegistry()->GetEntryCount() != 0)
        __builtin_trap();
    return 0;
}
