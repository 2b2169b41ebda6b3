// The modified flag of every object of a composition, kept when a previewing dialog opens so
// that Cancel can give each object its flag back (the preview's checkpoints mark them). The
// parameter, Selective Color, Levels and Curves dialogs keep theirs here.
#pragma once

#include <vector>

class CComposition;
class CObjectLayer;

class CObjectModifiedFlags
{
public:
    void Keep(const CComposition* composition);
    // Objects no longer in the composition are skipped.
    void Restore(CComposition* composition) const;
    void Clear() { m_flags.clear(); }

private:
    struct CEntry
    {
        CObjectLayer* m_object;
        int m_flag;
    };
    std::vector<CEntry> m_flags;
};
