#include "kiln/plugins/component_list.h"
#include "kiln/plugins/plix_module.h"
#include "kiln/plugins/plix_registry.h"
#include "kiln/plugins/tests/component_test_support.h"
#include "kiln/plugins/tests/runtime_sample_interface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

using component_test::Bytes;
using component_test::ReadBytes;
using component_test::ScratchFolder;
using component_test::WriteBytes;

const std::string kSampleModule = std::string(KILN_TEST_MODULE_DIR) + "/runtime/runtime_sample.p32";
const std::string kPartialModule =
    std::string(KILN_TEST_MODULE_DIR) + "/runtime-partial/runtime_partial.P32";

std::string RealPath(const std::string& path)
{
    char* resolved = realpath(path.c_str(), nullptr);
    std::string out = resolved ? resolved : path;
    std::free(resolved);
    return out;
}

void MakeFolder(const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0755), 0) << path; }

struct PlixTest : ::testing::Test
{
    OvoSession* session = nullptr;
    OvoRegistry* registry = nullptr;
    ScratchFolder scratch;

    void SetUp() override
    {
        ASSERT_EQ(OvoSession::Create(nullptr, nullptr, &session), OVO_OK);
        registry = session->registry;
        ASSERT_FALSE(scratch.Path().empty());
    }
    void TearDown() override
    {
        if (session)
            session->Destroy();
    }

    std::vector<std::string> Files()
    {
        std::vector<std::string> paths;
        registry->EnumerateFiles(
            [](OvoDict*, const char* path, std::uint32_t, std::uint32_t, std::int32_t,
               void* user) -> OvoResult {
                static_cast<std::vector<std::string>*>(user)->push_back(path ? path : "(none)");
                return OVO_OK;
            },
            &paths);
        std::sort(paths.begin(), paths.end());
        return paths;
    }
    int CountOf(OvoDict* dict, const char* listKey)
    {
        IOvoUnknown* object = nullptr;
        if (dict->Get(OVO_TYPE_OBJECT, &object, sizeof(object), listKey) != OVO_OK || !object)
            return 0;
        OvoList* list = static_cast<OvoList*>(object);
        int n = 0;
        OvoListCursor c;
        for (OvoResult r = list->First(&c); r == OVO_OK; r = list->Next(&c))
            ++n;
        return n;
    }
    std::uint8_t Flag(OvoDict* dict, const char* key)
    {
        std::uint8_t flag = 0;
        dict->Get(OVO_TYPE_FLAG, &flag, 1, key);
        return flag;
    }
    // A module record without a library, for the registry's own bookkeeping.
    PlixModule* Module()
    {
        PlixModule* module = nullptr;
        EXPECT_EQ(PlixModule::Create(session, nullptr, 0, &module), OVO_OK);
        module->Release(); // the session's list keeps it
        return module;
    }
};

TEST(PlixFileNames, AFileEndingP32InEitherCaseIsAPlixModule)
{
    const struct
    {
        const char* path;
        int entries;
    } cases[] = {{"/x/filter.p32", 1}, {"/x/filter.P32", 1}, {".p32", 1},     {".P32", 1},
                 {"filter.p3", 0},     {"p32", 0},           {"filter.q32", 0}, {"filter.pp32", 0},
                 {"filter.p32.old", 0}, {"filter.8BF", 0},  {"", 0},          {"filter.p33", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CountPlixEntries(c.path), c.entries) << c.path;
    EXPECT_EQ(CountPlixEntries(nullptr), 0);
}

TEST(PlixFolderWalk, LinksToFoldersAreWalkedAndUnresolvableLinksReportedAsThemselves)
{
    ScratchFolder scratch;
    const std::string root = scratch.File("modules");
    MakeFolder(root);
    MakeFolder(root + "/sub");
    MakeFolder(scratch.File("elsewhere"));
    WriteBytes(root + "/a.p32", {1});
    WriteBytes(root + "/sub/b.p32", {2});
    WriteBytes(scratch.File("elsewhere/c.p32"), {3});
    WriteBytes(scratch.File("target.p32"), {4});
    WriteBytes(root + "/shortcut.lnk", {'L'});
    ASSERT_EQ(symlink(scratch.File("elsewhere").c_str(), (root + "/linked").c_str()), 0);
    ASSERT_EQ(symlink(scratch.File("target.p32").c_str(), (root + "/alias.p32").c_str()), 0);
    ASSERT_EQ(symlink(scratch.File("nothing").c_str(), (root + "/dangling").c_str()), 0);

    auto walk = [](const std::string& path, int depth) {
        std::vector<std::string> found;
        EXPECT_EQ(OvoWalkFolder(
                      path.c_str(), depth,
                      [](const char* p, std::uint32_t, std::uint32_t, std::int32_t zero,
                         void* user) -> OvoResult {
                          EXPECT_EQ(zero, 0);
                          static_cast<std::vector<std::string>*>(user)->push_back(p);
                          return OVO_OK;
                      },
                      &found),
                  OVO_OK);
        std::sort(found.begin(), found.end());
        return found;
    };
    std::vector<std::string> deep = {root + "/a.p32",        root + "/dangling",
                                     root + "/shortcut.lnk", root + "/sub/b.p32",
                                     RealPath(scratch.File("elsewhere")) + "/c.p32",
                                     RealPath(scratch.File("target.p32"))};
    std::sort(deep.begin(), deep.end());
    EXPECT_EQ(walk(root + "/", 1), deep);
    std::vector<std::string> shallow = {root + "/a.p32", root + "/dangling", root + "/shortcut.lnk",
                                        RealPath(scratch.File("target.p32"))};
    std::sort(shallow.begin(), shallow.end());
    EXPECT_EQ(walk(root + "/", 0), shallow);
    EXPECT_EQ(walk(root + "/*.p32", 0),
              (std::vector<std::string>{root + "/a.p32", RealPath(scratch.File("target.p32"))}));
    EXPECT_TRUE(walk(scratch.File("missing/"), 3).empty());

    char target[PLIX_MAX_PATH] = "x";
    bool directory = true;
    std::uint64_t date = 0;
    EXPECT_EQ(OvoResolveLink((root + "/shortcut.lnk").c_str(), target, &directory, &date),
              OVO_E_NOT_REGISTERED);
    EXPECT_STREQ(target, "");
    ASSERT_EQ(OvoResolveLink((root + "/linked").c_str(), target, &directory, &date), OVO_OK);
    EXPECT_EQ(target, RealPath(scratch.File("elsewhere")));
    EXPECT_TRUE(directory);
    EXPECT_NE(date, 0u);
    // A visit's result ends the walk with it.
    int visits = 0;
    EXPECT_EQ(OvoWalkFolder(
                  (root + "/").c_str(), 1,
                  [](const char*, std::uint32_t, std::uint32_t, std::int32_t, void* user) -> OvoResult {
                      ++*static_cast<int*>(user);
                      return 77;
                  },
                  &visits),
              77);
    EXPECT_EQ(visits, 1);
}

TEST_F(PlixTest, AddFileOfTheSameDateOnlyKeepsAndANewerDateDropsThePlixData)
{
    EXPECT_EQ(registry->AddFile("/m/a.p32", 100, 0, 5, nullptr), OVO_E_NO_TABLE);
    ASSERT_EQ(registry->BuildPathLookup(), OVO_OK);
    OvoDict* file = nullptr;
    ASSERT_EQ(registry->AddFile("/m/a.p32", 100, 0, 5, &file), OVO_OK);
    OvoDict* plix = nullptr;
    ASSERT_EQ(registry->AddPlix(file, Module(), &plix), OVO_OK);
    OvoDict* registration = nullptr;
    ASSERT_EQ(registry->AddRegistration(plix, SAMPLE_CLASS_ID, SAMPLE_INTERFACE_ID, &registration),
              OVO_OK);
    const std::uint8_t zero = 0;
    file->Put(OVO_TYPE_FLAG, &zero, 0, PLIX_KEY_KEEP_IN_CACHE);

    OvoDict* again = nullptr;
    ASSERT_EQ(registry->AddFile("/m/A.P32", 100, 0, 9, &again), OVO_OK); // found without case
    EXPECT_EQ(again, file);
    EXPECT_EQ(Flag(file, PLIX_KEY_KEEP_IN_CACHE), 1);
    EXPECT_EQ(CountOf(file, PLIX_KEY_PLIX_DICT_LIST), 1);
    std::int32_t osType = 0;
    file->Get(OVO_TYPE_INT32, &osType, 4, PLIX_KEY_OS_TYPE);
    EXPECT_EQ(osType, 5);

    ASSERT_EQ(registry->AddFile("/m/a.p32", 50, 0, 9, &again), OVO_OK); // older: as it was
    EXPECT_EQ(CountOf(file, PLIX_KEY_PLIX_DICT_LIST), 1);

    ASSERT_EQ(registry->AddFile("/m/a.p32", 0, 1, 9, &again), OVO_OK); // newer
    EXPECT_EQ(again, file);
    EXPECT_EQ(CountOf(file, PLIX_KEY_PLIX_DICT_LIST), 0);
    std::int64_t date = 0;
    file->Get(OVO_TYPE_INT64, &date, 8, PLIX_KEY_DATE);
    EXPECT_EQ(date, 0x100000000ll);
    file->Get(OVO_TYPE_INT32, &osType, 4, PLIX_KEY_OS_TYPE);
    EXPECT_EQ(osType, 9);
    EXPECT_EQ(Flag(file, PLIX_KEY_KEEP_IN_CACHE), 1);
    EXPECT_EQ(Files(), (std::vector<std::string>{"/m/a.p32"}));

    EXPECT_EQ(registry->RemoveFile("/m/other.p32"), OVO_E_NOT_REGISTERED);
    EXPECT_EQ(registry->RemoveFile("/m/a.p32"), OVO_OK);
    EXPECT_TRUE(Files().empty());
}

TEST_F(PlixTest, RegistrationsNeedAModule)
{
    ASSERT_EQ(registry->BuildPathLookup(), OVO_OK);
    OvoDict* file = nullptr;
    ASSERT_EQ(registry->AddFile("/m/a.p32", 1, 0, 0, &file), OVO_OK);
    OvoDict* plix = nullptr;
    ASSERT_EQ(registry->AddPlix(file, nullptr, &plix), OVO_OK);
    EXPECT_EQ(registry->AddRegistration(plix, SAMPLE_CLASS_ID, SAMPLE_INTERFACE_ID, nullptr),
              OVO_E_NO_CONTAINER);
    EXPECT_EQ(registry->SetAlwaysCallRegister(plix), OVO_E_NO_CONTAINER);
    char path[8];
    EXPECT_EQ(registry->GetFilePath(file, path, sizeof(path)), OVO_E_BAD_LENGTH);
    char whole[PLIX_MAX_PATH];
    EXPECT_EQ(registry->GetFilePath(file, whole, sizeof(whole)), OVO_OK);
    EXPECT_STREQ(whole, "/m/a.p32");
    EXPECT_EQ(registry->GetFilePath(plix, whole, sizeof(whole)), OVO_E_NO_CONTAINER);
    void* self = nullptr;
    ASSERT_EQ(registry->QueryInterface(OVO_ID_REGISTRY, &self), OVO_OK);
    EXPECT_EQ(self, registry);
    registry->Release();
}

TEST_F(PlixTest, LoadPassAfterReadCacheWithoutAddFileRemovesEveryFile)
{
    ASSERT_EQ(registry->BuildPathLookup(), OVO_OK);
    ASSERT_EQ(registry->AddFile("/m/a.p32", 1, 0, 0, nullptr), OVO_OK);
    ASSERT_EQ(registry->AddFile("/n/b.p32", 2, 0, 0, nullptr), OVO_OK);
    const std::string cache = scratch.File(PLIX_CACHE_FILE_NAME);
    ASSERT_EQ(registry->WriteCache(cache.c_str(), session->keys), OVO_OK);
    ASSERT_EQ(registry->ReadCache(cache.c_str(), session->keys), OVO_OK);
    EXPECT_EQ(Files(), (std::vector<std::string>{"/m/a.p32", "/n/b.p32"}));
    ASSERT_EQ(registry->LoadPass(session), OVO_OK);
    EXPECT_TRUE(Files().empty());
    EXPECT_FALSE(registry->HasPathLookup());
}

TEST_F(PlixTest, LoadPassMakesPlixEntriesAndModulesForConfirmedFiles)
{
    ASSERT_EQ(registry->BuildPathLookup(), OVO_OK);
    OvoDict* plixFile = nullptr;
    OvoDict* otherFile = nullptr;
    ASSERT_EQ(registry->AddFile("/m/a.P32", 1, 0, 0, &plixFile), OVO_OK);
    ASSERT_EQ(registry->AddFile("/m/readme.txt", 1, 0, 0, &otherFile), OVO_OK);
    ASSERT_EQ(registry->LoadPass(session), OVO_OK);
    EXPECT_EQ(CountOf(plixFile, PLIX_KEY_PLIX_DICT_LIST), 1);
    EXPECT_EQ(CountOf(otherFile, PLIX_KEY_PLIX_DICT_LIST), 0);
    EXPECT_EQ(Flag(plixFile, PLIX_KEY_PLIX_ENTRIES_ADDED), 1);
    EXPECT_EQ(Flag(otherFile, PLIX_KEY_PLIX_ENTRIES_ADDED), 1);
    int plixes = 0;
    registry->EnumeratePlixes(
        [](OvoDict* plix, void* user) -> OvoResult {
            IOvoUnknown* module = nullptr;
            EXPECT_EQ(plix->Get(OVO_TYPE_OBJECT, &module, sizeof(module), PLIX_KEY_PLIX_REF),
                      OVO_OK);
            EXPECT_NE(module, nullptr);
            std::uint8_t needs = 0;
            plix->Get(OVO_TYPE_FLAG, &needs, 1, PLIX_KEY_NEEDS_REGISTRATION);
            EXPECT_EQ(needs, 1);
            ++*static_cast<int*>(user);
            return OVO_OK;
        },
        &plixes);
    EXPECT_EQ(plixes, 1);
    ASSERT_NE(session->modules, nullptr);
    EXPECT_STREQ(session->modules->GetPath(), "/m/a.P32");
}

TEST_F(PlixTest, ModulesLoadAndAnswerCanUnloadNow)
{
    PlixModule* module = nullptr;
    ASSERT_EQ(PlixModule::Create(session, kSampleModule.c_str(), 0, &module), OVO_OK);
    EXPECT_EQ(module->IsLoaded(), OVO_E_NOT_LOADED);
    EXPECT_EQ(module->CanUnloadNow(), OVO_OK); // not loaded
    ASSERT_EQ(module->Load(), OVO_OK);
    EXPECT_EQ(module->IsLoaded(), OVO_OK);
    EXPECT_EQ(module->CanUnloadNow(), OVO_OK);
    EXPECT_EQ(module->Lock(), 1);
    EXPECT_EQ(module->CanUnloadNow(), OVO_E_CANNOT_UNLOAD);
    EXPECT_EQ(module->Unlock(), 0);
    EXPECT_EQ(module->SetFlags(PlixModule::FLAG_NEVER_UNLOAD), OVO_OK);
    EXPECT_EQ(module->CanUnloadNow(), OVO_E_CANNOT_UNLOAD);
    EXPECT_EQ(module->SetFlags(0), OVO_OK);
    EXPECT_EQ(module->Unload(), OVO_OK);
    EXPECT_EQ(module->CanUnloadNow(), OVO_OK);
    EXPECT_EQ(module->SetFlags(PlixModule::FLAG_LOAD_NOW), OVO_OK);
    EXPECT_EQ(module->IsLoaded(), OVO_OK);
    HMODULE library = nullptr;
    std::int32_t constant = 0;
    std::int32_t zero = 1;
    EXPECT_EQ(module->GetLibraryInfo(&library, &constant, &zero), OVO_OK);
    EXPECT_NE(library, nullptr);
    EXPECT_EQ(constant, 128);
    EXPECT_EQ(zero, 0);
    EXPECT_EQ(module->ReleaseLibraryInfo(0), OVO_OK);
    const OvoClassInfo* info = nullptr;
    ASSERT_EQ(module->GetClassInfo(nullptr, &info), OVO_OK);
    EXPECT_EQ(info[0].classId, SAMPLE_CLASS_ID);
    EXPECT_EQ(info[4].classId, OVO_ID_ZERO);
    module->Release();

    PlixModule* partial = nullptr;
    ASSERT_EQ(PlixModule::Create(session, kPartialModule.c_str(), 0, &partial), OVO_OK);
    EXPECT_EQ(partial->Load(), OVO_E_NO_ENTRY_POINT);
    EXPECT_EQ(partial->GetClassInfo(nullptr, &info), OVO_E_NOT_LOADED);
    partial->Release();

    PlixModule* missing = nullptr;
    ASSERT_EQ(PlixModule::Create(session, scratch.File("none.p32").c_str(), 0, &missing), OVO_OK);
    EXPECT_EQ(missing->Load(), OVO_E_LOAD_FAILED);
    std::uint32_t size = 0;
    PlixInitProc init = nullptr;
    PlixTermProc term = nullptr;
    EXPECT_EQ(missing->GetClassForm(SAMPLE_CLASS_ID, &size, &init, &term), OVO_E_LOAD_FAILED);
    missing->Release();

    PlixModule* bare = Module();
    EXPECT_EQ(bare->IsLoaded(), OVO_OK);
    EXPECT_EQ(bare->Load(), OVO_OK);
    EXPECT_EQ(bare->GetLibraryInfo(&library, &constant, &zero), OVO_E_NOT_REGISTERED);
    EXPECT_EQ(bare->GetClassForm(SAMPLE_CLASS_ID, &size, &init, &term), OVO_E_NOT_LOADED);
    EXPECT_EQ(bare->SaveClassInfo(nullptr), OVO_E_OUT_OF_MEMORY);
}

TEST_F(PlixTest, AnyClassEntriesAddInterfacesButNeverMakeAClass)
{
    const OvoGuid classA = {0xA, 0, 0, {0}};
    const OvoGuid classB = {0xB, 0, 0, {0}};
    const OvoGuid classC = {0xC, 0, 0, {0}};
    const OvoGuid iface = {0x1F, 0, 0, {0}};
    static OvoClassInfo records[4];
    records[0] = {classA, 1, IID_IClassFactory, 1};
    records[1] = {OVO_ID_ANY_CLASS, 1, iface, 1};
    records[2] = {classB, 1, iface, 1};
    records[3] = {OVO_ID_ANY_CLASS, 1, IID_IClassFactory, 1};
    PlixModule* first = Module();
    PlixModule* second = Module();
    OvoClassTable* table = session->classTable;
    ASSERT_EQ(table->Add(&records[0], first), OVO_OK);
    ASSERT_EQ(table->Add(&records[1], second), OVO_OK);
    ASSERT_EQ(table->Add(&records[2], first), OVO_OK);

    PlixModule* found = nullptr;
    const OvoClassInfo* record = nullptr;
    bool anyClass = true;
    ASSERT_TRUE(table->Lookup(classB, iface, &found, &record, &anyClass));
    EXPECT_EQ(found, first);
    EXPECT_FALSE(anyClass);
    ASSERT_TRUE(table->Lookup(classA, iface, &found, &record, &anyClass));
    EXPECT_EQ(found, second);
    EXPECT_TRUE(anyClass);
    EXPECT_EQ(record, &records[1]);
    EXPECT_FALSE(table->Lookup(classC, IID_IClassFactory, &found, &record, &anyClass));

    void* out = nullptr;
    EXPECT_EQ(session->factory->CreateObject(classC, iface, &out), OVO_E_NO_CLASS);
    ASSERT_EQ(table->Add(&records[3], second), OVO_OK);
    EXPECT_EQ(session->factory->CreateObject(classC, iface, &out), OVO_E_NO_CLASS);
    EXPECT_EQ(out, nullptr);
    OvoClassTable* saved = session->classTable;
    session->classTable = nullptr;
    EXPECT_EQ(session->factory->CreateObject(classA, iface, &out), OVO_E_NO_TABLE);
    session->classTable = saved;

    void* memory = nullptr;
    ASSERT_EQ(session->factory->QueryInterface(OVO_ID_MEMORY, &memory), OVO_E_NO_INTERFACE);
    EXPECT_EQ(session->factory->ClearOnFailure(OVO_E_NO_CLASS, &memory), OVO_E_NO_CLASS);
}

TEST_F(PlixTest, ACacheWithAnotherSignatureLeavesAnEmptyRegistry)
{
    ASSERT_EQ(registry->BuildPathLookup(), OVO_OK);
    ASSERT_EQ(registry->AddFile("/m/a.p32", 1, 0, 0, nullptr), OVO_OK);
    const std::string cache = scratch.File("cache");
    ASSERT_EQ(registry->WriteCache(cache.c_str(), session->keys), OVO_OK);
    Bytes good = ReadBytes(cache);
    ASSERT_GT(good.size(), 16u);
    EXPECT_EQ(std::string(good.begin(), good.begin() + 16), "OvoCacheWin32_32");

    Bytes wrong = good;
    wrong[15] = '4';
    WriteBytes(cache, wrong);
    EXPECT_EQ(registry->ReadCache(cache.c_str(), session->keys), OVO_E_READ_WRITE);
    EXPECT_TRUE(Files().empty());

    for (std::size_t cut : {std::size_t(10), good.size() / 2, good.size() - 4})
    {
        WriteBytes(cache, Bytes(good.begin(), good.begin() + std::ptrdiff_t(cut)));
        EXPECT_NE(registry->ReadCache(cache.c_str(), session->keys), OVO_OK) << cut;
        EXPECT_TRUE(Files().empty()) << cut;
    }
    EXPECT_NE(registry->ReadCache(scratch.File("absent").c_str(), session->keys), OVO_OK);
    WriteBytes(cache, good);
    EXPECT_EQ(registry->ReadCache(cache.c_str(), session->keys), OVO_OK);
    EXPECT_EQ(Files(), (std::vector<std::string>{"/m/a.p32"}));
}

TEST_F(PlixTest, ADirectoryWithAnEmptyDirSpecIsNotWritten)
{
    ASSERT_EQ(registry->BuildPathLookup(), OVO_OK);
    ASSERT_EQ(registry->AddFile("loose.p32", 1, 0, 0, nullptr), OVO_OK);
    ASSERT_EQ(registry->AddFile("/m/a.p32", 1, 0, 0, nullptr), OVO_OK);
    EXPECT_EQ(Files(), (std::vector<std::string>{"/m/a.p32", "loose.p32"}));
    const std::string cache = scratch.File("cache");
    ASSERT_EQ(registry->WriteCache(cache.c_str(), nullptr), OVO_OK);
    const Bytes bytes = ReadBytes(cache);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.find("loose.p32"), std::string::npos);
    ASSERT_EQ(registry->ReadCache(cache.c_str(), nullptr), OVO_OK);
    EXPECT_EQ(Files(), (std::vector<std::string>{"/m/a.p32"}));
}

TEST_F(PlixTest, ScanFolderOverAnUnregisteredFileEndsWith0x80040006)
{
    const std::string folder = scratch.File("modules");
    MakeFolder(folder);
    WriteBytes(folder + "/known.p32", {1});
    ASSERT_EQ(registry->BuildPathLookup(), OVO_OK);
    OvoDict* file = nullptr;
    ASSERT_EQ(registry->AddFile((folder + "/known.p32").c_str(), 1, 0, 0, &file), OVO_OK);
    OvoDict* plix = nullptr;
    ASSERT_EQ(registry->AddPlix(file, Module(), &plix), OVO_OK);
    ASSERT_EQ(registry->AddRegistration(plix, SAMPLE_CLASS_ID, SAMPLE_INTERFACE_ID, nullptr),
              OVO_OK);
    auto visit = [](OvoDict*, const char*, std::uint32_t, std::uint32_t, std::int32_t, OvoDict*,
                    OvoDict*, const OvoGuid* classId, const OvoGuid*, void* user) -> OvoResult {
        EXPECT_EQ(*classId, SAMPLE_CLASS_ID);
        ++*static_cast<int*>(user);
        return OVO_OK;
    };
    int visits = 0;
    EXPECT_EQ(registry->ScanFolder((folder + "/").c_str(), 0, visit, &visits), OVO_OK);
    EXPECT_EQ(visits, 1);
    EXPECT_FALSE(registry->HasPathLookup());

    WriteBytes(folder + "/stranger.p32", {2});
    visits = 0;
    EXPECT_EQ(registry->ScanFolder((folder + "/").c_str(), 0, visit, &visits), OVO_E_NOT_REGISTERED);
}

struct Registered
{
    std::string path;
    std::int64_t date;
    std::int32_t osType;
    std::string name;
};

TEST_F(PlixTest, TheCacheFileRoundTrips)
{
    ASSERT_EQ(registry->BuildPathLookup(), OVO_OK);
    const struct
    {
        const char* path;
        std::uint32_t low, high;
        std::int32_t osType;
        int plixes, registrations;
    } files[] = {{"/m/a.p32", 10, 1, 3, 1, 2}, {"/m/b.p32", 11, 0, 4, 2, 1}, {"/n/c.p32", 12, 0, 5, 0, 0}};
    for (const auto& f : files)
    {
        OvoDict* file = nullptr;
        ASSERT_EQ(registry->AddFile(f.path, f.low, f.high, f.osType, &file), OVO_OK);
        for (int p = 0; p < f.plixes; ++p)
        {
            OvoDict* plix = nullptr;
            ASSERT_EQ(registry->AddPlix(file, Module(), &plix), OVO_OK);
            ASSERT_EQ(registry->SetAlwaysCallRegister(plix), OVO_OK);
            for (int g = 0; g < f.registrations; ++g)
            {
                OvoDict* registration = nullptr;
                OvoGuid classId = SAMPLE_CLASS_ID;
                classId.data2 = static_cast<std::uint16_t>(100 * p + g);
                ASSERT_EQ(registry->AddRegistration(plix, classId, OVO_ID_PIXEL_FILTER,
                                                    &registration),
                          OVO_OK);
                const std::string name = std::string(f.path) + "#" + std::to_string(p) + "." +
                                         std::to_string(g);
                ASSERT_EQ(registration->Put(OVO_TYPE_TEXT, name.c_str(), 0, "IOvoPixelFilter_Name"),
                          OVO_OK);
            }
        }
    }
    auto snapshot = [this]() {
        std::vector<std::string> lines;
        registry->EnumerateFiles(
            [](OvoDict* file, const char* path, std::uint32_t low, std::uint32_t high,
               std::int32_t osType, void* user) -> OvoResult {
                auto* out = static_cast<std::vector<std::string>*>(user);
                out->push_back(std::string(path) + " " + std::to_string(low) + " " +
                               std::to_string(high) + " " + std::to_string(osType));
                (void)file;
                return OVO_OK;
            },
            &lines);
        registry->EnumerateRegistrations(
            [](OvoDict* registration, const OvoGuid* classId, const OvoGuid* iid,
               void* user) -> OvoResult {
                char name[256] = "";
                registration->Get(OVO_TYPE_TEXT, name, sizeof(name), "IOvoPixelFilter_Name");
                static_cast<std::vector<std::string>*>(user)->push_back(
                    std::string(name) + " " + std::to_string(classId->data2) +
                    (*iid == OVO_ID_PIXEL_FILTER ? " pixel" : " other"));
                return OVO_OK;
            },
            &lines);
        registry->EnumeratePlixes(
            [](OvoDict* plix, void* user) -> OvoResult {
                std::uint8_t always = 0;
                plix->Get(OVO_TYPE_FLAG, &always, 1, PLIX_KEY_ALWAYS_CALL_REGISTER);
                static_cast<std::vector<std::string>*>(user)->push_back("plix " +
                                                                        std::to_string(always));
                return OVO_OK;
            },
            &lines);
        return lines;
    };
    const std::vector<std::string> before = snapshot();
    ASSERT_EQ(before.size(), 3u + 4u + 3u);
    const std::string cache = scratch.File(PLIX_CACHE_FILE_NAME);
    ASSERT_EQ(registry->WriteCache(cache.c_str(), session->keys), OVO_OK);
    ASSERT_EQ(registry->ReadCache(cache.c_str(), session->keys), OVO_OK);
    EXPECT_EQ(snapshot(), before);
    // What is read again writes the same file.
    const Bytes first = ReadBytes(cache);
    ASSERT_EQ(registry->WriteCache(cache.c_str(), session->keys), OVO_OK);
    ASSERT_EQ(registry->ReadCache(cache.c_str(), session->keys), OVO_OK);
    const Bytes second = ReadBytes(cache);
    ASSERT_EQ(registry->WriteCache(cache.c_str(), session->keys), OVO_OK);
    EXPECT_EQ(ReadBytes(cache), second);
    EXPECT_EQ(first.size(), second.size());
    // Values that hold for one run only are gone.
    registry->EnumerateFiles(
        [](OvoDict* file, const char*, std::uint32_t, std::uint32_t, std::int32_t,
           void*) -> OvoResult {
            int type = 0;
            EXPECT_EQ(file->GetInfo(&type, nullptr, PLIX_KEY_KEEP_IN_CACHE), OVO_E_NOT_FOUND);
            return OVO_OK;
        },
        nullptr);
    EXPECT_EQ(registry->WriteCache(scratch.File("no/such/folder/cache").c_str(), nullptr) > 0, true);
}

TEST_F(PlixTest, ASampleModuleRegistersAndMakesItsInstances)
{
    const std::string folder = scratch.File("modules");
    MakeFolder(folder);
    const std::string path = folder + "/sample.p32";
    ASSERT_EQ(symlink(kSampleModule.c_str(), path.c_str()), 0);
    ASSERT_EQ(registry->BuildPathLookup(), OVO_OK);
    OvoDict* file = nullptr;
    ASSERT_EQ(registry->AddFile(path.c_str(), 5, 0, 0, &file), OVO_OK);
    ASSERT_EQ(registry->LoadPass(session), OVO_OK);
    OvoDict* plix = nullptr;
    registry->EnumeratePlixes(
        [](OvoDict* p, void* user) -> OvoResult {
            *static_cast<OvoDict**>(user) = p;
            return OVO_OK;
        },
        &plix);
    ASSERT_NE(plix, nullptr);
    PlixModule* module = session->modules;
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->GetPlixDict(), plix);
    ASSERT_EQ(session->classTable->AddModule(module, plix), OVO_OK);
    EXPECT_EQ(module->IsLoaded(), OVO_OK); // the class information came from the module

    ASSERT_EQ(registry->CallRegister(plix, SAMPLE_REGISTER_CLASS_ID), OVO_OK);
    EXPECT_EQ(Flag(plix, PLIX_KEY_CALLED_REGISTER), 1);
    OvoDict* registration = nullptr;
    registry->EnumerateRegistrations(
        [](OvoDict* g, const OvoGuid* classId, const OvoGuid* iid, void* user) -> OvoResult {
            EXPECT_EQ(*classId, SAMPLE_CLASS_ID);
            EXPECT_EQ(*iid, SAMPLE_INTERFACE_ID);
            *static_cast<OvoDict**>(user) = g;
            return OVO_OK;
        },
        &registration);
    ASSERT_NE(registration, nullptr);

    void* out = nullptr;
    ASSERT_EQ(registry->CreateInstance(registration, nullptr, &out), OVO_OK);
    auto* value = static_cast<ISampleValue*>(out);
    EXPECT_EQ(value->Value(), SAMPLE_VALUE);
    EXPECT_EQ(value->Counter(), 7);
    void* again = nullptr;
    ASSERT_EQ(registry->CreateInstance(registration, nullptr, &again), OVO_OK);
    void* unknown1 = nullptr;
    void* unknown2 = nullptr;
    value->QueryInterface(IID_IUnknown, &unknown1);
    static_cast<ISampleValue*>(again)->QueryInterface(IID_IUnknown, &unknown2);
    EXPECT_EQ(unknown1, unknown2); // one instance per registration and run
    static_cast<IOvoUnknown*>(unknown1)->Release();
    static_cast<IOvoUnknown*>(unknown2)->Release();
    EXPECT_EQ(module->CanUnloadNow(), OVO_E_CANNOT_UNLOAD); // its objects live
    static_cast<ISampleValue*>(again)->Release();
    value->Release();
    void* none = nullptr;
    EXPECT_EQ(session->factory->CreateObject(SAMPLE_CLASS_ID, OVO_ID_DICTIONARY, &none),
              OVO_E_NO_INTERFACE);

    // The class information goes into the cache, and a run that finds the file unchanged takes
    // it from there without loading the library.
    const std::string cache = scratch.File(PLIX_CACHE_FILE_NAME);
    ASSERT_EQ(registry->WriteCache(cache.c_str(), session->keys), OVO_OK);
    session->Destroy();
    session = nullptr;
    ASSERT_EQ(OvoSession::Create(nullptr, nullptr, &session), OVO_OK);
    registry = session->registry;
    ASSERT_EQ(registry->ReadCache(cache.c_str(), session->keys), OVO_OK);
    ASSERT_EQ(registry->BuildPathLookup(), OVO_OK);
    ASSERT_EQ(registry->AddFile(path.c_str(), 5, 0, 0, &file), OVO_OK);
    ASSERT_EQ(registry->LoadPass(session), OVO_OK);
    plix = nullptr;
    registry->EnumeratePlixes(
        [](OvoDict* p, void* user) -> OvoResult {
            *static_cast<OvoDict**>(user) = p;
            return OVO_OK;
        },
        &plix);
    ASSERT_NE(plix, nullptr);
    EXPECT_EQ(Flag(plix, PLIX_KEY_NEEDS_REGISTRATION), 0);
    ASSERT_EQ(session->classTable->AddModule(session->modules, plix), OVO_OK);
    EXPECT_EQ(session->modules->IsLoaded(), OVO_E_NOT_LOADED);
    registration = nullptr;
    registry->EnumerateRegistrations(
        [](OvoDict* g, const OvoGuid*, const OvoGuid*, void* user) -> OvoResult {
            *static_cast<OvoDict**>(user) = g;
            return OVO_OK;
        },
        &registration);
    ASSERT_NE(registration, nullptr);
    ASSERT_EQ(registry->CreateInstance(registration, &SAMPLE_INTERFACE_ID, &out), OVO_OK);
    EXPECT_EQ(static_cast<ISampleValue*>(out)->Value(), SAMPLE_VALUE);
    static_cast<ISampleValue*>(out)->Release();
}

} // namespace
