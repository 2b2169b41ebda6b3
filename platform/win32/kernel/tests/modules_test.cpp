#include <win32.h>

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

namespace
{

INT_PTR WINAPI EntryTwenty()
{
    return 20;
}

INT_PTR WINAPI EntryNamed()
{
    return 99;
}

TEST(Modules, ProgramInstanceIsFixedAndNamed)
{
    HMODULE self = GetModuleHandleA(nullptr);
    EXPECT_NE(self, nullptr);
    EXPECT_EQ(self, GetModuleHandleA(nullptr));
    EXPECT_EQ(GetModuleHandleA("test-platform-win32-kernel"), self);

    char path[4096];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof(path));
    char exe[4096];
    ssize_t len = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    ASSERT_GT(len, 0);
    exe[len] = '\0';
    EXPECT_STREQ(path, exe);
    EXPECT_EQ(n, static_cast<DWORD>(len));
    EXPECT_EQ(GetModuleFileNameA(self, path, sizeof(path)), n);

    // Too small: cut, NUL-terminated, the buffer size returned.
    char small[8];
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof(small)), sizeof(small));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::strlen(small), 7u);
    EXPECT_EQ(std::strncmp(small, exe, 7), 0);
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, 0), 0u);
}

TEST(Modules, BuiltinModuleByNameAndOrdinal)
{
    const w32::ModuleExport exports[] = {
        {"WTInfoA", 20, &EntryTwenty},
        {"Named", 0, &EntryNamed},
    };
    HMODULE registered = w32::RegisterBuiltinModule("Wintab32.dll", exports, 2);
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(GetModuleHandleA("wintab32.dll"), nullptr); // not loaded yet

    HMODULE module = LoadLibraryA("C:\\WINDOWS\\SYSTEM\\WINTAB32.DLL");
    ASSERT_EQ(module, registered);
    EXPECT_EQ(LoadLibraryA("wintab32"), module);
    EXPECT_EQ(GetModuleHandleA("WinTab32.Dll"), module);

    FARPROC byOrdinal = GetProcAddress(module, MAKEINTRESOURCEA(20));
    ASSERT_NE(byOrdinal, nullptr);
    EXPECT_EQ(byOrdinal(), 20);
    EXPECT_EQ(GetProcAddress(module, "WTInfoA"), byOrdinal);
    EXPECT_EQ(GetProcAddress(module, "Named")(), 99);
    EXPECT_EQ(GetProcAddress(module, "named"), nullptr); // entry names keep their case
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(21)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(0)), nullptr);

    char path[4096];
    EXPECT_GT(GetModuleFileNameA(module, path, sizeof(path)), 0u);
    EXPECT_NE(std::strstr(path, "Wintab32.dll"), nullptr);

    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_NE(GetProcAddress(module, "Named"), nullptr); // loaded twice, freed once
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(GetProcAddress(module, "Named"), nullptr);
    EXPECT_EQ(GetModuleHandleA("wintab32.dll"), nullptr);
    EXPECT_FALSE(FreeLibrary(module));
}

TEST(Modules, NativeSharedObject)
{
    HMODULE libm = LoadLibraryA("libm.so.6");
    ASSERT_NE(libm, nullptr);
    using CosFunction = double (*)(double);
    // void (*)() is the generic function type that converts without complaint.
    auto cosine =
        reinterpret_cast<CosFunction>(reinterpret_cast<void (*)()>(GetProcAddress(libm, "cos")));
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(GetProcAddress(libm, "no_such_symbol_here"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    EXPECT_EQ(GetProcAddress(libm, MAKEINTRESOURCEA(1)), nullptr);

    // By its full path it is the same module.
    char path[4096];
    ASSERT_GT(GetModuleFileNameA(libm, path, sizeof(path)), 0u);
    EXPECT_EQ(LoadLibraryA(path), libm);
    EXPECT_TRUE(FreeLibrary(libm));
    EXPECT_TRUE(FreeLibrary(libm));
    EXPECT_FALSE(FreeLibrary(libm));
    EXPECT_EQ(GetProcAddress(libm, "cos"), nullptr);
}

TEST(Modules, MissingModulesFail)
{
    EXPECT_EQ(LoadLibraryA("TWAIN_32.DLL"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(LoadLibraryA("/nonexistent/folder/x.so"), nullptr);
    EXPECT_EQ(LoadLibraryA(""), nullptr);
    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
    EXPECT_EQ(GetModuleHandleA("nothing.dll"), nullptr);
    HMODULE bogus = reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x7777));
    EXPECT_EQ(GetProcAddress(bogus, "x"), nullptr);
    EXPECT_FALSE(FreeLibrary(bogus));
    char path[16];
    EXPECT_EQ(GetModuleFileNameA(bogus, path, sizeof(path)), 0u);
    EXPECT_EQ(GetProcAddress(GetModuleHandleA(nullptr), nullptr), nullptr);
    EXPECT_TRUE(FreeLibrary(GetModuleHandleA(nullptr))); // the program stays
}

} // namespace
