// Operation 13: a filter module run over a whole resolution level. The first tile of a level
// that reaches the record runs the module for the level and moves every tile of it past the
// record. Record bytes: int32 index into the object's filter-run list (-1 for none), then the
// category name and the menu name, each NUL-terminated.
#pragma once

#include "kiln/operations/tile_operation.h"

class CPlugInFilterOperation : public CTileOperation
{
public:
    int NeedsPreviousState(const std::uint8_t* record, IHistoryObject* object) override;
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
    int GetInputTiles(CTileJob* job, CIntPoint** list, int* count) override;
    int GetDependentTiles(CTileJob* job, CIntPoint** list, int* count) override;
    // Records without their two names are damaged.
    int IsRecordExecutable(const std::uint8_t* record, int length) override;
};

// Record bytes for a run record's index and the entry's names; the length, or 0 when the names
// do not fit a record.
int MakePlugInFilterRecord(std::int32_t index, const char* category, const char* name,
                           std::uint8_t* buffer, int size);

// Registers the operation's factory with the engine, before its registry is filled.
int RegisterPlugInFilterOperation();
