// The Crop Options question answering as told and counting how often it was asked.
#pragma once

#include "kiln/document/document_save.h"

class CCountingCropQuestion final : public ICropOptionsQuestion
{
public:
    int AskCropOptions() override
    {
        ++m_asked;
        return m_answer;
    }
    int m_asked = 0;
    int m_answer = 1;
};
