// CLookupTableStore: an object's interned 256-byte lookup tables, 64 to a page of tile memory,
// found again by a 16-bit index that records carry in place of the tables themselves.
#pragma once

#include "kiln/foundation/base_object.h"

#include <cstdint>

class CTile;

constexpr int LOOKUP_TABLE_BYTES = 256;
constexpr int LOOKUP_TABLES_PER_PAGE = 64;
// Indices are signed 16-bit values.
constexpr int MAX_LOOKUP_TABLES = 32768;

class CLookupTablePage : public CCountedAllocation
{
public:
    CTile* m_page = nullptr;
    std::uint16_t m_checksums[LOOKUP_TABLES_PER_PAGE] = {};
    CLookupTablePage* m_next = nullptr;
};

// The sum of a table's bytes modulo 65,536.
std::uint16_t LookupTableChecksum(const std::uint8_t* table);

class CLookupTableStore : public CCountedAllocation
{
public:
    CLookupTableStore() = default;
    CLookupTableStore(const CLookupTableStore&) = delete;
    CLookupTableStore& operator=(const CLookupTableStore&) = delete;
    ~CLookupTableStore();

    // Find or append; 0 when a page cannot be locked or made, or when the store already holds
    // every index a record can name.
    int InternTable(const std::uint8_t* table, std::int16_t* index);
    // One table per channel in channel order, writing indices[c]; stops at the first failure.
    int InternTables(const std::uint8_t* const* tables, int count, std::int16_t* indices);
    // Index -1 and result 1 for a table that is not stored.
    int FindTable(const std::uint8_t* table, std::int16_t* index);
    int AppendTable(const std::uint8_t* table);
    // 0 for an index outside 0 .. count - 1 (records of a damaged document) or a failed lock.
    int GetTable(std::uint8_t* table, int index);
    int GetTables(std::uint8_t* const* tables, int count, const std::int16_t* indices);
    // The same for a table set (one table per channel: GetTables, GetCount).
    template <class TTableSet>
    int InternTables(const TTableSet& set, std::int16_t* indices)
    {
        return InternTables(set.GetTables(), set.GetCount(), indices);
    }
    template <class TTableSet>
    int GetTables(TTableSet& set, const std::int16_t* indices)
    {
        return GetTables(set.GetTables(), set.GetCount(), indices);
    }
    int CopyFrom(const CLookupTableStore& other);
    void Clear();
    std::int32_t CountPages() const;
    std::int32_t GetCount() const { return m_count; }

    // Page count, table count, then per page the 64 checksums and the plane as a tile stream
    // record. The reader checks the counts and every used table's checksum; on any failure the
    // store is left empty.
    int ReadStream(int file);
    int WriteStream(int file);

private:
    CLookupTablePage* m_firstPage = nullptr;
    CLookupTablePage* m_lastPage = nullptr;
    std::int32_t m_count = 0;
};
