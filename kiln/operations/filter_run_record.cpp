#include "kiln/operations/filter_run_record.h"

CFilterRunRecord::~CFilterRunRecord() = default;

CFilterRunRecord* CFilterRunRecord::Clone() const
{
    auto* copy = new CFilterRunRecord(m_parameterData, m_flag);
    if (!copy)
        return nullptr;
    copy->m_firstColor = m_firstColor;
    copy->m_secondColor = m_secondColor;
    return copy;
}

int CFilterRunRecord::WriteStream(int file) const
{
    return m_firstColor.Write(file) && m_secondColor.Write(file) ? 1 : 0;
}

CFilterRunRecord* CFilterRunRecord::ReadFromStream(int file)
{
    auto* record = new CFilterRunRecord;
    if (!record)
        return nullptr;
    if (!record->m_firstColor.Read(file) || !record->m_secondColor.Read(file))
    {
        delete record;
        return nullptr;
    }
    return record;
}
