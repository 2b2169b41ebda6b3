#include <win32.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

const w32::StringResource STRINGS[] = {
    {1021, "Memory initialization failed.\nKiln requires at least 7 Mb of available RAM"},
    {2010, "Kiln.ini"},
    {4005, "Resource"},
    {5000, "caf\xC3\xA9s"}, // "cafés": é is two bytes
    {5001, ""},
};

class Resources : public ::testing::Test
{
protected:
    void SetUp() override { w32::RegisterStrings(m_module, STRINGS, std::size(STRINGS)); }
    void TearDown() override { w32::UnregisterResources(m_module); }
    HINSTANCE m_module = GetModuleHandleA(nullptr);
};

TEST_F(Resources, LoadStringCopiesWholeStrings)
{
    char buffer[256];
    EXPECT_EQ(LoadStringA(m_module, 2010, buffer, sizeof(buffer)), 8);
    EXPECT_STREQ(buffer, "Kiln.ini");
    EXPECT_EQ(LoadStringA(nullptr, 4005, buffer, sizeof(buffer)), 8); // null: the program
    EXPECT_STREQ(buffer, "Resource");
    EXPECT_EQ(LoadStringA(m_module, 5001, buffer, sizeof(buffer)), 0);
    EXPECT_STREQ(buffer, "");
}

struct TruncationCase
{
    UINT id;
    int size;
    int count;
    const char* text;
};

void PrintTo(const TruncationCase& c, std::ostream* os)
{
    *os << c.id << " in " << c.size;
}

class LoadStringTruncation : public Resources, public ::testing::WithParamInterface<TruncationCase>
{
};

TEST_P(LoadStringTruncation, CutsWithoutSplittingCharacters)
{
    const TruncationCase& c = GetParam();
    char buffer[64];
    std::memset(buffer, '#', sizeof(buffer));
    EXPECT_EQ(LoadStringA(m_module, c.id, buffer, c.size), c.count);
    EXPECT_STREQ(buffer, c.text);
    EXPECT_EQ(buffer[c.size], '#'); // nothing written past the buffer
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoadStringTruncation,
    ::testing::Values(TruncationCase{2010, 9, 8, "Kiln.ini"}, TruncationCase{2010, 8, 7, "Kiln.in"},
                      TruncationCase{2010, 2, 1, "K"}, TruncationCase{2010, 1, 0, ""},
                      TruncationCase{5000, 7, 6, "caf\xC3\xA9s"},
                      TruncationCase{5000, 6, 5, "caf\xC3\xA9"}, TruncationCase{5000, 5, 3, "caf"},
                      TruncationCase{5000, 4, 3, "caf"}, TruncationCase{9999, 10, 0, ""}));

TEST_F(Resources, MissingStringsAndBadArguments)
{
    char buffer[16] = "garbage";
    EXPECT_EQ(LoadStringA(m_module, 1, buffer, sizeof(buffer)), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(LoadStringA(m_module, 2010, nullptr, 10), 0);
    EXPECT_EQ(LoadStringA(m_module, 2010, buffer, -1), 0);
    HINSTANCE other = reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(0x9990));
    EXPECT_EQ(LoadStringA(other, 2010, buffer, sizeof(buffer)), 0);
}

TEST_F(Resources, ZeroSizeGivesAReadOnlyPointer)
{
    const char* text = nullptr;
    int count = LoadStringA(m_module, 1021, reinterpret_cast<LPSTR>(&text), 0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(count, static_cast<int>(std::strlen(STRINGS[0].text)));
    EXPECT_EQ(text, STRINGS[0].text);
    EXPECT_EQ(std::strncmp(text, "Memory initialization failed.", 29), 0);
}

TEST_F(Resources, LaterRegistrationReplaces)
{
    const w32::StringResource replacement[] = {{2010, "Other.ini"}, {7, nullptr}};
    w32::RegisterStrings(m_module, replacement, 2);
    char buffer[32];
    EXPECT_EQ(LoadStringA(m_module, 2010, buffer, sizeof(buffer)), 9);
    EXPECT_EQ(LoadStringA(m_module, 7, buffer, sizeof(buffer)), 0);
}

TEST_F(Resources, TypedResourcesByIdAndName)
{
    static const unsigned char menu[] = {1, 2, 3};
    static const unsigned char pipl[] = {9, 9, 9, 9};
    static const unsigned char cursor[] = {5};
    w32::RegisterResource(m_module, RT_MENU, "AppMenu", menu, sizeof(menu));
    w32::RegisterResource(m_module, "PiPL", MAKEINTRESOURCEA(16000), pipl, sizeof(pipl));
    w32::RegisterResource(m_module, RT_CURSOR, MAKEINTRESOURCEA(103), cursor, sizeof(cursor));

    const void* data = nullptr;
    size_t size = 0;
    EXPECT_TRUE(w32::FindResourceData(m_module, RT_MENU, "APPMENU", &data, &size));
    EXPECT_EQ(data, menu);
    EXPECT_EQ(size, 3u);
    EXPECT_TRUE(w32::FindResourceData(m_module, "pipl", MAKEINTRESOURCEA(16000), &data, &size));
    EXPECT_EQ(data, pipl);
    EXPECT_TRUE(w32::FindResourceData(m_module, RT_CURSOR, "#103", &data, &size));
    EXPECT_EQ(data, cursor);
    EXPECT_TRUE(w32::FindResourceData(nullptr, RT_CURSOR, MAKEINTRESOURCEA(103), nullptr, nullptr));

    data = menu;
    EXPECT_FALSE(w32::FindResourceData(m_module, RT_DIALOG, "AppMenu", &data, &size));
    EXPECT_EQ(data, menu); // untouched
    EXPECT_FALSE(w32::FindResourceData(m_module, RT_MENU, "AppMenu2", &data, &size));
    EXPECT_FALSE(w32::FindResourceData(m_module, RT_MENU, MAKEINTRESOURCEA(4), &data, &size));
    EXPECT_FALSE(w32::FindResourceData(m_module, RT_MENU, nullptr, &data, &size));
    EXPECT_FALSE(w32::FindResourceData(m_module, RT_CURSOR, "#", &data, &size));
    EXPECT_FALSE(w32::FindResourceData(m_module, RT_CURSOR, "#99999999", &data, &size));
}

TEST_F(Resources, RawResourceCalls)
{
    static const unsigned char first[] = {1, 2};
    static const unsigned char second[] = {3, 4, 5};
    w32::RegisterResource(m_module, "_8BFM", MAKEINTRESOURCEA(1), first, sizeof(first));
    HRSRC info = FindResourceA(m_module, MAKEINTRESOURCEA(1), "_8bfm");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(SizeofResource(m_module, info), 2u);
    HGLOBAL loaded = LoadResource(m_module, info);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(LockResource(loaded), first);

    // Replacing keeps the handle valid with the new data.
    w32::RegisterResource(m_module, "_8BFM", MAKEINTRESOURCEA(1), second, sizeof(second));
    EXPECT_EQ(SizeofResource(m_module, info), 3u);
    EXPECT_EQ(LockResource(loaded), second);

    EXPECT_EQ(FindResourceA(m_module, MAKEINTRESOURCEA(2), "_8BFM"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));

    // After the module's resources are gone its handles are stale, not dangerous.
    w32::UnregisterResources(m_module);
    EXPECT_EQ(SizeofResource(m_module, info), 0u);
    EXPECT_EQ(LoadResource(m_module, info), nullptr);
    EXPECT_EQ(LockResource(loaded), nullptr);
    int local = 0;
    EXPECT_EQ(LockResource(&local), nullptr);
    EXPECT_EQ(LockResource(nullptr), nullptr);
}

TEST_F(Resources, ModulesAreSeparate)
{
    HINSTANCE other = reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(0x5550));
    static const char data[] = "x";
    w32::RegisterResource(other, RT_RCDATA, "Only", data, 1);
    EXPECT_FALSE(w32::FindResourceData(m_module, RT_RCDATA, "Only", nullptr, nullptr));
    EXPECT_TRUE(w32::FindResourceData(other, RT_RCDATA, "only", nullptr, nullptr));
    w32::UnregisterResources(other);
    EXPECT_FALSE(w32::FindResourceData(other, RT_RCDATA, "only", nullptr, nullptr));
}

TEST(NativeModuleResources, ComeFromTheModulesTableAndGoWithIt)
{
    HMODULE module = LoadLibraryA(RESOURCE_MODULE_PATH);
    ASSERT_NE(module, nullptr);
    auto text = [&](LPCSTR name, LPCSTR type) -> std::string
    {
        HRSRC info = FindResourceA(module, name, type);
        if (!info)
            return "<none>";
        HGLOBAL loaded = LoadResource(module, info);
        const char* data = static_cast<const char*>(LockResource(loaded));
        return data ? std::string(data, SizeofResource(module, info) - 1) : "<unlocked>";
    };
    EXPECT_EQ(text(MAKEINTRESOURCEA(1), "_8bfm"), "first") << "types without case";
    EXPECT_EQ(text(MAKEINTRESOURCEA(2), "_8BFM"), "second") << "\"#2\" is id 2; the first counts";
    EXPECT_EQ(text("#2", "_8BFM"), "second");
    EXPECT_EQ(text("NAMED", RT_RCDATA), "named") << "names without case";
    EXPECT_EQ(text("Broken", RT_RCDATA), "<none>");
    EXPECT_EQ(text(MAKEINTRESOURCEA(3), "_8BFM"), "<none>");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));

    HRSRC list = FindResourceA(module, MAKEINTRESOURCEA(16000), "PiPL");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(FindResourceA(module, MAKEINTRESOURCEA(16000), "PiPL"), list) << "found once";
    EXPECT_EQ(SizeofResource(module, list), 10u);
    HGLOBAL loaded = LoadResource(module, list);
    ASSERT_NE(loaded, nullptr);
    const auto* bytes = static_cast<const unsigned char*>(LockResource(loaded));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[2], 1);
    // The program has none of the module's resources.
    EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(16000), "PiPL"), nullptr);

    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(SizeofResource(module, list), 0u) << "stale once the module is gone";
    EXPECT_EQ(LockResource(loaded), nullptr);
    EXPECT_EQ(FindResourceA(module, MAKEINTRESOURCEA(16000), "PiPL"), nullptr);
}

TEST(NativeModuleResources, AModuleWithoutATableHasNone)
{
    HMODULE libm = LoadLibraryA("libm.so.6");
    ASSERT_NE(libm, nullptr);
    EXPECT_EQ(FindResourceA(libm, MAKEINTRESOURCEA(16000), "PiPL"), nullptr);
    EXPECT_EQ(FindResourceA(libm, MAKEINTRESOURCEA(1), RT_STRING), nullptr);
    EXPECT_TRUE(FreeLibrary(libm));
}

} // namespace
