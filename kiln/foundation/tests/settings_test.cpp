#include "kiln/foundation/settings.h"

#include "kiln/foundation/color_values.h"
#include "kiln/foundation/messages.h"
#include "kiln/testing/files.h"

#include <win32.h>

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

// Keys of these tests only, beside the program's own table.
constexpr int KEY_INT = 9901;
constexpr int KEY_BOOL = 9902;
constexpr int KEY_LONG = 9903;
constexpr int KEY_DOUBLE = 9904;
constexpr int KEY_STRING = 9905;
constexpr int KEY_COLOR = 9906;
constexpr int KEY_WITHOUT_NAME = 9999;

const w32::StringResource g_testKeys[] = {
    {KEY_INT, "TestInt"},       {KEY_BOOL, "TestBool"},     {KEY_LONG, "TestLong"},
    {KEY_DOUBLE, "TestDouble"}, {KEY_STRING, "TestString"}, {KEY_COLOR, "TestColor"},
};

using kiln_test::ReadFileText;
using kiln_test::WriteFileText;

class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char dummy[8];
        LoadResString(1001, dummy, sizeof(dummy)); // the program's table first
        w32::RegisterStrings(GetModuleHandleA(NULL), g_testKeys,
                             sizeof(g_testKeys) / sizeof(g_testKeys[0]));
        char folder[MAX_PATH];
        UINT length = GetWindowsDirectoryA(folder, sizeof(folder));
        ASSERT_GT(length, 0u);
        m_iniPath = std::string(folder) + "/Kiln.ini";
        std::remove(m_iniPath.c_str());
    }
    void TearDown() override { std::remove(m_iniPath.c_str()); }

    // Stores a raw value text the way another program (or a damaged file) might.
    void Store(int keyId, const char* text) { ASSERT_NE(WriteSettingRaw(keyId, text), 0); }

    std::string m_iniPath;
};

TEST_F(SettingsTest, MissingFileReadsDefaultsAndFirstWriteCreatesIt)
{
    EXPECT_EQ(ReadSettingInt(KEY_INT, 42), 42);
    EXPECT_EQ(ReadSettingBool(KEY_BOOL, 1), 1);
    EXPECT_EQ(ReadSettingBool(KEY_BOOL, 0), 0);
    EXPECT_EQ(ReadSettingLong(KEY_LONG, 4096), 4096);
    EXPECT_DOUBLE_EQ(ReadSettingDouble(KEY_DOUBLE, 1.4), 1.4);
    char text[SETTING_VALUE_LENGTH + 1] = "C:\\";
    ReadSettingString(KEY_STRING, text);
    EXPECT_STREQ(text, "C:\\");
    EXPECT_FALSE(std::ifstream(m_iniPath).good());

    EXPECT_NE(WriteSettingInt(KEY_INT, 12), 0);
    std::string file = ReadFileText(m_iniPath);
    EXPECT_NE(file.find("[Main]"), std::string::npos) << file;
    EXPECT_NE(file.find("TestInt=12"), std::string::npos) << file;
    EXPECT_EQ(ReadSettingInt(KEY_INT, 42), 12);
}

TEST_F(SettingsTest, TypedRoundTrips)
{
    WriteSettingBool(KEY_BOOL, 5);
    EXPECT_EQ(ReadSettingBool(KEY_BOOL, 0), 1);
    WriteSettingBool(KEY_BOOL, 0);
    EXPECT_EQ(ReadSettingBool(KEY_BOOL, 1), 0);

    WriteSettingInt(KEY_INT, -7);
    EXPECT_EQ(ReadSettingInt(KEY_INT, 0), -7);
    WriteSettingLong(KEY_LONG, 123456789L);
    EXPECT_EQ(ReadSettingLong(KEY_LONG, 0), 123456789L);

    WriteSettingDouble(KEY_DOUBLE, 2);
    char raw[SETTING_VALUE_LENGTH + 1];
    ReadSettingRaw(raw, KEY_DOUBLE, "none");
    EXPECT_STREQ(raw, "2.000000");
    WriteSettingDouble(KEY_DOUBLE, 0.1234567);
    EXPECT_DOUBLE_EQ(ReadSettingDouble(KEY_DOUBLE, 0), 0.123457) << "six decimals are kept";

    WriteSettingString(KEY_STRING, "/home/user/swap");
    char text[SETTING_VALUE_LENGTH + 1] = "default";
    ReadSettingString(KEY_STRING, text);
    EXPECT_STREQ(text, "/home/user/swap");

    // Every key went into the one section, and the other keys survived each write.
    EXPECT_EQ(ReadSettingInt(KEY_INT, 0), -7);
    EXPECT_EQ(ReadSettingLong(KEY_LONG, 0), 123456789L);
}

TEST_F(SettingsTest, PresentValuesAreParsedWithoutChecks)
{
    struct Case
    {
        const char* stored;
        int asInt;
        int asBool;
        double asDouble;
    };
    const Case cases[] = {
        {"", 0, 0, 0.0}, // an empty value is present: 0, not the default
        {"TRUE", 0, 0, 0.0},
        {"true", 0, 1, 0.0},
        {"12abc", 12, 0, 12.0},
        {"abc", 0, 0, 0.0},
        {"-3.75", -3, 0, -3.75},
        {"99999999999", INT_MAX, 0, 99999999999.0}, // out of range saturates
        {"-99999999999", INT_MIN, 0, -99999999999.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        Store(KEY_INT, c.stored);
        EXPECT_EQ(ReadSettingInt(KEY_INT, 42), c.asInt);
        Store(KEY_BOOL, c.stored);
        EXPECT_EQ(ReadSettingBool(KEY_BOOL, 1), c.asBool);
        Store(KEY_DOUBLE, c.stored);
        EXPECT_DOUBLE_EQ(ReadSettingDouble(KEY_DOUBLE, 42.0), c.asDouble);
    }
}

TEST_F(SettingsTest, Colors)
{
    const CColor fallback(1, 2, 3, 4);
    CColor missing = ReadSettingColor(KEY_COLOR, fallback);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(missing.GetChannel(i), fallback.GetChannel(i));

    WriteSettingColor(KEY_COLOR, CColor(65535, 0, 0, 0));
    char raw[SETTING_VALUE_LENGTH + 1];
    ReadSettingRaw(raw, KEY_COLOR, "");
    EXPECT_STREQ(raw, "65535,0,0,0");

    struct Case
    {
        const char* stored;
        std::uint16_t channels[4];
    };
    const Case cases[] = {
        {"65535,0,0,0", {65535, 0, 0, 0}},
        {"100,200", {100, 200, 3, 4}}, // the channels not given keep the default
        {"", {1, 2, 3, 4}},
        {"9;8,7,6", {9, 2, 3, 4}},
        {"5,x,7,8", {5, 2, 3, 4}},
        {"70000,1,1,1", {70000 & 0xFFFF, 1, 1, 1}},
        {"10,20,30,40,50", {10, 20, 30, 40}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        Store(KEY_COLOR, c.stored);
        CColor color = ReadSettingColor(KEY_COLOR, fallback);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(color.GetChannel(i), c.channels[i]) << "channel " << i;
    }
}

TEST_F(SettingsTest, KeysWithoutANameAreNeitherReadNorWritten)
{
    EXPECT_EQ(ReadSettingInt(KEY_WITHOUT_NAME, 31), 31);
    EXPECT_EQ(WriteSettingInt(KEY_WITHOUT_NAME, 5), 0);
    EXPECT_FALSE(std::ifstream(m_iniPath).good());
    // Section 1 has no name either.
    EXPECT_EQ(ReadSettingInt(KEY_INT, 8, 1), 8);
    EXPECT_EQ(WriteSettingInt(KEY_INT, 9, 1), 0);
}

TEST_F(SettingsTest, LongValuesAreCutToTheBuffer)
{
    std::string longText(400, 'x');
    Store(KEY_STRING, longText.c_str());
    char text[SETTING_VALUE_LENGTH + 1] = "";
    ReadSettingString(KEY_STRING, text);
    EXPECT_EQ(std::string(text), std::string(SETTING_VALUE_LENGTH, 'x'));
}

class TextProfileTest : public ::testing::Test
{
protected:
    std::string Path() const { return m_scratch.File("profile.txt"); }
    kiln_test::CScratchFolder m_scratch;
};

TEST_F(TextProfileTest, ReadInt)
{
    WriteFileText(Path(), "[Other]\nCount=5\n\n[Main]\nNegative=-5\nEmpty=\nMixed=123abc\n"
                          "Long=123456789\nSwapPrimary=77\nCount=9\n\n[Late]\nCount=3\n");
    struct Case
    {
        const char* section;
        const char* key;
        int expected;
    };
    const Case cases[] = {
        {"Main", "Count", 9},      {"Other", "Count", 5}, {"Late", "Count", 3},
        {"Main", "Negative", 0},   {"Main", "Empty", 11}, {"Main", "Mixed", 123},
        {"Main", "Long", 1234567}, {"Main", "Swap", 11},  {"Main", "Missing", 11},
        {"Nowhere", "Count", 11},  {"main", "Count", 11},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadTextProfileInt(c.section, c.key, 11, Path().c_str()), c.expected)
            << c.section << "/" << c.key;
    EXPECT_EQ(ReadTextProfileInt("Main", "Count", 11, m_scratch.File("none.txt").c_str()), 11);
}

TEST_F(TextProfileTest, ReadString)
{
    WriteFileText(Path(), "[Main]\nName=a=b\nFolder=/tmp/xyz12");
    char out[8];
    EXPECT_EQ(ReadTextProfileString("Main", "Name", "dflt", out, sizeof(out), Path().c_str()), 3);
    EXPECT_STREQ(out, "a=b");
    // The last line counts even without its newline; the value is cut to the buffer.
    EXPECT_EQ(ReadTextProfileString("Main", "Folder", "dflt", out, sizeof(out), Path().c_str()), 7);
    EXPECT_STREQ(out, "/tmp/xy");
    EXPECT_EQ(ReadTextProfileString("Main", "Missing", "dflt", out, sizeof(out), Path().c_str()),
              4);
    EXPECT_STREQ(out, "dflt");
    EXPECT_EQ(ReadTextProfileString("Main", "Name", "default text", out, sizeof(out),
                                    m_scratch.File("none.txt").c_str()),
              0);
    EXPECT_STREQ(out, "default");
}

TEST_F(TextProfileTest, WriteKeepsEveryOtherLine)
{
    struct Case
    {
        const char* name;
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    };
    const Case cases[] = {
        {"new file", nullptr, "Main", "Key", "1", "[Main]\nKey=1\n"},
        {"key replaced", "[Main]\nKey=0\nOther=2\n", "Main", "Key", "1",
         "[Main]\nKey=1\nOther=2\n"},
        {"key added before the end of its section", "[Main]\nA=1\n\n[Next]\nB=2\n", "Main", "C",
         "3", "[Main]\nA=1\nC=3\n\n[Next]\nB=2\n"},
        {"key added at the end of the file", "[Main]\nA=1\n", "Main", "C", "3",
         "[Main]\nA=1\nC=3\n"},
        {"section added", "[Other]\nA=1\n", "Main", "C", "3", "[Other]\nA=1\n\n[Main]\nC=3\n"},
        {"prefix is another key", "[Main]\nSwapPrimary=x\n", "Main", "Swap", "y",
         "[Main]\nSwapPrimary=x\nSwap=y\n"},
        {"last line without newline kept", "[Other]\nA=1", "Main", "C", "3",
         "[Other]\nA=1\n\n[Main]\nC=3\n"},
        {"same key in another section untouched", "[Other]\nC=0\n\n[Main]\nC=1\n", "Main", "C", "2",
         "[Other]\nC=0\n\n[Main]\nC=2\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::remove(Path().c_str());
        if (c.before)
            WriteFileText(Path(), c.before);
        EXPECT_EQ(WriteTextProfileString(c.section, c.key, c.value, Path().c_str()), 1);
        EXPECT_EQ(ReadFileText(Path()), c.after);
    }
    // Nothing but the profile is left in the folder.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_scratch.Path()))
    {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u);
    EXPECT_EQ(
        WriteTextProfileString("Main", "K", "v", m_scratch.File("no/such/folder/p.txt").c_str()),
        0);
}

TEST_F(TextProfileTest, ReadLineIsBoundedByTheBuffer)
{
    std::string longLine(200, 'z');
    WriteFileText(Path(), longLine + "\nshort\r\nlast");
    std::FILE* file = std::fopen(Path().c_str(), "r");
    ASSERT_NE(file, nullptr);
    char buffer[80];
    EXPECT_EQ(ReadTextProfileLine(file, buffer, sizeof(buffer)), 1);
    EXPECT_EQ(std::string(buffer), std::string(79, 'z'));
    EXPECT_EQ(ReadTextProfileLine(file, buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "short");
    EXPECT_EQ(ReadTextProfileLine(file, buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "last");
    EXPECT_EQ(ReadTextProfileLine(file, buffer, sizeof(buffer)), 0);
    std::fclose(file);
}

TEST_F(TextProfileTest, AWriteRemovesWhatKilledWritesLeftAndNoFileOfTheUser)
{
    std::string killed = kiln_test::LeaveTemporaryOfKilledSave(Path());
    ASSERT_FALSE(killed.empty());
    kiln_test::CLiveSaver live(Path());
    ASSERT_FALSE(live.Temporary().empty());
    auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 10);
    // Named as the temporaries of older versions were, and so the user's for all we know.
    const char* users[] = {".profile.txt.Ab12Cd", ".other.txt.Ab12Cd", ".profile.txt.Ab12C"};
    for (const char* name : users)
    {
        std::ofstream(m_scratch.File(name)) << "left";
        std::filesystem::last_write_time(m_scratch.File(name), old);
    }
    ASSERT_EQ(WriteTextProfileString("Main", "K", "v", Path().c_str()), 1);
    for (const char* name : users)
        EXPECT_TRUE(std::filesystem::exists(m_scratch.File(name))) << name;
    EXPECT_FALSE(std::filesystem::exists(killed));
    EXPECT_TRUE(std::filesystem::exists(live.Temporary()));
}

TEST_F(TextProfileTest, AWriteRefusesAReadOnlyFileAndKeepsALink)
{
    ASSERT_EQ(WriteTextProfileString("Main", "K", "v", Path().c_str()), 1);
    std::filesystem::permissions(Path(), std::filesystem::perms::owner_read);
    EXPECT_EQ(WriteTextProfileString("Main", "K", "w", Path().c_str()), 0);
    EXPECT_EQ(kiln_test::ReadFileText(Path()), "[Main]\nK=v\n");
    m_scratch.MakeFolder("real");
    ASSERT_EQ(WriteTextProfileString("Main", "K", "v", m_scratch.File("real/p.txt").c_str()), 1);
    std::filesystem::create_symlink("real/p.txt", m_scratch.File("link.txt"));
    ASSERT_EQ(WriteTextProfileString("Main", "K", "w", m_scratch.File("link.txt").c_str()), 1);
    EXPECT_TRUE(std::filesystem::is_symlink(m_scratch.File("link.txt")));
    EXPECT_EQ(kiln_test::ReadFileText(m_scratch.File("real/p.txt")), "[Main]\nK=w\n");
}

TEST_F(TextProfileTest, TempNameIsANewFileBesideThePath)
{
    char name[PATH_MAX];
    ASSERT_EQ(MakeTextProfileTempName(name, sizeof(name), Path().c_str()), 1);
    std::string made(name);
    EXPECT_EQ(made.rfind(m_scratch.Path() + "/", 0), 0u) << made;
    EXPECT_TRUE(std::filesystem::exists(made));
    char other[PATH_MAX];
    ASSERT_EQ(MakeTextProfileTempName(other, sizeof(other), Path().c_str()), 1);
    EXPECT_STRNE(name, other);
    char tiny[4];
    EXPECT_EQ(MakeTextProfileTempName(tiny, sizeof(tiny), Path().c_str()), 0);
}

} // namespace
