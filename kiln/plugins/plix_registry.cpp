#include "kiln/plugins/plix_registry.h"

#include "kiln/plugins/component_dictionary.h"
#include "kiln/plugins/component_keys.h"
#include "kiln/plugins/component_list.h"
#include "kiln/plugins/component_pool.h"
#include "kiln/plugins/plix_module.h"
#include "kiln/plugins/plix_registry_access.h"

#include <win32.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <sys/stat.h>

namespace
{

constexpr std::uint64_t EPOCH_DIFFERENCE_SECONDS = 11644473600ull;

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// The path lookup's form of a path: upper case, '/' for either separator.
std::string LookupKey(const char* path)
{
    std::string key = path ? path : "";
    for (char& c : key)
    {
        if (c == '\\')
            c = '/';
        else if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
}

std::uint64_t FileTimeOf(const struct timespec& ts)
{
    return (static_cast<std::uint64_t>(ts.tv_sec) + EPOCH_DIFFERENCE_SECONDS) * 10000000ull +
           static_cast<std::uint64_t>(ts.tv_nsec) / 100ull;
}

std::string NativePath(const std::string& path)
{
    std::string native;
    w32::ResolvePath(path.c_str(), &native);
    return native;
}

bool IsSymbolicLink(const std::string& path)
{
    struct stat st;
    return lstat(NativePath(path).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool EndsWith(const std::string& s, const char* tail)
{
    const std::size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

} // namespace

// ---- files and links ----

int CountPlixEntries(const char* path)
{
    if (!path)
        return 0;
    const std::size_t n = std::strlen(path);
    const char* s = path + (n > 4 ? n - 4 : 0);
    return s[0] == '.' && (s[1] == 'p' || s[1] == 'P') && s[2] == '3' && s[3] == '2' ? 1 : 0;
}

OvoResult OvoResolveLink(const char* link, char target[PLIX_MAX_PATH], bool* directory,
                         std::uint64_t* lastWrite)
{
    target[0] = 0;
    if (!link)
        return OVO_E_NOT_REGISTERED;
    const std::string native = NativePath(link);
    struct stat st;
    // Only symbolic links resolve here; a shell link file is a file like any other.
    if (lstat(native.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return OVO_E_NOT_REGISTERED;
    char* resolved = realpath(native.c_str(), nullptr);
    if (!resolved)
        return OVO_E_NOT_REGISTERED;
    const std::size_t length = std::strlen(resolved);
    struct stat targetStat;
    const bool found = length < PLIX_MAX_PATH && stat(resolved, &targetStat) == 0;
    if (found)
        std::memcpy(target, resolved, length + 1);
    std::free(resolved);
    if (!found)
        return length < PLIX_MAX_PATH ? OVO_E_NOT_REGISTERED : OVO_E_BAD_LENGTH;
    if (directory)
        *directory = S_ISDIR(targetStat.st_mode);
    if (lastWrite)
        *lastWrite = FileTimeOf(targetStat.st_mtim);
    return OVO_OK;
}

OvoResult OvoWalkFolder(const char* path, int depth, OvoWalkVisit visit, void* user)
{
    if (!path || !*path)
        return OVO_OK;
    const std::string given = path;
    const bool folder = IsSeparator(given.back());
    const std::string spec = folder ? given + "*.*" : given;
    const std::size_t slash = given.find_last_of("/\\");
    const std::string base =
        folder ? given : (slash == std::string::npos ? std::string() : given.substr(0, slash + 1));
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(spec.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return OVO_OK;
    OvoResult result = OVO_OK;
    do
    {
        const std::string name = data.cFileName;
        if (name == "." || name == "..")
            continue;
        std::string full = base + name;
        std::uint64_t date = (std::uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) |
                             data.ftLastWriteTime.dwLowDateTime;
        bool directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (EndsWith(full, ".lnk") || IsSymbolicLink(full))
        {
            char target[PLIX_MAX_PATH];
            bool targetDirectory = false;
            std::uint64_t targetDate = 0;
            if (OvoResolveLink(full.c_str(), target, &targetDirectory, &targetDate) == OVO_OK)
            {
                full = target;
                directory = targetDirectory;
                date = targetDate;
            }
            else
            {
                directory = false; // reported as the link file itself
            }
        }
        if (!directory)
            result = visit(full.c_str(), static_cast<std::uint32_t>(date),
                           static_cast<std::uint32_t>(date >> 32), 0, user);
        else if (depth > 0)
            result = OvoWalkFolder((full + "/").c_str(), depth - 1, visit, user);
    } while (result == OVO_OK && FindNextFileA(search, &data));
    FindClose(search);
    return result;
}

// ---- registry ----

OvoList* OvoRegistryAccess::ListOf(OvoDict* dict, const char* key)
{
    IOvoUnknown* object = nullptr;
    if (!dict || dict->Get(OVO_TYPE_OBJECT, &object, sizeof(object), key) != OVO_OK)
        return nullptr;
    return static_cast<OvoList*>(object);
}

OvoResult OvoRegistryAccess::EnsureList(OvoDict* dict, const char* key, OvoList** out)
{
    *out = ListOf(dict, key);
    if (*out)
        return OVO_OK;
    OvoList* list = OvoList::Create(dict->GetPool());
    if (!list)
        return OVO_E_OUT_OF_MEMORY;
    IOvoUnknown* object = list;
    const OvoResult r = dict->Put(OVO_TYPE_OBJECT, &object, 0, key);
    list->Release();
    if (r != OVO_OK)
        return r;
    *out = list;
    return OVO_OK;
}

OvoResult OvoRegistryAccess::NewInList(OvoList* list, OvoPool* pool, OvoKeyTable* keys,
                                       std::int32_t capacity, OvoDict** out)
{
    *out = nullptr;
    if (!list)
        return OVO_E_NO_CONTAINER;
    OvoDict* dict = OvoDict::Create(pool, keys, capacity);
    if (!dict)
        return OVO_E_OUT_OF_MEMORY;
    list->Prepend(dict);
    dict->Release();
    *out = dict;
    return OVO_OK;
}

std::uint8_t OvoRegistryAccess::FlagOf(OvoDict* dict, const char* key)
{
    std::uint8_t flag = 0;
    if (dict->Get(OVO_TYPE_FLAG, &flag, 1, key) != OVO_OK)
        return 0;
    return flag;
}

OvoResult OvoRegistryAccess::SetFlag(OvoDict* dict, const char* key, std::uint8_t value)
{
    return dict->Put(OVO_TYPE_FLAG, &value, 0, key);
}

std::int32_t OvoRegistryAccess::Int32Of(OvoDict* dict, const char* key)
{
    std::int32_t value = 0;
    if (dict->Get(OVO_TYPE_INT32, &value, 4, key) != OVO_OK)
        return 0;
    return value;
}

OvoGuid OvoRegistryAccess::IdOf(OvoDict* dict, const char* key)
{
    OvoGuid id = OVO_ID_ZERO;
    if (dict->Get(OVO_TYPE_ID, &id, sizeof(id), key) != OVO_OK)
        return OVO_ID_ZERO;
    return id;
}

PlixModule* OvoRegistryAccess::ModuleOf(OvoDict* plix)
{
    IOvoUnknown* object = nullptr;
    if (!plix || plix->Get(OVO_TYPE_OBJECT, &object, sizeof(object), PLIX_KEY_PLIX_REF) != OVO_OK)
        return nullptr;
    return static_cast<PlixModule*>(object);
}

OvoResult OvoRegistryAccess::FullPath(OvoDict* directory, OvoDict* file, char* buffer,
                                      std::uint32_t size)
{
    char name[PLIX_MAX_FILE_NAME + 1] = "";
    OvoResult r = file->Get(OVO_TYPE_TEXT, name, sizeof(name), PLIX_KEY_FILE_NAME);
    if (r != OVO_OK)
        return r;
    name[PLIX_MAX_FILE_NAME] = 0;
    if (!name[0])
        return OVO_NO;
    char folder[PLIX_MAX_DIR_SPEC + 2] = "";
    if (directory)
    {
        r = directory->Get(OVO_TYPE_BYTES, folder, PLIX_MAX_DIR_SPEC + 1, PLIX_KEY_DIR_SPEC);
        if (r != OVO_OK && r != OVO_E_NOT_FOUND)
            return r;
        folder[PLIX_MAX_DIR_SPEC + 1] = 0;
    }
    const std::size_t folderLength = std::strlen(folder);
    const std::size_t nameLength = std::strlen(name);
    if (!buffer || size < folderLength + nameLength + 1)
        return OVO_E_BAD_LENGTH;
    std::memcpy(buffer, folder, folderLength);
    std::memcpy(buffer + folderLength, name, nameLength + 1);
    return OVO_OK;
}

OvoRegistry* OvoRegistry::Create(OvoPool* pool, OvoFactory* factory, OvoKeyTable* keys)
{
    if (!pool || !keys)
        return nullptr;
    void* memory = pool->Alloc(sizeof(OvoRegistry));
    if (!memory)
        return nullptr;
    auto* registry = new (memory) OvoRegistry(pool, factory, keys);
    registry->m_directories = OvoList::Create(pool);
    if (!registry->m_directories)
    {
        registry->Release();
        return nullptr;
    }
    return registry;
}

OvoRegistry::OvoRegistry(OvoPool* pool, OvoFactory* factory, OvoKeyTable* keys)
    : m_pool(pool), m_factory(factory), m_keys(keys)
{
    pool->AddRef();
    if (factory)
        factory->AddRef();
}

OvoRegistry::~OvoRegistry()
{
    RemoveAllDirectories();
    DropPathLookup();
    OvoReleaseAndClear(m_factory);
}

OvoResult OvoRegistry::QueryInterface(const OvoGuid& iid, void** out)
{
    if (!out)
        return OVO_E_NO_INTERFACE;
    if (iid == IID_IUnknown || iid == OVO_ID_REGISTRY)
    {
        AddRef();
        *out = this;
        return OVO_OK;
    }
    *out = nullptr;
    return OVO_E_NO_INTERFACE;
}

std::uint32_t OvoRegistry::AddRef()
{
    return ++m_count;
}

std::uint32_t OvoRegistry::Release()
{
    const std::uint32_t count = --m_count;
    if (count == 0)
    {
        OvoPool* pool = m_pool;
        this->OvoRegistry::~OvoRegistry();
        pool->Free(this);
        pool->Release();
    }
    return count;
}

void OvoRegistry::ReleasePlixContents(OvoDict* file)
{
    typedef OvoRegistryAccess A;
    if (OvoList* plixes = A::ListOf(file, PLIX_KEY_PLIX_DICT_LIST))
    {
        OvoListCursor p;
        for (OvoResult r = plixes->First(&p); r == OVO_OK; r = plixes->Next(&p))
        {
            if (OvoList* registrations = A::ListOf(p.item, PLIX_KEY_REG_DICT_LIST))
            {
                OvoListCursor g;
                for (OvoResult s = registrations->First(&g); s == OVO_OK;
                     s = registrations->Next(&g))
                    g.item->DropType(OVO_TYPE_OBJECT);
                registrations->Clear();
            }
            if (PlixModule* module = A::ModuleOf(p.item))
                module->SetPlixDict(nullptr);
            p.item->DropType(OVO_TYPE_OBJECT);
        }
        plixes->Clear();
    }
    file->Clear();
}

void OvoRegistry::RemoveAllDirectories()
{
    typedef OvoRegistryAccess A;
    if (!m_directories)
        return;
    OvoListCursor d;
    for (OvoResult r = m_directories->First(&d); r == OVO_OK; r = m_directories->Next(&d))
    {
        if (OvoList* files = A::ListOf(d.item, PLIX_KEY_FILE_DICT_LIST))
        {
            OvoListCursor f;
            for (OvoResult s = files->First(&f); s == OVO_OK; s = files->Next(&f))
                ReleasePlixContents(f.item);
        }
        d.item->DropType(OVO_TYPE_OBJECT);
    }
    m_directories->Clear();
    OvoReleaseAndClear(m_directories);
}

OvoResult OvoRegistry::Reset()
{
    // The lookup names file dictionaries that are about to go.
    DropPathLookup();
    RemoveAllDirectories();
    m_directories = OvoList::Create(m_pool);
    return m_directories ? OVO_OK : OVO_E_OUT_OF_MEMORY;
}

OvoResult OvoRegistryAccess::ForEachFile(OvoRegistry* registry, FileStep step, void* user)
{
    if (!registry->m_directories)
        return OVO_OK;
    OvoListCursor d;
    for (OvoResult r = registry->m_directories->First(&d); r == OVO_OK;
         r = registry->m_directories->Next(&d))
    {
        OvoList* files = ListOf(d.item, PLIX_KEY_FILE_DICT_LIST);
        if (!files)
            continue;
        OvoListCursor f;
        for (OvoResult s = files->First(&f); s == OVO_OK; s = files->Next(&f))
            if (const OvoResult result = step(d.item, files, f.item, user))
                return result;
    }
    return OVO_OK;
}

OvoResult OvoRegistryAccess::ForEachPlix(OvoRegistry* registry, PlixStep step, void* user)
{
    struct Context
    {
        PlixStep step;
        void* user;
    } context{step, user};
    return ForEachFile(
        registry,
        [](OvoDict*, OvoList*, OvoDict* file, void* u) -> OvoResult
        {
            auto* c = static_cast<Context*>(u);
            OvoList* plixes = ListOf(file, PLIX_KEY_PLIX_DICT_LIST);
            if (!plixes)
                return OVO_OK;
            OvoListCursor p;
            for (OvoResult r = plixes->First(&p); r == OVO_OK; r = plixes->Next(&p))
                if (const OvoResult result = c->step(file, p.item, c->user))
                    return result;
            return OVO_OK;
        },
        &context);
}

OvoResult OvoRegistryAccess::ForEachRegistration(OvoRegistry* registry, RegistrationStep step,
                                                 void* user)
{
    struct Context
    {
        RegistrationStep step;
        void* user;
    } context{step, user};
    return ForEachPlix(
        registry,
        [](OvoDict*, OvoDict* plix, void* u) -> OvoResult
        {
            auto* c = static_cast<Context*>(u);
            OvoList* registrations = ListOf(plix, PLIX_KEY_REG_DICT_LIST);
            if (!registrations)
                return OVO_OK;
            OvoListCursor g;
            for (OvoResult r = registrations->First(&g); r == OVO_OK; r = registrations->Next(&g))
                if (const OvoResult result = c->step(plix, g.item, c->user))
                    return result;
            return OVO_OK;
        },
        &context);
}

OvoDict* OvoRegistryAccess::DirectoryOf(OvoRegistry* registry, OvoDict* file)
{
    if (!registry->m_directories || !file)
        return nullptr;
    OvoListCursor d;
    for (OvoResult r = registry->m_directories->First(&d); r == OVO_OK;
         r = registry->m_directories->Next(&d))
    {
        OvoList* files = ListOf(d.item, PLIX_KEY_FILE_DICT_LIST);
        std::int32_t index = 0;
        if (files && files->IndexOf(file, &index) == OVO_OK)
            return d.item;
    }
    return nullptr;
}

OvoResult OvoRegistry::EnumerateFiles(OvoFileVisit visit, void* user)
{
    struct Context
    {
        OvoFileVisit visit;
        void* user;
    } context{visit, user};
    return OvoRegistryAccess::ForEachFile(
        this,
        [](OvoDict* directory, OvoList*, OvoDict* file, void* u) -> OvoResult
        {
            auto* c = static_cast<Context*>(u);
            char path[PLIX_MAX_PATH];
            const std::int32_t osType = OvoRegistryAccess::Int32Of(file, PLIX_KEY_OS_TYPE);
            if (OvoRegistryAccess::FullPath(directory, file, path, sizeof(path)) != OVO_OK)
                return c->visit(file, nullptr, 0, 0, osType, c->user);
            std::int64_t date = 0;
            file->Get(OVO_TYPE_INT64, &date, 8, PLIX_KEY_DATE);
            const auto u64 = static_cast<std::uint64_t>(date);
            return c->visit(file, path, static_cast<std::uint32_t>(u64),
                            static_cast<std::uint32_t>(u64 >> 32), osType, c->user);
        },
        &context);
}

OvoResult OvoRegistry::EnumeratePlixes(OvoPlixVisit visit, void* user)
{
    struct Context
    {
        OvoPlixVisit visit;
        void* user;
    } context{visit, user};
    return OvoRegistryAccess::ForEachPlix(
        this,
        [](OvoDict*, OvoDict* plix, void* u) -> OvoResult
        {
            auto* c = static_cast<Context*>(u);
            return c->visit(plix, c->user);
        },
        &context);
}

OvoResult OvoRegistry::EnumerateRegistrations(OvoRegistrationVisit visit, void* user)
{
    struct Context
    {
        OvoRegistrationVisit visit;
        void* user;
    } context{visit, user};
    return OvoRegistryAccess::ForEachRegistration(
        this,
        [](OvoDict*, OvoDict* registration, void* u) -> OvoResult
        {
            auto* c = static_cast<Context*>(u);
            const OvoGuid classId = OvoRegistryAccess::IdOf(registration, PLIX_KEY_CLASS_ID);
            const OvoGuid iid = OvoRegistryAccess::IdOf(registration, PLIX_KEY_INTERFACE_ID);
            return c->visit(registration, &classId, &iid, c->user);
        },
        &context);
}

OvoResult OvoRegistry::SetAlwaysCallRegister(OvoDict* plix)
{
    if (!OvoRegistryAccess::ModuleOf(plix))
        return OVO_E_NO_CONTAINER;
    return OvoRegistryAccess::SetFlag(plix, PLIX_KEY_ALWAYS_CALL_REGISTER, 1);
}

OvoResult OvoRegistry::AddRegistration(OvoDict* plix, const OvoGuid& classId, const OvoGuid& iid,
                                       OvoDict** out)
{
    if (out)
        *out = nullptr;
    if (!OvoRegistryAccess::ModuleOf(plix))
        return OVO_E_NO_CONTAINER;
    OvoList* list = nullptr;
    OvoResult r = OvoRegistryAccess::EnsureList(plix, PLIX_KEY_REG_DICT_LIST, &list);
    OvoDict* registration = nullptr;
    if (r == OVO_OK)
        r = OvoRegistryAccess::NewInList(list, m_pool, m_keys, 6, &registration);
    if (r == OVO_OK)
        r = registration->Put(OVO_TYPE_ID, &classId, 0, PLIX_KEY_CLASS_ID);
    if (r == OVO_OK)
        r = registration->Put(OVO_TYPE_ID, &iid, 0, PLIX_KEY_INTERFACE_ID);
    if (r == OVO_OK && out)
        *out = registration;
    return r;
}

OvoResult OvoRegistry::CreateInstance(OvoDict* registration, const OvoGuid* iid, void** out)
{
    *out = nullptr;
    if (!registration)
        return OVO_E_NO_CONTAINER;
    const OvoGuid wanted =
        iid ? *iid : OvoRegistryAccess::IdOf(registration, PLIX_KEY_INTERFACE_ID);
    IOvoUnknown* saved = nullptr;
    if (registration->Get(OVO_TYPE_OBJECT, &saved, sizeof(saved), PLIX_KEY_SAVED_INSTANCE) ==
            OVO_OK &&
        saved)
        return saved->QueryInterface(wanted, out);
    OvoResult r = CreateFromRegistration(registration, &wanted, out);
    if (r != OVO_OK)
        return r;
    auto* created = static_cast<IOvoUnknown*>(*out);
    void* unknown = nullptr;
    r = created->QueryInterface(IID_IUnknown, &unknown);
    if (r == OVO_OK)
    {
        IOvoUnknown* object = static_cast<IOvoUnknown*>(unknown);
        r = registration->Put(OVO_TYPE_OBJECT, &object, 0, PLIX_KEY_SAVED_INSTANCE);
        object->Release(); // the registration holds its own
    }
    if (r != OVO_OK)
    {
        created->Release();
        *out = nullptr;
    }
    return r;
}

OvoResult OvoRegistry::CreateFromRegistration(OvoDict* registration, const OvoGuid* iid, void** out)
{
    *out = nullptr;
    if (!registration)
        return OVO_E_NO_CONTAINER;
    if (!m_factory)
        return OVO_E_NO_TABLE;
    const OvoGuid classId = OvoRegistryAccess::IdOf(registration, PLIX_KEY_CLASS_ID);
    const OvoGuid wanted =
        iid ? *iid : OvoRegistryAccess::IdOf(registration, PLIX_KEY_INTERFACE_ID);
    OvoResult r = m_factory->CreateObject(classId, wanted, out);
    if (r != OVO_OK)
        return r;
    auto* object = static_cast<IOvoUnknown*>(*out);
    void* init = nullptr;
    if (object->QueryInterface(OVO_ID_REGISTRATION_INIT, &init) == OVO_OK && init)
    {
        auto* registrationInit = static_cast<IOvoRegistrationInit*>(init);
        r = registrationInit->InitFromRegistration(registration);
        registrationInit->Release();
        if (r != OVO_OK)
        {
            object->Release();
            *out = nullptr;
        }
    }
    return r;
}

OvoResult OvoRegistry::ScanFolder(const char* path, int depth, OvoScanVisit visit, void* user)
{
    OvoResult r = BuildPathLookup();
    if (r != OVO_OK)
        return r;
    struct Context
    {
        OvoRegistry* registry;
        OvoScanVisit visit;
        void* user;
    } context{this, visit, user};
    r = OvoWalkFolder(
        path, depth,
        [](const char* found, std::uint32_t low, std::uint32_t high, std::int32_t,
           void* u) -> OvoResult
        {
            auto* c = static_cast<Context*>(u);
            OvoDict* file = c->registry->FindFile(found);
            if (!file)
                return OVO_E_NOT_REGISTERED;
            OvoList* plixes = OvoRegistryAccess::ListOf(file, PLIX_KEY_PLIX_DICT_LIST);
            OvoListCursor p;
            for (OvoResult s = plixes ? plixes->First(&p) : OVO_NO; s == OVO_OK;
                 s = plixes->Next(&p))
            {
                OvoList* registrations = OvoRegistryAccess::ListOf(p.item, PLIX_KEY_REG_DICT_LIST);
                OvoListCursor g;
                for (OvoResult t = registrations ? registrations->First(&g) : OVO_NO; t == OVO_OK;
                     t = registrations->Next(&g))
                {
                    const OvoGuid classId = OvoRegistryAccess::IdOf(g.item, PLIX_KEY_CLASS_ID);
                    const OvoGuid iid = OvoRegistryAccess::IdOf(g.item, PLIX_KEY_INTERFACE_ID);
                    if (const OvoResult result = c->visit(file, found, low, high, 0, p.item, g.item,
                                                          &classId, &iid, c->user))
                        return result;
                }
            }
            return OVO_OK;
        },
        &context);
    if (r == OVO_OK)
        DropPathLookup();
    return r;
}

OvoResult OvoRegistry::GetFilePath(OvoDict* file, char* buffer, std::uint32_t size)
{
    OvoDict* directory = OvoRegistryAccess::DirectoryOf(this, file);
    if (!directory)
        return OVO_E_NO_CONTAINER;
    return OvoRegistryAccess::FullPath(directory, file, buffer, size);
}

void OvoRegistry::DropPathLookup()
{
    if (m_pathLookup)
        m_pathLookup->Destroy();
    m_pathLookup = nullptr;
}

OvoResult OvoRegistry::BuildPathLookup()
{
    DropPathLookup();
    if (OvoKeyTable::Create(&m_pathLookup) != OVO_OK)
        return OVO_E_OUT_OF_MEMORY;
    return OvoRegistryAccess::ForEachFile(
        this,
        [](OvoDict* directory, OvoList*, OvoDict* file, void* u) -> OvoResult
        {
            auto* registry = static_cast<OvoRegistry*>(u);
            char path[PLIX_MAX_PATH];
            if (OvoRegistryAccess::FullPath(directory, file, path, sizeof(path)) != OVO_OK)
                path[0] = 0;
            const char* key = registry->m_pathLookup->InternText(LookupKey(path).c_str());
            if (!key)
                return OVO_E_OUT_OF_MEMORY;
            OvoKeyTable::SetValue(key, file);
            return OVO_OK;
        },
        this);
}

OvoDict* OvoRegistry::FindFile(const char* path) const
{
    if (!m_pathLookup || !path)
        return nullptr;
    const char* key = m_pathLookup->FindText(LookupKey(path).c_str());
    return key ? static_cast<OvoDict*>(OvoKeyTable::ValueOf(key)) : nullptr;
}

OvoResult OvoRegistry::AddFile(const char* path, std::uint32_t dateLow, std::uint32_t dateHigh,
                               std::int32_t osType, OvoDict** out)
{
    typedef OvoRegistryAccess A;
    if (out)
        *out = nullptr;
    if (!m_pathLookup)
        return OVO_E_NO_TABLE;
    if (!path || !*path)
        return OVO_E_NOT_REGISTERED;
    const std::string lookupKey = LookupKey(path);
    if (lookupKey.size() + 1 > OvoKeyTable::MAX_KEY_BYTES)
        return OVO_E_BAD_LENGTH;
    const std::string given = path;
    const std::size_t slash = given.find_last_of("/\\");
    const std::string folder =
        slash == std::string::npos ? std::string() : given.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? given : given.substr(slash + 1);
    if (folder.size() > PLIX_MAX_DIR_SPEC || name.size() > PLIX_MAX_FILE_NAME || name.empty())
        return OVO_E_BAD_LENGTH;
    const std::int64_t date = static_cast<std::int64_t>((std::uint64_t(dateHigh) << 32) | dateLow);

    auto storeFileKeys = [&](OvoDict* file)
    {
        OvoResult r = file->Put(OVO_TYPE_TEXT, name.c_str(), 0, PLIX_KEY_FILE_NAME);
        if (r == OVO_OK)
            r = file->Put(OVO_TYPE_INT64, &date, 0, PLIX_KEY_DATE);
        if (r == OVO_OK)
            r = file->Put(OVO_TYPE_INT32, &osType, 0, PLIX_KEY_OS_TYPE);
        return r;
    };
    auto enter = [&](OvoDict* file)
    {
        const char* key = m_pathLookup->InternText(lookupKey.c_str());
        if (!key)
            return OVO_E_OUT_OF_MEMORY;
        OvoKeyTable::SetValue(key, file);
        return OVO_OK;
    };

    OvoResult r = OVO_OK;
    OvoDict* file = FindFile(path);
    if (file)
    {
        std::int64_t known = 0;
        file->Get(OVO_TYPE_INT64, &known, 8, PLIX_KEY_DATE);
        if (date > known)
        {
            ReleasePlixContents(file);
            r = storeFileKeys(file);
            if (r == OVO_OK)
                r = enter(file);
        }
    }
    else
    {
        OvoDict* directory = nullptr;
        OvoListCursor d;
        for (OvoResult s = m_directories->First(&d); s == OVO_OK && !directory;
             s = m_directories->Next(&d))
        {
            char spec[PLIX_MAX_DIR_SPEC + 2] = "";
            if (d.item->Get(OVO_TYPE_BYTES, spec, PLIX_MAX_DIR_SPEC + 1, PLIX_KEY_DIR_SPEC) !=
                OVO_OK)
                continue;
            spec[PLIX_MAX_DIR_SPEC + 1] = 0;
            if (folder == spec)
                directory = d.item;
        }
        if (!directory)
        {
            r = A::NewInList(m_directories, m_pool, m_keys, 1, &directory);
            if (r == OVO_OK)
                r = directory->Put(OVO_TYPE_BYTES, folder.c_str(),
                                   static_cast<std::uint32_t>(folder.size() + 1),
                                   PLIX_KEY_DIR_SPEC);
        }
        OvoList* files = nullptr;
        if (r == OVO_OK)
            r = A::EnsureList(directory, PLIX_KEY_FILE_DICT_LIST, &files);
        if (r == OVO_OK)
            r = A::NewInList(files, m_pool, m_keys, 6, &file);
        if (r == OVO_OK)
            r = storeFileKeys(file);
        if (r == OVO_OK)
            r = enter(file);
    }
    if (r == OVO_OK)
        r = A::SetFlag(file, PLIX_KEY_KEEP_IN_CACHE, 1);
    if (r == OVO_OK && out)
        *out = file;
    return r;
}

OvoResult OvoRegistry::RemoveFile(const char* path)
{
    if (!m_pathLookup)
        return OVO_E_NO_TABLE;
    if (!path)
        return OVO_E_NOT_REGISTERED;
    const char* key = m_pathLookup->FindText(LookupKey(path).c_str());
    OvoDict* file = key ? static_cast<OvoDict*>(OvoKeyTable::ValueOf(key)) : nullptr;
    if (!file)
        return OVO_E_NOT_REGISTERED;
    OvoKeyTable::SetValue(key, nullptr);
    ReleasePlixContents(file);
    OvoDict* directory = OvoRegistryAccess::DirectoryOf(this, file);
    if (OvoList* files = OvoRegistryAccess::ListOf(directory, PLIX_KEY_FILE_DICT_LIST))
        files->Remove(file);
    return OVO_OK;
}

OvoResult OvoRegistry::AddPlix(OvoDict* file, PlixModule* module, OvoDict** out)
{
    if (out)
        *out = nullptr;
    if (!file)
        return OVO_E_NO_CONTAINER;
    OvoList* list = nullptr;
    OvoResult r = OvoRegistryAccess::EnsureList(file, PLIX_KEY_PLIX_DICT_LIST, &list);
    OvoDict* plix = nullptr;
    if (r == OVO_OK)
        r = OvoRegistryAccess::NewInList(list, m_pool, m_keys, 4, &plix);
    if (r == OVO_OK && module)
    {
        IOvoUnknown* object = module;
        r = plix->Put(OVO_TYPE_OBJECT, &object, 0, PLIX_KEY_PLIX_REF);
        if (r == OVO_OK)
            module->SetPlixDict(plix);
    }
    if (r == OVO_OK && out)
        *out = plix;
    return r;
}

OvoResult OvoRegistry::LoadPass(OvoSession* session)
{
    typedef OvoRegistryAccess A;
    DropPathLookup();
    struct Context
    {
        OvoRegistry* registry;
        OvoSession* session;
    } context{this, session};
    return A::ForEachFile(
        this,
        [](OvoDict*, OvoList* files, OvoDict* file, void* u) -> OvoResult
        {
            auto* c = static_cast<Context*>(u);
            if (!A::FlagOf(file, PLIX_KEY_KEEP_IN_CACHE))
            {
                c->registry->ReleasePlixContents(file);
                files->Remove(file);
                return OVO_OK;
            }
            char path[PLIX_MAX_PATH];
            const bool known = c->registry->GetFilePath(file, path, sizeof(path)) == OVO_OK;
            const std::int32_t osType = A::Int32Of(file, PLIX_KEY_OS_TYPE);
            (void)osType; // a module's count of Plix entries depends on its name alone
            OvoResult r = OVO_OK;
            if (!A::FlagOf(file, PLIX_KEY_PLIX_ENTRIES_ADDED))
            {
                const int entries = known ? CountPlixEntries(path) : 0;
                for (int i = 0; i < entries && r == OVO_OK; ++i)
                    r = c->registry->AddPlix(file, nullptr, nullptr);
                if (r == OVO_OK)
                    r = A::SetFlag(file, PLIX_KEY_PLIX_ENTRIES_ADDED, 1);
                if (r != OVO_OK)
                    return r;
            }
            OvoList* plixes = A::ListOf(file, PLIX_KEY_PLIX_DICT_LIST);
            OvoListCursor p;
            for (OvoResult s = plixes ? plixes->First(&p) : OVO_NO; s == OVO_OK;
                 s = plixes->Next(&p))
            {
                OvoDict* plix = p.item;
                if (known && !A::ModuleOf(plix))
                {
                    PlixModule* module = nullptr;
                    r = PlixModule::Create(c->session, path, 0, &module);
                    if (r != OVO_OK)
                        return r;
                    module->SetPlixDict(plix);
                    IOvoUnknown* object = module;
                    r = plix->Put(OVO_TYPE_OBJECT, &object, 0, PLIX_KEY_PLIX_REF);
                    module->Release();
                    if (r != OVO_OK)
                    {
                        module->SetPlixDict(nullptr);
                        return r;
                    }
                }
                OvoList* registrations = A::ListOf(plix, PLIX_KEY_REG_DICT_LIST);
                if (A::FlagOf(plix, PLIX_KEY_ALWAYS_CALL_REGISTER) &&
                    !A::FlagOf(plix, PLIX_KEY_CALLED_REGISTER) && registrations)
                {
                    OvoListCursor g;
                    for (OvoResult t = registrations->First(&g); t == OVO_OK;
                         t = registrations->Next(&g))
                        g.item->DropType(OVO_TYPE_OBJECT);
                    registrations->Clear();
                }
                r = A::SetFlag(plix, PLIX_KEY_NEEDS_REGISTRATION,
                               !registrations || !registrations->GetHead() ? 1 : 0);
                if (r != OVO_OK)
                    return r;
            }
            return OVO_OK;
        },
        &context);
}

OvoResult OvoRegistry::CallRegister(OvoDict* plix, const OvoGuid& classId)
{
    if (!plix || !OvoRegistryAccess::FlagOf(plix, PLIX_KEY_NEEDS_REGISTRATION))
        return OVO_OK;
    if (!m_factory)
        return OVO_E_NO_TABLE;
    void* object = nullptr;
    const OvoResult r = m_factory->CreateObject(classId, OVO_ID_REGISTER, &object);
    if (r != OVO_OK)
        return r;
    auto* registering = static_cast<IOvoRegister*>(object);
    const OvoResult registered = registering->Register(this, plix);
    registering->Release();
    if (registered != OVO_OK)
    {
        if (OvoList* registrations = OvoRegistryAccess::ListOf(plix, PLIX_KEY_REG_DICT_LIST))
        {
            OvoListCursor g;
            for (OvoResult t = registrations->First(&g); t == OVO_OK; t = registrations->Next(&g))
                g.item->DropType(OVO_TYPE_OBJECT);
            registrations->Clear();
        }
    }
    else
    {
        OvoRegistryAccess::SetFlag(plix, PLIX_KEY_CALLED_REGISTER, 1);
    }
    return OVO_OK;
}

OvoResult OvoRegistry::ApplyLoadControl()
{
    OvoRegistryAccess::ForEachRegistration(
        this,
        [](OvoDict* plix, OvoDict* registration, void*) -> OvoResult
        {
            if (OvoRegistryAccess::IdOf(registration, PLIX_KEY_INTERFACE_ID) != OVO_ID_LOAD_CONTROL)
                return OVO_OK;
            if (PlixModule* module = OvoRegistryAccess::ModuleOf(plix))
                module->SetFlags(static_cast<std::uint32_t>(
                    OvoRegistryAccess::Int32Of(registration, PLIX_KEY_LOAD_CONTROL_OPTIONS)));
            return OVO_OK;
        },
        nullptr);
    return OVO_OK;
}
