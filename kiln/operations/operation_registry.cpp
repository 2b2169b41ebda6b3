#include "kiln/operations/operation_registry.h"
#include "kiln/operations/id_table.h"

#include "kiln/foundation/progress.h"
#include "kiln/operations/channel_operations.h"
#include "kiln/operations/neighbourhood_operations.h"
#include "kiln/operations/state_operations.h"
#include "kiln/operations/tile_operation.h"

#include "kiln/foundation/memory.h"

#include <cstring>

// Ids 0 to 15; 21 to 30; 51 to 58; 78, 79; 60 to 63; 70 to 77; 80, 81, 82; 100 to 105; 110,
// 111; 120 to 124; 189, 188; 130, 132; 140, 141; 151; 153 to 159; 170 to 174; 180 to 187.
const OperationId g_registeredOperationIds[REGISTERED_OPERATION_COUNT] = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  21,  22,  23,
    24,  25,  26,  27,  28,  29,  30,  51,  52,  53,  54,  55,  56,  57,  58,  78,  79,  60,  61,
    62,  63,  70,  71,  72,  73,  74,  75,  76,  77,  80,  81,  82,  100, 101, 102, 103, 104, 105,
    110, 111, 120, 121, 122, 123, 124, 189, 188, 130, 132, 140, 141, 151, 153, 154, 155, 156, 157,
    158, 159, 170, 171, 172, 173, 174, 180, 181, 182, 183, 184, 185, 186, 187};

namespace
{

COperationRegistry* g_operationRegistry = nullptr;
CCompoundOperationTable* g_compoundTable = nullptr;
TileOperationFactory g_factories[OPERATION_ID_LIMIT] = {};

bool IsRegisteredId(OperationId id)
{
    for (OperationId registered : g_registeredOperationIds)
        if (registered == id)
            return true;
    return false;
}

// The operations of this part of the program; null for the ids other parts supply.
CTileOperation* MakeBuiltinOperation(OperationId id)
{
    switch (id)
    {
    case OP_NONE:
        return new CTileOperation;
    case OP_GROUP_BEGIN:
        return new CGroupBeginOperation;
    case OP_UNDO:
        return new CUndoOperation;
    case OP_REDO:
        return new CRedoOperation;
    case OP_SET_TEXTURE:
        return new CSetTextureOperation;
    case OP_GROUP_RELEASE_PREVIOUS:
        return new CReleaseStateOperation;
    case OP_GROUP_PLACEHOLDER:
        return new CPlaceholderOperation;
    case OP_SET_CHANNEL_BIT0:
        return new CSetChannelBit0Operation;
    case OP_SET_CHANNEL_BIT1:
        return new CSetChannelBit1Operation;
    case OP_SET_CHANNEL_SELECTED:
        return new CSetChannelSelectedOperation;
    case OP_SET_CHANNEL_BIT3:
        return new CSetChannelBit3Operation;
    case OP_SET_CHANNEL_BIT4:
        return new CSetChannelBit4Operation;
    case OP_SET_CHANNEL_BIT5:
        return new CSetChannelBit5Operation;
    case OP_SET_ONLY_CHANNEL_BIT1:
        return new COnlyChannelBit1Operation;
    case OP_SELECT_ONLY_CHANNEL:
        return new CSelectOnlyChannelOperation;
    case OP_SET_CHANNEL_COLOR:
        return new CSetChannelColorOperation;
    case OP_SET_CHANNEL_FLAG:
        return new CSetChannelFlagOperation;
    case OP_ADD_CHANNEL:
        return new CAddChannelOperation;
    case OP_REMOVE_CHANNEL:
        return new CRemoveChannelOperation;
    case OP_SET_CHANNEL_MASKS:
        return new CSetChannelMasksOperation;
    case OP_RADIAL_BLUR:
        return new CRadialBlurOperation;
    case OP_OFFSET:
        return new COffsetOperation;
    case OP_CONVOLVE_3X3:
        return new CConvolve3Operation;
    default:
        return nullptr;
    }
}

bool IsBuiltinId(OperationId id)
{
    switch (id)
    {
    case OP_NONE:
    case OP_GROUP_BEGIN:
    case OP_UNDO:
    case OP_REDO:
    case OP_SET_TEXTURE:
    case OP_GROUP_RELEASE_PREVIOUS:
    case OP_GROUP_PLACEHOLDER:
    case OP_SET_CHANNEL_BIT0:
    case OP_SET_CHANNEL_BIT1:
    case OP_SET_CHANNEL_SELECTED:
    case OP_SET_CHANNEL_BIT3:
    case OP_SET_CHANNEL_BIT4:
    case OP_SET_CHANNEL_BIT5:
    case OP_SET_ONLY_CHANNEL_BIT1:
    case OP_SELECT_ONLY_CHANNEL:
    case OP_SET_CHANNEL_COLOR:
    case OP_SET_CHANNEL_FLAG:
    case OP_ADD_CHANNEL:
    case OP_REMOVE_CHANNEL:
    case OP_SET_CHANNEL_MASKS:
    case OP_RADIAL_BLUR:
    case OP_OFFSET:
    case OP_CONVOLVE_3X3:
        return true;
    default:
        return false;
    }
}

} // namespace

COperationRegistry::~COperationRegistry()
{
    for (int i = 0; i < m_count; ++i)
        delete m_entries[i].m_operation;
    MemFree(m_entries);
}

int COperationRegistry::Grow()
{
    return GrowIdTable(m_entries, m_count, m_capacity);
}

int COperationRegistry::Add(std::int32_t id, CTileOperation* operation)
{
    return InsertById(m_entries, m_count, m_capacity, id, operation);
}

std::int32_t COperationRegistry::FindPosition(std::int32_t id) const
{
    int at = FindIdIndex(m_entries, m_count, id);
    return at < 0 ? 0 : at;
}

bool COperationRegistry::Contains(std::int32_t id) const
{
    int position = FindPosition(id);
    return position < m_count && m_entries[position].m_id == id;
}

CTileOperation* COperationRegistry::GetOperation(std::int32_t position) const
{
    if (position < 0 || position >= m_count)
        return nullptr;
    return m_entries[position].m_operation;
}

std::int32_t COperationRegistry::GetIdAt(std::int32_t position) const
{
    if (position < 0 || position >= m_count)
        return -1;
    return m_entries[position].m_id;
}

int COperationRegistry::FillBuiltins()
{
    for (OperationId id : g_registeredOperationIds)
    {
        CTileOperation* operation = nullptr;
        if (IsBuiltinId(id))
        {
            if (!(operation = MakeBuiltinOperation(id)))
                return 0;
        }
        else if (TileOperationFactory factory = g_factories[id])
        {
            if (!(operation = factory()))
                return 0;
        }
        if (!Add(id, operation))
            return 0;
    }
    return 1;
}

int RegisterOperationFactory(OperationId id, TileOperationFactory factory)
{
    if (id < 0 || id >= OPERATION_ID_LIMIT || !IsRegisteredId(id) || IsBuiltinId(id))
        return 0;
    g_factories[id] = factory;
    return 1;
}

TileOperationFactory GetOperationFactory(OperationId id)
{
    return id >= 0 && id < OPERATION_ID_LIMIT ? g_factories[id] : nullptr;
}

void ClearOperationFactories()
{
    for (TileOperationFactory& factory : g_factories)
        factory = nullptr;
}

void SetOperationRegistry(COperationRegistry* registry)
{
    g_operationRegistry = registry;
}

COperationRegistry* GetOperationRegistry()
{
    return g_operationRegistry;
}

void SetCompoundTable(CCompoundOperationTable* table)
{
    g_compoundTable = table;
}

CCompoundOperationTable* GetCompoundTable()
{
    return g_compoundTable;
}
