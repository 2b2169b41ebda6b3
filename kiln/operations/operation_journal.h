// COperationJournal: an object's recorded operations, each a 16-bit registry position and its
// parameter bytes, in pages of 16,384 bytes that are tile planes (so a long history lives in the
// tile budget and is swapped out like pixels).
//
// Page layout: uint16 offset[k] at bytes 2k, growing upwards; record k at offset[k] .. end(k) - 1
// growing downwards from the end (end(0) = 16,384, end(k) = offset[k - 1]): an int16 position,
// then its parameter bytes. A record of L bytes costs L + 4 bytes of its page.
#pragma once

#include "kiln/foundation/base_object.h"

#include <cstdint>

class CTile;

constexpr int JOURNAL_PAGE_BYTES = 16384;

class CJournalPage : public CCountedAllocation
{
public:
    CTile* m_page = nullptr;
    std::int32_t m_firstRecord = 0;
    CJournalPage* m_next = nullptr;
    CJournalPage* m_previous = nullptr;
    std::uint16_t m_recordCount = 0;
    std::int32_t m_freeBytes = JOURNAL_PAGE_BYTES;
};

class COperationJournal : public CCountedAllocation
{
public:
    COperationJournal() = default;
    COperationJournal(const COperationJournal&) = delete;
    COperationJournal& operator=(const COperationJournal&) = delete;
    ~COperationJournal();

    // 0 for more than 256 parameter bytes, a negative length, or when the page node, its tile
    // or the lock cannot be had.
    int Append(std::int16_t position, const std::uint8_t* bytes, int length);
    // Copies the position and the parameter bytes (at most 256) into the buffer; the length
    // when asked. 0 for an index outside 0 .. count - 1 or a failed lock.
    int GetRecord(std::int32_t index, int* position, std::uint8_t* bytes, int* length = nullptr);
    int GetPosition(std::int32_t index, int* position);
    int GetRecordLength(std::int32_t index, int* length);
    int Retype(std::int32_t index, std::int16_t position);
    // Overwrites the first length parameter bytes in place; 0 when the record is shorter.
    int RewriteData(std::int32_t index, const std::uint8_t* bytes, int length);
    int CutGroups(std::int32_t groups, std::int16_t groupPosition);
    void Clear();
    int CopyFrom(const COperationJournal& other);

    std::int32_t GetCount() const { return m_recordCount; }
    std::int32_t GetPageCount() const { return m_pageCount; }
    std::int32_t CountPages() const;
    CJournalPage* GetFirstPage() const { return m_firstPage; }
    CJournalPage* GetLastPage() const { return m_lastPage; }

    // The stream form: page count, record count, then per page its first record index, record
    // count, free bytes and plane as a tile stream record. The reader checks every page and
    // fails on any inconsistency, keeping the pages read so far.
    int ReadStream(int file);
    int WriteStream(int file);

private:
    CJournalPage* FindPage(std::int32_t index) const;
    void LinkAtEnd(CJournalPage* page);
    void UnlinkLast();

    CJournalPage* m_firstPage = nullptr;
    CJournalPage* m_lastPage = nullptr;
    std::int32_t m_pageCount = 0;
    std::int32_t m_recordCount = 0;
};

// Whether a locked page plane of n records with that free-byte count holds a well-formed record
// table: offsets inside the page below the table's end, in order, every record between 2 and
// 258 bytes, and the free bytes matching.
bool IsJournalPageConsistent(const std::uint8_t* plane, int recordCount, int freeBytes);
