// Fixtures of the engine and object tests: a running tile memory with its swap files in a
// scratch folder, the refusing heap installed, a filled registry and compound table, and helpers
// over the journal and the stamps of levels.
#pragma once

#include "kiln/foundation/memory.h"
#include "kiln/operations/compound_operations.h"
#include "kiln/operations/operation_journal.h"
#include "kiln/operations/operation_registry.h"
#include "kiln/operations/tile_operation.h"
#include "kiln/testing/engine_fixture.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/files.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/refusing_heap.h"
#include "kiln/testing/tile_memory_fixture.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/tile.h"
#include "kiln/tiles/tile_services.h"
#include "kiln/tiles/tiled_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <stdlib.h>

namespace engine_test
{

using kiln_test::LevelPixel;
using kiln_test::PaintLevel;
using kiln_test::SetLevelPixel;

// A running engine: tile memory, product table, the level globals, the registry and the
// compound table.
class CEngineTest : public kiln_test::CEngineTest
{
protected:
    long BudgetKB() const override { return (512 + 8) * 16; }
};

// The stamps of every tile of a level are at least n.
inline bool AllTilesAtLeast(CTiledImage* level, int n)
{
    for (int r = 0; r < level->GetTileRows(); ++r)
        for (int c = 0; c < level->GetTileColumns(); ++c)
            if (level->GetTileStampAt(c, r) < n)
                return false;
    return true;
}

// Registry positions of the journal's records, in order.
inline std::vector<int> JournalPositions(COperationJournal* journal)
{
    std::vector<int> positions;
    for (int i = 0; i < journal->GetCount(); ++i)
    {
        int position = -1;
        journal->GetPosition(i, &position);
        positions.push_back(position);
    }
    return positions;
}

// The ids of the journal's records, in order.
inline std::vector<int> JournalIds(COperationJournal* journal, COperationRegistry* registry)
{
    std::vector<int> ids;
    for (int position : JournalPositions(journal))
        ids.push_back(registry->GetIdAt(position));
    return ids;
}

} // namespace engine_test
