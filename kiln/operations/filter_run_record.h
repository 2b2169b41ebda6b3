// CFilterRunRecord: what a replay of one plug-in filter run needs beyond its journal record: the
// plug-in's captured parameter block and the two colours current at the time of the run.
#pragma once

#include "kiln/foundation/base_object.h"
#include "kiln/foundation/color_values.h"

#include <cstdint>

// What a filter module's parameters call captured, shared by every record of one command and
// by the application's repeat of it. Owned by whoever made it (the application keeps every
// block it made until it ends); records never free it.
struct CFilterParameterBlock : public CCountedAllocation
{
    // The module's own parameters handle, as it left it.
    void* m_parameters = nullptr;
    // Non-zero once a parameters call has filled the block.
    std::int32_t m_obtained = 0;
    // Written by the filter host: the auto-mask flag the module left, so that every record
    // sharing the block masks alike.
    std::int32_t m_hostWord = 0;
};

class CFilterRunRecord : public CBaseObject
{
public:
    CFilterRunRecord() = default;
    CFilterRunRecord(CFilterParameterBlock* parameterData, std::int32_t flag)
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
    // Not owned; see CFilterParameterBlock.
    CFilterParameterBlock* GetParameterData() const { return m_parameterData; }
    void SetParameterData(CFilterParameterBlock* data) { m_parameterData = data; }
    void GetFirstColor(CColor& color) const { color = m_firstColor; }
    void SetFirstColor(const CColor& color) { m_firstColor = color; }
    void GetSecondColor(CColor& color) const { color = m_secondColor; }
    void SetSecondColor(const CColor& color) { m_secondColor = color; }

    // 16 bytes: the two colours. The flag and the parameter block are not stored.
    int WriteStream(int file) const;
    static CFilterRunRecord* ReadFromStream(int file);

private:
    std::int32_t m_flag = 0;
    CFilterParameterBlock* m_parameterData = nullptr;
    CColor m_firstColor;
    CColor m_secondColor;
};
