// Small text holders: one heap copy of a text (the element of lists of names) and the lines of
// a text block's text.
#pragma once

#include "kiln/foundation/base_object.h"
#include "kiln/foundation/pointer_list.h"

#include <cstdint>

class CStringItem : public CBaseObject
{
public:
    // Copies the text; when the copy cannot be allocated the item holds no text.
    explicit CStringItem(const char* text);
    CStringItem(const CStringItem&) = delete;
    CStringItem& operator=(const CStringItem&) = delete;
    ~CStringItem() override;

    bool IsValid() const { return m_text != nullptr; }
    const char* GetText() const { return m_text; }
    // Null when the item or its text cannot be allocated.
    CStringItem* Clone() const;

    // Stream form: a signed 32-bit length L, then L bytes without a terminator. Read makes a
    // new item, or gives null for a length that is negative or longer than the rest of the file,
    // or when the allocation or the characters fail.
    static CStringItem* Read(int file);
    int Write(int file) const;

private:
    CStringItem() = default;

    char* m_text = nullptr;
};

class CTextLines : public CBaseObject
{
public:
    CTextLines() = default;
    CTextLines(const CTextLines&) = delete;
    CTextLines& operator=(const CTextLines&) = delete;
    ~CTextLines() override;

    void Clear();
    // Only the carriage return (13) separates lines: n of them give n + 1 lines.
    int SplitLines(const char* text);
    // A new block of all lines joined by 13, or 13 10 when asked; the caller frees it with
    // MemFree. Null when out of memory.
    char* Join(bool withLineFeed) const;
    int CopyFrom(const CTextLines& other);

    const char* GetLine(std::int32_t i) const;
    std::int32_t GetCount() const { return m_count; }
    bool IsLineBlank(std::int32_t i) const;
    bool IsBlank() const;
    // Lines up to and including the last that is not blank.
    std::int32_t CountUsedLines() const;

private:
    char** m_lines = nullptr;
    std::int32_t m_count = 0;
};
