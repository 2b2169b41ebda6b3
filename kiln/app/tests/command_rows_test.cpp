// The menus' tables of rows together: every item and shortcut of the menu resources has one
// row in one table, and every row's id is a named command id.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <set>
#include <string>

#include "kiln/app/application.h"
#include "kiln/app/batch_convert.h"
#include "kiln/app/edit_menu.h"
#include "kiln/app/effects_menu.h"
#include "kiln/app/file_menu.h"
#include "kiln/app/modify_menu.h"
#include "kiln/app/select_menu.h"
#include "kiln/app/view_menu.h"
#include "kiln/resources/command_ids.h"
#include "kiln/resources/shell_resources.h"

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
    return owners;
}

// The runs of ids that code reaches by offset and that no table lists one by one.
bool InOpenEndedRun(int id)
{
    const bool acquire = id >= ID_FILE_ACQUIRE_FIRST && id <= ID_FILE_ACQUIRE_LAST;
    const bool load = id >= ID_SELECT_LOAD_FIRST && id <= ID_SELECT_LOAD_LAST;
    const bool store = id >= ID_SELECT_STORE_FIRST && id <= ID_SELECT_STORE_LAST;
    // The Effects entries are numbered as the filters register.
    const bool effects = id >= FIRST_EFFECTS_COMMAND;
    return acquire || load || store || effects;
}

TEST(CommandRowsTest, EveryItemAndShortcutHasOneRowAndEveryRowANamedId)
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
        EXPECT_TRUE(named.count(id)) << id << " is no id of command_ids.h";
        EXPECT_FALSE(InOpenEndedRun(id)) << id << " lies in a run of its own";
    }
    for (int id : sent)
        if (!InOpenEndedRun(id))
            EXPECT_TRUE(owners.count(id)) << "the item or shortcut " << id << " has no row";
}

} // namespace
