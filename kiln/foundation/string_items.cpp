#include "kiln/foundation/string_items.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/memory.h"
#include "kiln/foundation/stream_bounds.h"

#include <cstring>
#include <limits>

namespace
{

char* CopyText(const char* text, std::size_t length)
{
    char* copy = static_cast<char*>(MemAlloc(length + 1));
    if (copy)
    {
        std::memcpy(copy, text, length);
        copy[length] = '\0';
    }
    return copy;
}

char* CopyText(const char* text)
{
    return text ? CopyText(text, std::strlen(text)) : nullptr;
}

bool IsWhiteSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

CStringItem::CStringItem(const char* text) : m_text(CopyText(text))
{
}

CStringItem::~CStringItem()
{
    MemFree(m_text);
}

CStringItem* CStringItem::Clone() const
{
    CStringItem* copy = new CStringItem(m_text);
    if (copy && m_text && !copy->m_text)
    {
        delete copy;
        return nullptr;
    }
    return copy;
}

CStringItem* CStringItem::Read(int file)
{
    std::int32_t length = 0;
    if (!FileReadInt32(file, &length, ORDER_LITTLE_ENDIAN) || !FitsInFile(file, length))
    {
        return nullptr;
    }
    char* text = static_cast<char*>(MemAlloc(static_cast<std::size_t>(length) + 1));
    if (!text)
    {
        return nullptr;
    }
    if (!FileReadBlock(file, text, length))
    {
        MemFree(text);
        return nullptr;
    }
    text[length] = '\0';
    CStringItem* item = new CStringItem;
    if (!item)
    {
        MemFree(text);
        return nullptr;
    }
    item->m_text = text;
    return item;
}

int CStringItem::Write(int file) const
{
    if (!m_text)
    {
        return 0;
    }
    const std::size_t length = std::strlen(m_text);
    if (length > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    {
        return 0;
    }
    return FileWriteInt32(file, static_cast<std::int32_t>(length), ORDER_LITTLE_ENDIAN) &&
                   FileWriteBlock(file, m_text, static_cast<long>(length))
               ? 1
               : 0;
}

CTextLines::~CTextLines()
{
    Clear();
}

void CTextLines::Clear()
{
    if (m_lines)
    {
        for (std::int32_t i = 0; i < m_count; ++i)
        {
            MemFree(m_lines[i]);
        }
        MemFree(m_lines);
    }
    m_lines = nullptr;
    m_count = 0;
}

int CTextLines::SplitLines(const char* text)
{
    Clear();
    if (!text)
    {
        return 0;
    }
    std::size_t n = 1;
    for (const char* c = text; *c; ++c)
    {
        if (*c == '\r')
        {
            ++n;
        }
    }
    if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    {
        return 0;
    }
    m_lines = static_cast<char**>(MemAlloc(sizeof(char*) * n));
    if (!m_lines)
    {
        return 0;
    }
    m_count = static_cast<std::int32_t>(n);
    const char* at = text;
    for (std::int32_t j = 0; j < m_count; ++j)
    {
        const char* end = std::strchr(at, '\r');
        const std::size_t k = end ? static_cast<std::size_t>(end - at) : std::strlen(at);
        m_lines[j] = CopyText(at, k);
        if (!m_lines[j])
        {
            Clear();
            return 0;
        }
        at += k;
        if (*at == '\r')
        {
            ++at;
        }
    }
    return 1;
}

char* CTextLines::Join(bool withLineFeed) const
{
    const std::size_t separator = withLineFeed ? 2 : 1;
    std::size_t total = 1;
    for (std::int32_t i = 0; i < m_count; ++i)
    {
        total += (m_lines[i] ? std::strlen(m_lines[i]) : 0) + separator;
    }
    char* text = static_cast<char*>(MemAlloc(total));
    if (!text)
    {
        return nullptr;
    }
    char* at = text;
    for (std::int32_t i = 0; i < m_count; ++i)
    {
        if (m_lines[i])
        {
            const std::size_t length = std::strlen(m_lines[i]);
            std::memcpy(at, m_lines[i], length);
            at += length;
        }
        if (i + 1 < m_count)
        {
            *at++ = '\r';
            if (withLineFeed)
            {
                *at++ = '\n';
            }
        }
    }
    *at = '\0';
    return text;
}

int CTextLines::CopyFrom(const CTextLines& other)
{
    if (&other == this)
    {
        return 1;
    }
    Clear();
    if (other.m_count == 0)
    {
        return 1;
    }
    m_lines =
        static_cast<char**>(MemAlloc(sizeof(char*) * static_cast<std::size_t>(other.m_count)));
    if (!m_lines)
    {
        return 0;
    }
    m_count = other.m_count;
    for (std::int32_t i = 0; i < m_count; ++i)
    {
        m_lines[i] = CopyText(other.m_lines[i] ? other.m_lines[i] : "");
        if (!m_lines[i])
        {
            Clear();
            return 0;
        }
    }
    return 1;
}

const char* CTextLines::GetLine(std::int32_t i) const
{
    return i >= 0 && i < m_count ? m_lines[i] : nullptr;
}

bool CTextLines::IsLineBlank(std::int32_t i) const
{
    const char* line = GetLine(i);
    if (!line)
    {
        return true;
    }
    for (const char* c = line; *c; ++c)
    {
        if (!IsWhiteSpace(static_cast<unsigned char>(*c)))
        {
            return false;
        }
    }
    return true;
}

bool CTextLines::IsBlank() const
{
    for (std::int32_t i = 0; i < m_count; ++i)
    {
        if (!IsLineBlank(i))
        {
            return false;
        }
    }
    return true;
}

std::int32_t CTextLines::CountUsedLines() const
{
    for (std::int32_t i = m_count; i > 0; --i)
    {
        if (!IsLineBlank(i - 1))
        {
            return i;
        }
    }
    return 0;
}

CStringItem* CPointerList::GetStringItemAt(int i) const
{
    return ItemAs<CStringItem>(GetAt(i));
}

int CPointerList::FindOrAddString(const char* text, int* index)
{
    if (!text)
    {
        return 0;
    }
    int i = 0;
    for (CListNode* node = m_head; node; node = node->next, ++i)
    {
        const CStringItem* item = ItemAs<CStringItem>(node->item);
        if (item && item->GetText() && std::strcmp(item->GetText(), text) == 0)
        {
            if (index)
            {
                *index = i;
            }
            return 1;
        }
    }
    CStringItem* item = new CStringItem(text);
    if (!item || !item->IsValid() || !Append(item))
    {
        delete item;
        return 0;
    }
    if (index)
    {
        *index = m_count - 1;
    }
    return 1;
}

int CPointerList::CopyStringItems(const CPointerList& other)
{
    return CopyItems<CStringItem>(other, [](CStringItem& item) { return item.Clone(); });
}

int CPointerList::ReadStringItemList(int file)
{
    return ReadItems(file, [&]() { return CStringItem::Read(file); });
}

int CPointerList::WriteStringItemList(int file) const
{
    return WriteItems<CStringItem>(file, [&](CStringItem& item) { return item.Write(file); });
}
