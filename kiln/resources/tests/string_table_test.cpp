#include "kiln/resources/string_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

namespace
{

TEST(StringTableTest, IdsAreUniqueAndTextsPresent)
{
    std::size_t count = 0;
    const w32::StringResource* table = GetKilnStringTable(&count);
    ASSERT_NE(table, nullptr);
    ASSERT_GT(count, 0u);
    std::set<UINT> ids;
    for (std::size_t i = 0; i < count; ++i)
    {
        EXPECT_TRUE(ids.insert(table[i].id).second) << "id " << table[i].id << " twice";
        ASSERT_NE(table[i].text, nullptr) << "id " << table[i].id;
        EXPECT_LT(std::strlen(table[i].text), 256u) << "id " << table[i].id;
    }
}

TEST(StringTableTest, EveryNameOfTheIdHeaderIsARowAndNoIdHasTwoNames)
{
    std::size_t rowCount = 0;
    const w32::StringResource* table = GetKilnStringTable(&rowCount);
    std::set<UINT> rows;
    for (std::size_t i = 0; i < rowCount; ++i)
        rows.insert(table[i].id);
    std::size_t count = 0;
    const CResourceName* names = GetKilnStringNames(&count);
    ASSERT_GT(count, 20u);
    std::map<unsigned, std::string> byId;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < count; ++i)
    {
        const CResourceName& n = names[i];
        EXPECT_EQ(n.m_first, n.m_last) << n.m_name;
        EXPECT_TRUE(rows.count(n.m_first)) << n.m_name << " names no row";
        EXPECT_TRUE(seen.insert(n.m_name).second) << n.m_name << " twice";
        auto [it, fresh] = byId.emplace(n.m_first, n.m_name);
        EXPECT_TRUE(fresh) << n.m_first << " is " << it->second << " and " << n.m_name;
    }
    // The header's constants are the names' ids.
    EXPECT_EQ(byId[IDS_KILN_ERROR], "IDS_KILN_ERROR");
    EXPECT_EQ(byId[IDS_HELP_TEXT_FILE], "IDS_HELP_TEXT_FILE");
}

TEST(StringTableTest, RegisteredForTheProgramModule)
{
    RegisterKilnStrings();
    RegisterKilnStrings(); // a second call changes nothing
    struct Case
    {
        UINT id;
        const char* text;
    };
    const Case cases[] = {
        {IDS_KILN_ERROR, "Kiln Error"},
        {IDS_SETTINGS_SECTION, "Main"},
        {IDS_SETTINGS_FILE, "Kiln.ini"},
        {IDS_SAVE_CHANGES, "Save changes to Kiln Document '%s' before closing"},
        {IDS_RESOURCE_FOLDER, "Resource"},
        {IDS_RENDER_NEEDS_SWAP, "Render requires %ld MB of swap space\nOnly %ld MB are available"},
    };
    for (const Case& c : cases)
    {
        char buffer[256] = "";
        EXPECT_EQ(LoadStringA(GetModuleHandleA(NULL), c.id, buffer, sizeof(buffer)),
                  int(std::strlen(c.text)));
        EXPECT_STREQ(buffer, c.text);
    }
}

} // namespace
