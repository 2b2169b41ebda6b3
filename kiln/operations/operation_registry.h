// COperationRegistry: the sorted table of the 91 registered operation ids and the one stateless
// operation object of each. Journals store an id's position in this table.
#pragma once

#include "kiln/operations/operation_ids.h"

#include "kiln/foundation/base_object.h"

#include <cstdint>

class CTileOperation;
class CCompoundOperationTable;

struct COperationEntry
{
    std::int32_t m_id;
    CTileOperation* m_operation;
};

class COperationRegistry : public CBaseObject
{
public:
    COperationRegistry() = default;
    COperationRegistry(const COperationRegistry&) = delete;
    COperationRegistry& operator=(const COperationRegistry&) = delete;
    // Deletes every operation, then the table.
    ~COperationRegistry() override;

    // Inserts before the first entry whose id is not smaller; 0 when the table cannot grow.
    // The registry owns the operation from then on, also when the insertion fails.
    int Add(std::int32_t id, CTileOperation* operation);
    int Grow();
    // Position of the id, or 0 (the operation that does nothing) when it is absent.
    std::int32_t FindPosition(std::int32_t id) const;
    // Whether the id is one of the registered ids.
    bool Contains(std::int32_t id) const;
    // The operation at a position; null for a position outside the table (a damaged document)
    // and for an id whose operation is not available in this build.
    CTileOperation* GetOperation(std::int32_t position) const;
    std::int32_t GetIdAt(std::int32_t position) const;
    int GetCount() const { return m_count; }

    // Adds the operations of every registered id. Ids whose operation another part of the
    // program supplies take it from the factory registered for them; an id without one keeps
    // its position with no operation, so that its records fail rather than pass unnoticed.
    int FillBuiltins();

private:
    COperationEntry* m_entries = nullptr;
    std::int32_t m_count = 0;
    std::int32_t m_capacity = 0;
};

// Makes the operation of one id; null when it cannot be allocated.
using TileOperationFactory = CTileOperation* (*)();

// The parts of the program whose operation classes run their own kernels register them here,
// before the registry is filled; a later registration for the same id replaces the earlier.
// 0 for an id that is not in the table or whose operation the engine makes itself.
int RegisterOperationFactory(OperationId id, TileOperationFactory factory);
TileOperationFactory GetOperationFactory(OperationId id);
// Forgets every registration (tests).
void ClearOperationFactories();

// The application's registry and compound table, set by its start and cleared at shut-down;
// the image objects record and replay through them.
void SetOperationRegistry(COperationRegistry* registry);
COperationRegistry* GetOperationRegistry();
void SetCompoundTable(CCompoundOperationTable* table);
CCompoundOperationTable* GetCompoundTable();

// The operation tables of the start: the registry filled with the engine's operations and those
// whose factories were registered before, and the compound table, both set for the image
// objects. 1 on success; on failure nothing is left set. The engine's start does this after
// registering the kernels' factories; the tests' engine set-up calls it over a tile memory of
// its own.
int StartOperationTables();
// Clears and deletes both tables and forgets every registered factory.
void StopOperationTables();
