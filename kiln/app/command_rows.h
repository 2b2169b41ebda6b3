// A menu as one table of rows: each row is a command id with what runs it, whether the menu's
// greying pass greys it and when its update enables it again. The menu's handler dispatches
// through its rows and greys and enables from them, so a new menu or palette brings its
// commands in by adding rows.
#pragma once

#include <cstddef>

#include "kiln/app/application_base.h"

class CApplication;

// State: what the menu's enabling depends on, gathered once per update.
template <class State>
struct CCommandRow
{
    int m_id;
    // Null for an id that the menu greys and enables but does not take: routing goes on.
    void (*m_run)(CApplication& app, int id);
    // Whether the update enables the row; null leaves it as the greying pass set it.
    bool (*m_enabled)(const State& state, int id);
    // False for an item that is never greyed.
    bool m_greyed;
    // True for a command that runs and still lets routing go on to its end, as if not taken.
    bool m_routingGoesOn = false;
    // True for an id no menu item carries: no grey item stands in its way, so the handler asks
    // the enable rule itself and beeps when it refuses.
    bool m_beepsWhenGrey = false;
};

template <class State>
const CCommandRow<State>* FindCommandRow(const CCommandRow<State>* rows, std::size_t count, int id)
{
    for (std::size_t i = 0; i < count; ++i)
        if (rows[i].m_id == id)
            return &rows[i];
    return nullptr;
}

// Runs the row of the id: 1 when it has a row that runs, else 0 and routing goes on.
template <class State>
int RunCommandRow(const CCommandRow<State>* rows, std::size_t count, CApplication& app, int id)
{
    const CCommandRow<State>* row = FindCommandRow(rows, count, id);
    if (!row || !row->m_run)
        return 0;
    row->m_run(app, id);
    return 1;
}

// The menu's greying pass.
template <class State>
void GreyCommandRows(const CCommandRow<State>* rows, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (rows[i].m_greyed)
            CApplicationBase::SetMenuEnabled(rows[i].m_id, 0);
}

// The menu's update where every rule decides both ways: each row with a rule is enabled or
// greyed by it.
template <class State>
void EnableCommandRows(const CCommandRow<State>* rows, std::size_t count, const State& state)
{
    for (std::size_t i = 0; i < count; ++i)
        if (rows[i].m_enabled)
            CApplicationBase::SetMenuEnabled(rows[i].m_id,
                                             rows[i].m_enabled(state, rows[i].m_id) ? 1 : 0);
}

// The menu's update where a rule only enables: what it refuses stays as the greying pass left it.
template <class State>
void EnableAllowedCommandRows(const CCommandRow<State>* rows, std::size_t count,
                              const State& state)
{
    for (std::size_t i = 0; i < count; ++i)
        if (rows[i].m_enabled && rows[i].m_enabled(state, rows[i].m_id))
            CApplicationBase::SetMenuEnabled(rows[i].m_id, 1);
}

// The enable rule of a command whose dialog or subsystem is not built yet: it stays grey, so
// that its shortcut is refused (with a beep) as well.
template <class State>
bool NotBuiltYet(const State& /*state*/, int /*id*/)
{
    return false;
}

template <class State>
bool AlwaysEnabled(const State& /*state*/, int /*id*/)
{
    return true;
}
