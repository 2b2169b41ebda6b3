#include "kiln/foundation/messages.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(StringResourcesTest, LoadsTextsOfTheProgramTable)
{
    char buffer[256];
    EXPECT_EQ(LoadResString(1001, buffer, sizeof(buffer)), 10);
    EXPECT_STREQ(buffer, "Kiln Error");
    EXPECT_EQ(LoadResString(2010, buffer, sizeof(buffer)), 8);
    EXPECT_STREQ(buffer, "Kiln.ini");
    EXPECT_EQ(LoadResString(3452, buffer, sizeof(buffer)), 5);
    EXPECT_STREQ(buffer, " copy");
}

TEST(StringResourcesTest, MissingIdsGiveAnEmptyText)
{
    char buffer[16] = "junk";
    EXPECT_EQ(LoadResString(65000, buffer, sizeof(buffer)), 0);
    EXPECT_STREQ(buffer, "");
}

TEST(StringResourcesTest, TextsAreCutToTheBuffer)
{
    char buffer[5] = "";
    EXPECT_EQ(LoadResString(1001, buffer, sizeof(buffer)), 4);
    EXPECT_STREQ(buffer, "Kiln");
    char single[1] = {'x'};
    EXPECT_EQ(LoadResString(1001, single, 1), 0);
    EXPECT_EQ(single[0], 0);
    EXPECT_EQ(LoadResString(1001, nullptr, 10), 0);
    EXPECT_EQ(LoadResString(1001, buffer, 0), 0);
}

} // namespace
