// The menus' tables of rows together: every item and shortcut of the menu resources has one
// row in one table, every row's id is a named command id, and the Effects menu has one row per
// registered filter, numbered apart from the named ids.
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "kiln/app/application.h"
#include "kiln/app/batch_convert.h"
#include "kiln/app/builtin_filter_commands.h"
#include "kiln/app/edit_menu.h"
#include "kiln/app/effects_menu.h"
#include "kiln/app/tests/effects_menu_bar.h"
#include "kiln/app/file_menu.h"
#include "kiln/app/modify_menu.h"
#include "kiln/app/select_menu.h"
#include "kiln/app/view_menu.h"
#include "kiln/resources/command_ids.h"
#include "kiln/resources/shell_resources.h"
#include "kiln/testing/headless_screen.h"

namespace
{

// Each id with the tables that have a row for it.
using RowOwners = std::map<int, std::multiset<std::string>>;

template <class State>
void AddRows(const char* table, const CCommandRow<State>* (*get)(std::size_t*),
             RowOwners* owners)
{
    std::size_t count = 0;
    const CCommandRow<State>* rows = get(&count);
    ASSERT_GT(count, 0u) << table;
    for (std::size_t i = 0; i < count; ++i)
        (*owners)[rows[i].m_id].insert(table);
}

RowOwners AllRows()
{
    RowOwners owners;
    AddRows("File", GetFileMenuRows, &owners);
    AddRows("Batch Convert", GetBatchMenuRows, &owners);
    AddRows("Edit", GetEditMenuRows, &owners);
    AddRows("View", GetViewMenuRows, &owners);
    AddRows("Select", GetSelectMenuRows, &owners);
    AddRows("Modify", GetModifyMenuRows, &owners);
    AddRows("Window", GetWindowMenuRows, &owners);
    AddRows("Help", GetHelpMenuRows, &owners);
    AddRows("Effects", GetEffectsMenuRows, &owners);
    return owners;
}

// The runs of ids that code reaches by offset and that no table lists one by one.
bool InOpenEndedRun(int id)
{
    const bool acquire = id >= ID_FILE_ACQUIRE_FIRST && id <= ID_FILE_ACQUIRE_LAST;
    const bool load = id >= ID_SELECT_LOAD_FIRST && id <= ID_SELECT_LOAD_LAST;
    const bool store = id >= ID_SELECT_STORE_FIRST && id <= ID_SELECT_STORE_LAST;
    return acquire || load || store;
}

// The Effects menu of the built-in filters, numbered as the program's start numbers it.
class CommandRowsTest : public kiln_test::CHeadlessScreenTest
{
protected:
    void SetUp() override
    {
        CHeadlessScreenTest::SetUp();
        m_effects = std::make_unique<kiln_test::CTestEffectsMenu>(&m_app);
        ASSERT_EQ(m_effects->Started(), 1);
    }
    void TearDown() override
    {
        m_effects.reset();
        CHeadlessScreenTest::TearDown();
    }
    CApplication m_app;
    std::unique_ptr<kiln_test::CTestEffectsMenu> m_effects;
};

TEST_F(CommandRowsTest, EveryItemAndShortcutHasOneRowAndEveryRowANamedId)
{
    std::set<int> sent;
    std::size_t itemCount = 0;
    const w32::MenuTemplateItem* items = GetAppMenuItems(&itemCount);
    ASSERT_GT(itemCount, 100u);
    for (std::size_t i = 0; i < itemCount; ++i)
        if (!(items[i].m_flags & MF_POPUP) && items[i].m_id != 0)
            sent.insert(static_cast<int>(items[i].m_id));
    std::size_t acceleratorCount = 0;
    const ACCEL* accelerators = GetAppAccelerators(&acceleratorCount);
    ASSERT_GT(acceleratorCount, 10u);
    for (std::size_t i = 0; i < acceleratorCount; ++i)
        sent.insert(accelerators[i].cmd);

    std::size_t nameCount = 0;
    const CResourceName* names = GetKilnCommandNames(&nameCount);
    std::set<int> named;
    for (std::size_t i = 0; i < nameCount; ++i)
        for (unsigned id = names[i].m_first; id <= names[i].m_last; ++id)
            named.insert(static_cast<int>(id));

    const RowOwners owners = AllRows();
    for (const auto& [id, tables] : owners)
    {
        EXPECT_EQ(tables.size(), 1u) << id << " has " << tables.size() << " rows";
        EXPECT_FALSE(InOpenEndedRun(id)) << id << " lies in a run of its own";
        // An Effects id is numbered at the start, so it must keep clear of the named ones.
        if (tables.count("Effects"))
        {
            EXPECT_GE(id, EFFECTS_FIRST_COMMAND_ID);
            EXPECT_FALSE(named.count(id)) << "the Effects row " << id << " takes a named id";
        }
        else
        {
            EXPECT_TRUE(named.count(id)) << id << " is no id of command_ids.h";
        }
    }
    for (int id : sent)
    {
        if (!InOpenEndedRun(id))
        {
            EXPECT_TRUE(owners.count(id)) << "the item or shortcut " << id << " has no row";
        }
    }
}

TEST_F(CommandRowsTest, TheEffectsMenuHasOneRowPerRegisteredFilter)
{
    std::size_t count = 0;
    const CEffectsCommandRow* rows = GetEffectsMenuRows(&count);
    CFilterCategoryList& registry = m_effects->Registry();
    EXPECT_EQ(count, static_cast<std::size_t>(registry.GetFilterCount()));
    std::set<int> ids;
    for (int c = 0; c < registry.GetCategoryCount(); ++c)
        for (int i = 0; const CPlugInEntry* entry = registry.GetFilter(c, i); ++i)
        {
            const CEffectsCommandRow* row = FindCommandRow(rows, count, entry->GetCommandId());
            ASSERT_NE(row, nullptr) << entry->GetName() << " has no row";
            EXPECT_NE(row->m_run, nullptr) << entry->GetName();
            EXPECT_NE(row->m_enabled, nullptr) << entry->GetName();
            EXPECT_TRUE(row->m_greyed) << entry->GetName();
            EXPECT_TRUE(ids.insert(entry->GetCommandId()).second) << entry->GetCommandId() << " twice";
        }
    EXPECT_EQ(ids.size(), count);

    // Building the menu again numbers the same filters again, without rows left over.
    MakeEffectsMenu(m_effects->Bar());
    GetEffectsMenuRows(&count);
    EXPECT_EQ(count, ids.size());
    registry.Clear();
    GetEffectsMenuRows(&count);
    EXPECT_EQ(count, 0u) << "forgotten with their entries";
}

struct CProbeMenuState
{
};
int g_probeRun = 0;
void RunProbe(CApplication&, int id)
{
    g_probeRun = id;
}

TEST_F(CommandRowsTest, TheGreyingPassGreysItsRowsAndOnlyARowWithARunTakesItsId)
{
    const CCommandRow<CProbeMenuState> rows[] = {
        {90001, RunProbe, nullptr, true},
        {90002, RunProbe, nullptr, false},
        {90003, nullptr, AlwaysEnabled<CProbeMenuState>, true},
    };
    CApplicationBase::ResetCommandStates();
    GreyCommandRows(rows, std::size(rows));
    EXPECT_TRUE(CApplicationBase::IsCommandGreyed(90001));
    EXPECT_FALSE(CApplicationBase::IsCommandGreyed(90002)) << "never greyed";
    EXPECT_TRUE(CApplicationBase::IsCommandGreyed(90003));

    g_probeRun = 0;
    EXPECT_EQ(RunCommandRow(rows, std::size(rows), m_app, 90002), 1);
    EXPECT_EQ(g_probeRun, 90002);
    g_probeRun = 0;
    EXPECT_EQ(RunCommandRow(rows, std::size(rows), m_app, 90003), 0) << "greyed, not taken";
    EXPECT_EQ(RunCommandRow(rows, std::size(rows), m_app, 90004), 0) << "no row";
    EXPECT_EQ(g_probeRun, 0);
    CApplicationBase::ResetCommandStates();
}

bool ProbeEnabled(const CProbeMenuState&, int id)
{
    return id == 90011;
}

TEST_F(CommandRowsTest, AnUpdateWithTwoWayRulesEnablesAndGreysByThemAndLeavesRowsWithoutOne)
{
    const CCommandRow<CProbeMenuState> rows[] = {
        {90011, RunProbe, ProbeEnabled, true},
        {90012, RunProbe, ProbeEnabled, true},
        {90013, RunProbe, nullptr, true},
    };
    CApplicationBase::ResetCommandStates();
    CApplicationBase::SetMenuEnabled(90011, 0);
    CApplicationBase::SetMenuEnabled(90013, 0);
    EnableCommandRows(rows, std::size(rows), CProbeMenuState());
    EXPECT_FALSE(CApplicationBase::IsCommandGreyed(90011));
    EXPECT_TRUE(CApplicationBase::IsCommandGreyed(90012));
    EXPECT_TRUE(CApplicationBase::IsCommandGreyed(90013)) << "left as the greying pass set it";

    CApplicationBase::SetMenuEnabled(90011, 0);
    CApplicationBase::SetMenuEnabled(90012, 1);
    EnableAllowedCommandRows(rows, std::size(rows), CProbeMenuState());
    EXPECT_FALSE(CApplicationBase::IsCommandGreyed(90011));
    EXPECT_FALSE(CApplicationBase::IsCommandGreyed(90012)) << "a rule that only enables";
    EXPECT_TRUE(CApplicationBase::IsCommandGreyed(90013));
    CApplicationBase::ResetCommandStates();
}

} // namespace
