#include "paperset/resources/string_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace
{

TEST(PapersetStringTableTest, IdsAreUniqueAcrossAreasAndTextsPresent)
{
    std::vector<w32::StringResource> table = GetPapersetStringTable();
    ASSERT_FALSE(table.empty());
    std::set<UINT> ids;
    for (const w32::StringResource& row : table)
    {
        EXPECT_TRUE(ids.insert(row.id).second) << "id " << row.id << " twice";
        ASSERT_NE(row.text, nullptr) << "id " << row.id;
        EXPECT_LT(std::strlen(row.text), 256u) << "id " << row.id;
    }
}

TEST(PapersetStringTableTest, RegisteredForTheProgramModule)
{
    RegisterPapersetStrings();
    RegisterPapersetStrings(); // a second call changes nothing
    char buffer[256] = "";
    EXPECT_EQ(LoadStringA(GetModuleHandleA(NULL), 5010, buffer, sizeof(buffer)),
              int(std::strlen("Could not open %s file: %s.")));
    EXPECT_STREQ(buffer, "Could not open %s file: %s.");
    EXPECT_EQ(PapersetString(5011), "Could not save %s file: %s.");
    EXPECT_EQ(PapersetString(1), "");
}

} // namespace
