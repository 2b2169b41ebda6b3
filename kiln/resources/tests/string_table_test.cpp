#include "kiln/resources/string_table.h"

#include <gtest/gtest.h>

#include <cstring>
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
