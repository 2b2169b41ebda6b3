// A name that a generated id header gives one id or a run of ids, as the generated tables list
// them for checks of the headers against the tables.
#pragma once

struct CResourceName
{
    const char* m_name;
    unsigned m_first;
    unsigned m_last;
};
