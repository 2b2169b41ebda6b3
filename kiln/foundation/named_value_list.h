// An id, a name and an array of 32-bit values. Nothing in the program makes one.
#pragma once

#include "kiln/foundation/base_object.h"

#include <cstdint>

// The 16-byte records whose last 32-bit field the second constructor takes.
struct NamedValueRecord
{
    std::int32_t fields[4];
};

class CNamedValueList : public CBaseObject
{
public:
    CNamedValueList(std::int32_t id, const char* name, const std::int32_t* values, std::int32_t n);
    CNamedValueList(std::int32_t id, const char* name, const NamedValueRecord* records,
                    std::int32_t n);
    CNamedValueList(const CNamedValueList&) = delete;
    CNamedValueList& operator=(const CNamedValueList&) = delete;
    ~CNamedValueList() override;

    // 0 when the name or the values could not be allocated.
    std::int32_t IsValid() const { return m_valid; }
    std::int32_t GetId() const { return m_id; }
    const char* GetName() const { return m_name; }
    std::int32_t GetCount() const { return m_valueCount; }
    // Value i, i inside the count; 0 outside it.
    std::int32_t GetValue(std::int32_t i) const;

private:
    int Allocate(const char* name, std::int32_t n);

    std::int32_t m_id;
    char* m_name = nullptr;
    std::int32_t* m_values = nullptr;
    std::int32_t m_valueCount = 0;
    std::int32_t m_valid = 0;
};
