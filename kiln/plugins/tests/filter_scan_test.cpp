// The start-up scan over the test modules of the "scan" folder, and the Effects menu and
// command map made of the registry.
#include "kiln/plugins/filter_menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "kiln/foundation/settings.h"
#include "kiln/operations/filter_registry.h"
#include "kiln/plugins/buffer_procs.h"
#include "kiln/plugins/tests/plugin_host_stand_in.h"
#include "kiln/resources/string_ids.h"
#include "kiln/resources/string_table.h"
#include "kiln/testing/files.h"
#include "kiln/testing/headless_screen.h"
#include "kiln/testing/refusing_heap.h"

namespace
{

namespace fs = std::filesystem;

const std::string MODULES = KILN_TEST_MODULE_DIR "/scan/";

int BuiltIn()
{
    return 1;
}

std::string ProgramFolder()
{
    char path[4096] = "";
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof(path));
    std::string text(path, n);
    return text.substr(0, text.find_last_of('/') + 1);
}

std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string ItemText(HMENU menu, int position)
{
    char text[300] = "";
    GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof(text), MF_BYPOSITION);
    return text;
}

class FilterScanTest : public kiln_test::CHeadlessScreenTest
{
protected:
    void SetUp() override
    {
        CHeadlessScreenTest::SetUp();
        RegisterKilnStrings();
        // A settings file of the test's own: tests of this program run side by side.
        if (const char* config = std::getenv("XDG_CONFIG_HOME"))
            m_savedConfig = config;
        setenv("XDG_CONFIG_HOME", m_config.Path().c_str(), 1);
        g_filterRegistry.Install(&m_registry);
    }
    void TearDown() override
    {
        FreeEffectsCommandMap();
        g_filterRegistry.Remove();
        setenv("XDG_CONFIG_HOME", m_savedConfig.c_str(), 1);
        CHeadlessScreenTest::TearDown();
    }

    // "category|name|entry index|entry point|file" of every entry whose module lies under the
    // folder, in registry order; the entries of other folders are left out.
    std::vector<std::string> Listing(const std::string& folder = MODULES) const
    {
        std::vector<std::string> rows;
        for (int c = 0; c < m_registry.GetCategoryCount(); ++c)
            for (int i = 0; const CPlugInEntry* e = m_registry.GetFilter(c, i); ++i)
            {
                // The walk joins sub-folders with '\\', which the file functions take as '/'.
                std::string path = e->GetModulePath();
                for (char& ch : path)
                    if (ch == '\\')
                        ch = '/';
                if (path.compare(0, folder.size(), folder) != 0)
                    continue;
                rows.push_back(std::string(m_registry.GetCategory(c)->GetName()) + "|" +
                               e->GetName() + "|" + std::to_string(e->GetEntryIndex()) + "|" +
                               e->GetEntryName() + "|" + path.substr(folder.size()));
            }
        return rows;
    }

    kiln_test::CScratchFolder m_config{"config"};
    std::string m_savedConfig;
    CFilterCategoryList m_registry;
    kiln_test::CPlugInHostStandIn m_host;
    kiln_test::CInstalledPlugInHost m_installedHost{&m_host};
};

const std::vector<std::string> FOLDER_ITSELF = {
    "Distort|Twirl|1||scan_legacy.8BF",
    "Distort|&Pinch...|2||scan_legacy.8BF",
    "Other|Broken Tail|0||scan_malformed.8BF",
    "Other|Plain|0|PlainEntry|scan_no_category.8BF",
    "Blur|Soft Focus|0|SoftFocusEntry|scan_pipl.8BF",
};

TEST_F(FilterScanTest, EveryModuleOfTheFolderAddsItsFiltersInTheFoldersOrder)
{
    EXPECT_EQ(ScanFilterFolder(MODULES.c_str(), false), 1);
    EXPECT_EQ(Listing(), FOLDER_ITSELF);
    ASSERT_EQ(m_registry.GetCategoryCount(), 3);
    EXPECT_STREQ(m_registry.GetCategory(1)->GetName(), "Other");
    EXPECT_EQ(m_registry.GetFilter(0, 0)->GetCallback(), nullptr);
}

TEST_F(FilterScanTest, RecursionTakesTheSubFoldersButNotTheHiddenOnes)
{
    EXPECT_EQ(ScanFilterFolder(MODULES.c_str(), true), 1);
    std::vector<std::string> expected = FOLDER_ITSELF;
    expected.push_back("Nested|Deep|0||sub/scan_nested.8BF");
    EXPECT_EQ(Listing(), expected);
    EXPECT_EQ(m_registry.FindCategory("Hidden"), nullptr);
    EXPECT_EQ(m_registry.FindCategory("Nameless"), nullptr) << "no 'name', no entry";
}

TEST_F(FilterScanTest, FilesThatAreNoModulesAreSkippedAndExtensionsMatchWithoutCase)
{
    kiln_test::CScratchFolder folder("modules");
    folder.WriteFile("Broken.8BF", "not a shared object");
    folder.WriteFile("Empty.8bf", "");
    fs::copy_file(MODULES + "scan_pipl.8BF", folder / "lower.8bf");
    folder.MakeFolder("skipped.8BF");
    const std::string path = folder.Path() + "/";
    EXPECT_EQ(ScanFilterFolder(path.c_str(), false), 1);
    EXPECT_EQ(Listing(path), std::vector<std::string>{"Blur|Soft Focus|0|SoftFocusEntry|lower.8bf"});
    EXPECT_EQ(ScanFilterFolder((path + "missing/").c_str(), true), 1) << "nothing scanned";
}

// A failed add ends the "_8BFM" loops of the later modules of the same folder; their property
// lists are still read.
TEST_F(FilterScanTest, AFailedAddEndsTheLaterResourceLoopsOfItsFolder)
{
    kiln_test::CScratchFolder folder("failing");
    fs::copy_file(MODULES + "scan_legacy.8BF", folder / "a.8BF");
    fs::copy_file(MODULES + "scan_legacy.8BF", folder / "b.8BF");
    fs::copy_file(MODULES + "scan_pipl.8BF", folder / "c.8BF");
    const std::string path = folder.Path() + "/";
    kiln_test::CRefusingHeap::Install();
    kiln_test::CRefusingHeap::RefuseAfter(0, 1);
    const int result = ScanFilterFolder(path.c_str(), false);
    kiln_test::CRefusingHeap::Remove();
    EXPECT_EQ(result, 1) << "the last add's result";
    EXPECT_EQ(Listing(path), std::vector<std::string>{"Blur|Soft Focus|0|SoftFocusEntry|c.8BF"});
}

TEST_F(FilterScanTest, TheStartUpScanCountsTheBuiltInCategoriesAndMergesSameNamedOnes)
{
    ASSERT_EQ(m_registry.AddFilter("Blur", "Gaussian Blur...", NO_MODULE_PATH, 0, BuiltIn, nullptr), 1);
    ASSERT_EQ(m_registry.AddFilter("Noise", "Add Noise...", NO_MODULE_PATH, 1, BuiltIn, nullptr), 1);
    // Without its separator the folder still works, and is scanned with its sub-folders.
    WriteSettingString(IDS_KEY_PLUGIN_DIRECTORY, KILN_TEST_MODULE_DIR "/scan");
    g_plugInBufferProcs = {};
    EXPECT_EQ(InitFilterPlugIns(), 1);
    EXPECT_EQ(m_registry.GetBuiltInCount(), 2);
    EXPECT_EQ(g_plugInBufferProcs.bufferProcsVersion, 2);
    EXPECT_EQ(g_plugInBufferProcs.numBufferProcs, 5);
    EXPECT_NE(g_plugInBufferProcs.spaceProc, nullptr);

    const CFilterCategory* blur = m_registry.GetCategory(0);
    ASSERT_STREQ(blur->GetName(), "Blur");
    ASSERT_GE(blur->GetEntryCount(), 2);
    EXPECT_STREQ(blur->GetEntry(0)->GetName(), "Gaussian Blur...");
    EXPECT_STREQ(blur->GetEntry(1)->GetName(), "Soft Focus") << "merged into the built-in one";
    EXPECT_STREQ(m_registry.GetCategory(1)->GetName(), "Noise");
    EXPECT_STREQ(m_registry.GetCategory(2)->GetName(), "Distort");
    std::vector<std::string> listing = Listing();
    ASSERT_EQ(listing.size(), FOLDER_ITSELF.size() + 1);
    EXPECT_EQ(listing.front(), "Blur|Soft Focus|0|SoftFocusEntry|scan_pipl.8BF");
}

TEST_F(FilterScanTest, WithoutSupportPluginsNoModuleIsScannedAndEveryCategoryIsBuiltIn)
{
    ASSERT_EQ(m_registry.AddFilter("Blur", "Gaussian Blur...", NO_MODULE_PATH, 0, BuiltIn, nullptr), 1);
    WriteSettingBool(IDS_KEY_SUPPORT_PLUGINS, 0);
    WriteSettingString(IDS_KEY_PLUGIN_DIRECTORY, MODULES.c_str());
    g_plugInBufferProcs = {};
    EXPECT_EQ(InitFilterPlugIns(), 1);
    EXPECT_EQ(m_registry.GetCategoryCount(), 1);
    EXPECT_EQ(m_registry.GetFilterCount(), 1);
    EXPECT_EQ(m_registry.GetBuiltInCount(), 1);
    EXPECT_EQ(g_plugInBufferProcs.numBufferProcs, 0) << "not filled";
}

// A module copied beside the test program, and one in a sub-folder there: a plug-in folder that
// names the program folder in other letters is not scanned again, nor into its sub-folders.
TEST_F(FilterScanTest, APlugInFolderThatIsTheProgramFolderInAnyCaseIsScannedOnce)
{
    const std::string program = ProgramFolder();
    const std::string name = "scan_once_" + std::to_string(getpid());
    struct CCopies
    {
        std::string file, folder;
        ~CCopies()
        {
            std::error_code ignored;
            fs::remove(file, ignored);
            fs::remove_all(folder, ignored);
        }
    } copies{program + name + ".8BF", program + name};
    ASSERT_TRUE(fs::copy_file(MODULES + "scan_pipl.8BF", copies.file));
    ASSERT_TRUE(fs::create_directory(copies.folder));
    ASSERT_TRUE(fs::copy_file(MODULES + "scan_no_category.8BF", copies.folder + "/inner.8BF"));

    WriteSettingString(IDS_KEY_PLUGIN_DIRECTORY, Upper(program).c_str());
    EXPECT_EQ(InitFilterPlugIns(), 1);
    EXPECT_EQ(Listing(program + name),
              std::vector<std::string>{"Blur|Soft Focus|0|SoftFocusEntry|.8BF"});

    // The same folder given by its own name is the program folder too.
    m_registry.Clear();
    WriteSettingString(IDS_KEY_PLUGIN_DIRECTORY, program.substr(0, program.size() - 1).c_str());
    EXPECT_EQ(InitFilterPlugIns(), 1);
    EXPECT_EQ(Listing(program + name).size(), 1u);
}

// ---- the Effects menu ----

// The menu bar of the program: five menus, the resource's empty Effects pop-up, Window.
HMENU MakeMenuBar(bool withEffects)
{
    HMENU bar = CreateMenu();
    for (const char* title : {"&File", "&Edit", "&View", "&Select", "&Modify", "Effe&cts", "&Window"})
    {
        if (!withEffects && std::string(title) == "Effe&cts")
            continue;
        HMENU popup = CreatePopupMenu();
        AppendMenuA(popup, MF_STRING | MF_GRAYED, 0, "Last Plug-in");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), title);
    }
    return bar;
}

class EffectsMenuTest : public FilterScanTest
{
protected:
    void SetUp() override
    {
        FilterScanTest::SetUp();
        ASSERT_EQ(m_registry.AddFilter("Blur", "Gaussian Blur...", NO_MODULE_PATH, 0, BuiltIn, nullptr), 1);
        ASSERT_EQ(m_registry.AddFilter("Blur", "&Motion Blur...", NO_MODULE_PATH, 0, BuiltIn, nullptr), 1);
        ASSERT_EQ(m_registry.AddFilter("Noise", "Add Noise...", NO_MODULE_PATH, 0, BuiltIn, nullptr), 1);
        ASSERT_EQ(ScanFilterFolder(MODULES.c_str(), false), 1);
    }
    void TearDown() override
    {
        if (m_bar)
            DestroyMenu(m_bar);
        FilterScanTest::TearDown();
    }
    HMENU m_bar = nullptr;
};

TEST_F(EffectsMenuTest, ThePopUpTakesThePlaceOfTheResourcesOneAndNumbersTheEntriesInMenuOrder)
{
    for (bool placeholder : {true, false})
    {
        SCOPED_TRACE(placeholder ? "in the resource's place" : "inserted");
        if (m_bar)
            DestroyMenu(m_bar);
        m_bar = MakeMenuBar(placeholder);
        BuildEffectsMenu(m_bar);
        ASSERT_EQ(GetMenuItemCount(m_bar), 7);
        EXPECT_EQ(ItemText(m_bar, 5), "Effe&cts");
        EXPECT_EQ(ItemText(m_bar, 6), "&Window");
        HMENU effects = GetSubMenu(m_bar, 5);
        ASSERT_NE(effects, nullptr);
        EXPECT_EQ(ItemText(effects, 0), "Last Plug-in");
        EXPECT_EQ(GetMenuItemID(effects, 0), static_cast<UINT>(EFFECTS_LAST_PLUG_IN_UNSET));
        EXPECT_TRUE(GetMenuState(effects, 0, MF_BYPOSITION) & MF_GRAYED);
        EXPECT_TRUE(GetMenuState(effects, 1, MF_BYPOSITION) & MF_SEPARATOR);
        ASSERT_EQ(GetMenuItemCount(effects), 2 + m_registry.GetCategoryCount());

        int k = 0;
        for (int c = 0; c < m_registry.GetCategoryCount(); ++c)
        {
            EXPECT_EQ(ItemText(effects, 2 + c), m_registry.GetCategory(c)->GetName());
            HMENU sub = GetSubMenu(effects, 2 + c);
            ASSERT_NE(sub, nullptr);
            ASSERT_EQ(GetMenuItemCount(sub), m_registry.GetCategory(c)->GetEntryCount());
            for (int i = 0; i < GetMenuItemCount(sub); ++i, ++k)
            {
                const CPlugInEntry* entry = m_registry.GetFilter(c, i);
                EXPECT_EQ(ItemText(sub, i), entry->GetName());
                EXPECT_EQ(static_cast<int>(GetMenuItemID(sub, i)), EFFECTS_FIRST_COMMAND_ID + k);
                EXPECT_EQ(entry->GetCommandId(), EFFECTS_FIRST_COMMAND_ID + k);
                int category = -1;
                int index = -1;
                ASSERT_EQ(MapEffectsCommand(EFFECTS_FIRST_COMMAND_ID + k, &category, &index), 1);
                EXPECT_EQ(category, c);
                EXPECT_EQ(index, i);
            }
        }
        EXPECT_EQ(k, m_registry.GetFilterCount());
        int category = -7;
        int index = -7;
        EXPECT_EQ(MapEffectsCommand(EFFECTS_FIRST_COMMAND_ID + k, &category, &index), 0);
        EXPECT_EQ(MapEffectsCommand(EFFECTS_FIRST_COMMAND_ID - 1, &category, &index), 0);
        EXPECT_EQ(MapEffectsCommand(EFFECTS_LAST_PLUG_IN_UNSET, &category, &index), 0);
        EXPECT_EQ(MapEffectsCommand(-2147483647 - 1, &category, &index), 0);
        EXPECT_EQ(category, -7) << "no output for an unknown id";
        EXPECT_EQ(index, -7);
    }
}

TEST_F(EffectsMenuTest, WithoutCategoriesThereIsNoMenuAndNoIdMaps)
{
    m_bar = MakeMenuBar(false);
    BuildEffectsMenu(m_bar);
    ASSERT_EQ(MapEffectsCommand(EFFECTS_FIRST_COMMAND_ID, nullptr, nullptr), 1);
    HMENU empty = MakeMenuBar(false);
    m_registry.Clear();
    BuildEffectsMenu(empty);
    EXPECT_EQ(GetMenuItemCount(empty), 6) << "nothing inserted";
    EXPECT_EQ(MapEffectsCommand(EFFECTS_FIRST_COMMAND_ID, nullptr, nullptr), 0);
    DestroyMenu(empty);
}

TEST_F(EffectsMenuTest, WhenTheMapCannotBeMadeTheMenuIsThereButNoIdMaps)
{
    m_bar = MakeMenuBar(true);
    const std::size_t mapBytes = static_cast<std::size_t>(m_registry.GetFilterCount()) * 4;
    {
        kiln_test::CRefusingHeap::Install();
        kiln_test::CRefusingHeap::RefuseSize(mapBytes);
        BuildEffectsMenu(m_bar);
        kiln_test::CRefusingHeap::Remove();
    }
    HMENU effects = GetSubMenu(m_bar, 5);
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(GetMenuItemCount(effects), 2 + m_registry.GetCategoryCount());
    EXPECT_EQ(MapEffectsCommand(EFFECTS_FIRST_COMMAND_ID, nullptr, nullptr), 0);
}

TEST_F(EffectsMenuTest, TheLastFilterNamesTheFirstItemWithoutAmpersandsAndRunsByItsOwnId)
{
    m_bar = MakeMenuBar(true);
    BuildEffectsMenu(m_bar);
    const CPlugInEntry* pinch = m_registry.FindFilter("Distort", "&Pinch...");
    ASSERT_NE(pinch, nullptr);
    SetLastFilterMenuItem(m_bar, *pinch);
    HMENU effects = GetSubMenu(m_bar, 5);
    EXPECT_EQ(ItemText(effects, 0), "Pinch...");
    EXPECT_EQ(static_cast<int>(GetMenuItemID(effects, 0)), pinch->GetCommandId());
    EXPECT_TRUE(GetMenuState(effects, 0, MF_BYPOSITION) & MF_GRAYED);
    int category = -1;
    int index = -1;
    ASSERT_EQ(MapEffectsCommand(pinch->GetCommandId(), &category, &index), 1);
    EXPECT_EQ(m_registry.GetFilter(category, index), pinch);
    EXPECT_EQ(ItemText(m_bar, 6), "&Window") << "only the Effects pop-up changed";
}

} // namespace
