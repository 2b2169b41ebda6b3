#include <mfc.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
class RecordingApp : public CWinApp
{
public:
    RecordingApp() : CWinApp("Paperset") {}
    int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt) override
    {
        lastPrompt = lpszPrompt;
        lastType = nType;
        lastId = nIDPrompt;
        return IDOK;
    }
    std::string lastPrompt;
    UINT lastType = 0;
    UINT lastId = 0;
};

std::string Contents(const CString& path)
{
    std::ifstream in((LPCTSTR)path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
} // namespace

TEST(WinAppTest, OneApplicationObjectAtATime)
{
    EXPECT_EQ(AfxGetApp(), nullptr);
    {
        RecordingApp app;
        EXPECT_EQ(AfxGetApp(), &app);
        EXPECT_STREQ(app.m_pszAppName, "Paperset");
        EXPECT_STREQ(AfxGetAppName(), "Paperset");
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
}

TEST(WinAppTest, ProfileUnderTheRegistryKeyIsAnIniFileInTheConfigurationFolder)
{
    w32::SetProgramName("paperset");
    RecordingApp app;
    app.SetRegistryKey("Venlow Software");
    EXPECT_STREQ(app.m_pszRegistryKey, "Venlow Software");
    EXPECT_STREQ(app.m_pszProfileName, "Paperset.ini");
    CString path = app.GetProfilePath();
    const char* config = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(std::string(path), std::string(config) + "/paperset/Paperset.ini");
    unlink(path);

    EXPECT_EQ(app.GetProfileInt("Preference", "ShowBackground", 1), 1u); // default
    EXPECT_EQ(app.GetProfileString("Personal", "Name", "nobody"), "nobody");
    EXPECT_EQ(app.GetProfileString("Personal", "Name"), "");

    EXPECT_TRUE(app.WriteProfileInt("Preference", "ShowBackground", 0));
    EXPECT_TRUE(app.WriteProfileInt("Settings", "Reduction", 75000));
    EXPECT_TRUE(app.WriteProfileInt("Settings", "Offset", -12));
    EXPECT_TRUE(app.WriteProfileString("Window Size", "Rect", "0010 0020 0640 0480"));
    EXPECT_EQ(app.GetProfileInt("Preference", "ShowBackground", 1), 0u);
    EXPECT_EQ(app.GetProfileInt("Settings", "Reduction", 0), 75000u);
    EXPECT_EQ((int)app.GetProfileInt("Settings", "Offset", 0), -12);
    EXPECT_EQ(app.GetProfileString("Window Size", "Rect"), "0010 0020 0640 0480");

    std::string text = Contents(path);
    EXPECT_NE(text.find("[Preference]"), std::string::npos);
    EXPECT_NE(text.find("ShowBackground=0"), std::string::npos);
    EXPECT_NE(text.find("Rect=0010 0020 0640 0480"), std::string::npos);

    // Long values come back whole.
    std::string longValue(3000, 'v');
    EXPECT_TRUE(app.WriteProfileString("Headlines", "1", longValue.c_str()));
    EXPECT_EQ(std::string(app.GetProfileString("Headlines", "1")), longValue);

    // A null value removes the entry.
    EXPECT_TRUE(app.WriteProfileString("Headlines", "1", nullptr));
    EXPECT_EQ(app.GetProfileString("Headlines", "1", "gone"), "gone");
}

TEST(WinAppTest, ProfileStringsUnderTheRegistryKeyKeepTheirLineBreaks)
{
    w32::SetProgramName("paperset");
    RecordingApp app;
    app.SetRegistryKey("Venlow Software");
    CString path = app.GetProfilePath();
    unlink(path);
    const char* cases[] = {
        "1 Main St\r\nTown",
        "four\nlines\nof\ntext",
        "100% sure\n%0A stays",
        "%lines%looks tagged",
        "%lines%",
        "",
    };
    for (const char* value : cases)
    {
        EXPECT_TRUE(app.WriteProfileString("Personal", "Address", value)) << value;
        EXPECT_EQ(std::string(app.GetProfileString("Personal", "Address", "none")), value) << value;
    }
    // The file keeps each value on one line; the keys after it are untouched.
    EXPECT_TRUE(app.WriteProfileString("Personal", "Address", "a\r\nb"));
    EXPECT_TRUE(app.WriteProfileString("Personal", "Fax", "555"));
    std::string text = Contents(path);
    EXPECT_NE(text.find("Address=%lines%a%0D%0Ab"), std::string::npos) << text;
    EXPECT_EQ(std::string(app.GetProfileString("Personal", "Fax")), "555");
    // Plain values stay as they are in the file.
    EXPECT_NE(text.find("Fax=555"), std::string::npos) << text;
    unlink(path);
}

TEST(WinAppTest, ProfileStringsOfAnIniFileRefuseLineBreaks)
{
    w32::SetProgramName("paperset");
    RecordingApp app;
    CString path = app.GetProfilePath();
    unlink(path);
    EXPECT_FALSE(app.WriteProfileString("Personal", "Address", "a\r\nb"));
    EXPECT_EQ(std::string(app.GetProfileString("Personal", "Address", "none")), "none");
    // No tag is read back in the .ini case.
    EXPECT_TRUE(app.WriteProfileString("Personal", "Address", "%lines%a%0Ab"));
    EXPECT_EQ(std::string(app.GetProfileString("Personal", "Address")), "%lines%a%0Ab");
    unlink(path);
}

TEST(WinAppTest, MessageBoxesGoThroughTheApplication)
{
    static const w32::StringResource table[] = {{61010, "The file is damaged."}};
    w32::RegisterStrings(GetModuleHandleA(NULL), table, 1);
    RecordingApp app;
    EXPECT_EQ(AfxMessageBox("plain", MB_OK | MB_ICONEXCLAMATION), IDOK);
    EXPECT_EQ(app.lastPrompt, "plain");
    EXPECT_EQ(app.lastType, (UINT)(MB_OK | MB_ICONEXCLAMATION));
    AfxMessageBox(61010);
    EXPECT_EQ(app.lastPrompt, "The file is damaged.");
    EXPECT_EQ(app.lastId, 61010u);
}
