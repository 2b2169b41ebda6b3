// The acquire plug-ins in the running program: the Acquire pop-up filled at start, an item's
// module run into a new document, and an index that names no entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kiln/app/application.h"
#include "kiln/foundation/settings.h"
#include "kiln/plugins/acquire_list.h"
#include "kiln/resources/command_ids.h"
#include "kiln/resources/string_ids.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/program_session.h"

namespace
{

namespace fs = std::filesystem;

TEST(AcquirePlugInCommandTest, AnIndexThatNamesNoEntryIsASystemError)
{
    CApplicationBase::ResetCommandStates();
    CApplication app;
    const int before = kiln_test::TestServices().m_systemErrorDialog.m_runs;
    EXPECT_EQ(app.HandleFileCommand(ID_FILE_ACQUIRE_FIRST + 3), 1);
    EXPECT_EQ(kiln_test::TestServices().m_systemErrorDialog.m_runs, before + 1);
    EXPECT_EQ(app.IsAcquireBusy(), 0);
}

// The test modules of the plug-in hosting's tests, beside this program's build folder.
std::string TestModuleFolder(const char* folder)
{
    char program[4096] = "";
    GetModuleFileNameA(nullptr, program, sizeof program);
    return (fs::path(program).parent_path().parent_path().parent_path() / "test-plugins" / folder)
               .string() +
           "/";
}

HMENU AcquireMenu()
{
    HMENU file = GetSubMenu(Shell().m_menu, 0);
    for (int i = 0, n = GetMenuItemCount(file); i < n; ++i)
    {
        char text[64] = "";
        GetMenuStringA(file, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        if (std::string(text) == "Ac&quire...")
            return GetSubMenu(file, i);
    }
    return nullptr;
}

class AcquireSessionTest : public kiln_test::CProgramSessionTest
{
protected:
    void TearDown() override
    {
        WriteSettingString(IDS_KEY_PLUGIN_DIRECTORY, "");
        kiln_test::CProgramSessionTest::TearDown();
    }
};

TEST_F(AcquireSessionTest, AnAcquireItemRunsItsModuleIntoANewUntitledDocument)
{
    const std::string folder = TestModuleFolder("acquire-many");
    if (!fs::exists(folder + "acquire_many_1.8BA"))
        GTEST_SKIP() << "the test modules are built with test-kiln-plugins";
    WriteSettingString(IDS_KEY_PLUGIN_DIRECTORY, folder.c_str());
    int items = 0;
    std::string firstName;
    bool greyed = true;
    WhenIdle(
        [&]
        {
            HMENU menu = AcquireMenu();
            ASSERT_NE(menu, nullptr);
            items = GetMenuItemCount(menu);
            char text[64] = "";
            GetMenuStringA(menu, 0, text, sizeof text, MF_BYPOSITION);
            firstName = text;
            // A document-less start greys the document commands, never the acquire items.
            greyed = kiln_test::IsGrey(ID_FILE_ACQUIRE_FIRST);
        });
    Command(ID_FILE_ACQUIRE_FIRST);
    NoteDocument();
    int value = -1;
    double resolution = 0;
    bool acquireGreyed = true;
    bool newGreyed = true;
    WhenIdle(
        [&]
        {
            CImageDocument* document = g_app->GetActiveDocument();
            ASSERT_NE(document, nullptr);
            CComposition* composition = document->GetComposition();
            resolution = composition->GetResolution();
            std::uint8_t row[2] = {};
            ASSERT_TRUE(composition->GetObject(0)->GetLevel0()->GetRow(1, 0, row));
            value = row[1];
            acquireGreyed = kiln_test::IsGrey(ID_FILE_ACQUIRE_FIRST);
            newGreyed = kiln_test::IsGrey(ID_FILE_NEW);
            EXPECT_EQ(g_app->IsAcquireBusy(), 0);
            ASSERT_NE(g_app->GetAcquirePlugIns(), nullptr);
            EXPECT_EQ(g_app->GetAcquirePlugIns()->GetCount(), 11);
        });
    EXPECT_EQ(RunDiscarding(), 0);
    EXPECT_EQ(items, ACQUIRE_MENU_ITEM_LIMIT);
    EXPECT_FALSE(greyed);
    EXPECT_EQ(m_documents, std::vector<std::string>{" 2x2 direct"});
    // Each of these modules fills its image with its own number: "Source 07" gives 7.
    ASSERT_EQ(firstName.size(), 9u);
    EXPECT_EQ(value, std::stoi(firstName.substr(7)));
    EXPECT_DOUBLE_EQ(resolution, 72.0);
    // The run gave the interface back.
    EXPECT_FALSE(acquireGreyed);
    EXPECT_FALSE(newGreyed);
    EXPECT_TRUE(m_boxes.empty());
}

} // namespace
