// CFilterRunRecord: what a replay of one plug-in filter run needs beyond its journal record: the
// plug-in's captured parameter block and the two colours current at the time of the run.
#pragma once

#include "kiln/foundation/base_object.h"
#include "kiln/foundation/color_values.h"

#include <cstdint>

class CFilterRunRecord : public CBaseObject
{
public:
    CFilterRunRecord() = default;
    CFilterRunRecord(std::uint32_t* parameterData, std::int32_t flag)
        : m_flag(flag), m_parameterData(parameterData)
    {
    }
    CFilterRunRecord(const CFilterRunRecord&) = delete;
    CFilterRunRecord& operator=(const CFilterRunRecord&) = delete;
    ~CFilterRunRecord() override;

    // The copy shares the parameter block; null when it cannot be allocated.
    CFilterRunRecord* Clone() const;

    std::int32_t GetFlag() const { return m_flag; }
    void SetFlag(std::int32_t flag) { m_flag = flag; }
    // Three 32-bit words owned by whoever made them; the record never frees them.
    std::uint32_t* GetParameterData() const { return m_parameterData; }
    void SetParameterData(std::uint32_t* data) { m_parameterData = data; }
    void GetFirstColor(CColor& color) const { color = m_firstColor; }
    void SetFirstColor(const CColor& color) { m_firstColor = color; }
    void GetSecondColor(CColor& color) const { color = m_secondColor; }
    void SetSecondColor(const CColor& color) { m_secondColor = color; }

    // 16 bytes: the two colours. The flag and the parameter block are not stored.
    int WriteStream(int file) const;
    static CFilterRunRecord* ReadFromStream(int file);

private:
    std::int32_t m_flag = 0;
    std::uint32_t* m_parameterData = nullptr;
    CColor m_firstColor;
    CColor m_secondColor;
};
