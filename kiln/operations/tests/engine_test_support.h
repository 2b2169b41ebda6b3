// Fixtures of the engine and object tests: a scratch folder, a heap that refuses on demand, a
// running tile memory with its swap files in the scratch folder, a filled registry and compound
// table, and helpers that read and write pixels of an object's levels.
#pragma once

#include "kiln/document/object_layer.h"
#include "kiln/foundation/memory.h"
#include "kiln/operations/compound_operations.h"
#include "kiln/operations/operation_journal.h"
#include "kiln/operations/operation_registry.h"
#include "kiln/operations/tile_operation.h"
#include "kiln/testing/engine_services.h"
#include "kiln/tiles/product_table.h"
#include "kiln/tiles/tests/scratch_folder.h"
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

using ::CScratchFolder;

// The heap behind MemAlloc; while armed it refuses the next n requests after letting `skip`
// through.
class CRefusingHeap
{
public:
    static void Install() { SetMemoryHeap(&Allocate, &Release); }
    static void Remove()
    {
        Disarm();
        SetMemoryHeap(nullptr, nullptr);
    }
    static void Arm(int skip, int count)
    {
        s_skip = skip;
        s_count = count;
    }
    static void Disarm() { s_count = 0; }

private:
    static void* Allocate(std::size_t size)
    {
        if (s_count > 0)
        {
            if (s_skip > 0)
                --s_skip;
            else
            {
                --s_count;
                return nullptr;
            }
        }
        return std::malloc(size ? size : 1);
    }
    static void Release(void* block) { std::free(block); }

    static inline int s_skip = 0;
    static inline int s_count = 0;
};

// A running engine: tile memory, product table, the level globals, the registry and the
// compound table, with the progress hooks cleared.
class CEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_scratch.Path().empty());
        CRefusingHeap::Install();
        ASSERT_TRUE(BuildProductTable());
        std::string swap = m_scratch.File("Kiln.swp");
        ASSERT_TRUE(InitTileMemory(BudgetKB(), swap.c_str(), swap.c_str()));
        ASSERT_TRUE(InitLevelGlobals());
        RegisterFactories();
        m_registry = new COperationRegistry;
        ASSERT_TRUE(m_registry);
        ASSERT_TRUE(m_registry->FillBuiltins());
        SetOperationRegistry(m_registry);
        m_compounds = new CCompoundOperationTable;
        ASSERT_TRUE(m_compounds);
        ASSERT_TRUE(m_compounds->FillBuiltins());
        SetCompoundTable(m_compounds);
    }
    void TearDown() override
    {
        SetOperationRegistry(nullptr);
        SetCompoundTable(nullptr);
        delete m_registry;
        delete m_compounds;
        ClearOperationFactories();
        ReleaseLevelGlobals();
        ShutdownTileMemory();
        FreeProductTable();
        CRefusingHeap::Remove();
        kiln_test::InstallTestServices();
    }

    // Registrations a test needs before the registry is filled.
    virtual void RegisterFactories() {}
    virtual long BudgetKB() const { return (512 + 8) * 16; }

    CScratchFolder m_scratch;
    COperationRegistry* m_registry = nullptr;
    CCompoundOperationTable* m_compounds = nullptr;
};

// Reading and writing single pixels of a level's current state, making planes as needed.
inline int PixelAt(CTiledImage* level, int x, int y, int c)
{
    CIntPoint tile(x >> 7, y >> 7);
    CTileStateStack* stack = level->GetTileStackAt(tile);
    if (!stack)
        return -1;
    CTile* plane = c < 0 ? stack->GetMaskPlane(0) : stack->GetPlane(c, 0);
    if (!plane)
        return 0;
    if (plane->IsSolid())
        return plane->GetSolidValue();
    if (!plane->Lock())
        return -1;
    int v = plane->GetPixel(x & 127, y & 127);
    plane->Unlock();
    return v;
}

inline void SetPixelAt(CTiledImage* level, int x, int y, int c, int value)
{
    CIntPoint tile(x >> 7, y >> 7);
    CTileStateStack* stack = level->GetTileStackAt(tile);
    ASSERT_TRUE(stack);
    ASSERT_TRUE(stack->EnsurePlane(c, 0));
    CTile* plane = stack->GetPlane(c, 0);
    ASSERT_TRUE(plane->Lock());
    plane->SetPixel(x & 127, y & 127, static_cast<std::uint8_t>(value));
    plane->MarkDirty();
    plane->Unlock();
}

// Fills every pixel of channel c of a level with f(x, y).
template <typename F>
void PaintLevel(CTiledImage* level, int c, F f)
{
    std::vector<std::uint8_t> row(static_cast<std::size_t>(level->GetWidth()));
    for (int y = 0; y < level->GetHeight(); ++y)
    {
        for (int x = 0; x < level->GetWidth(); ++x)
            row[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(f(x, y));
        ASSERT_TRUE(level->PutRow(y, c, row.data()));
    }
}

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
