#include "kiln/plugins/plix_module.h"

#include "kiln/plugins/component_dictionary.h"
#include "kiln/plugins/component_keys.h"
#include "kiln/plugins/component_pool.h"
#include "kiln/plugins/plix_registry.h"

#include <cstring>
#include <new>
#include <string>

const char* const PLIX_ENTRY_NAMES[PLIX_ENTRY_COUNT] = {"DllGetClassObject", "DllGetInterface",
                                                        "DllGetClassForm", "DllCanUnloadNow",
                                                        "DllGetClassInfo"};

namespace
{

// The records of an array up to and including its terminator.
std::uint32_t ClassInfoRecords(const OvoClassInfo* info)
{
    std::uint32_t n = 0;
    while (info[n].classId != OVO_ID_ZERO)
        ++n;
    return n + 1;
}

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

} // namespace

// ---- session ----

OvoResult OvoSession::Create(IOvoUnknown* provider, IOvoUnknown* hostObject, OvoSession** out)
{
    *out = nullptr;
    auto* session = new (std::nothrow) OvoSession();
    if (!session)
        return OVO_E_OUT_OF_MEMORY;
    session->allocator = OvoPool::Create();
    if (provider)
        provider->AddRef();
    if (hostObject)
        hostObject->AddRef();
    session->provider = provider;
    session->hostObject = hostObject;
    if (session->allocator &&
        OvoClassTable::Create(session->allocator, &session->classTable) == OVO_OK &&
        OvoKeyTable::Create(&session->keys) == OVO_OK)
    {
        session->factory = OvoFactory::Create(session, nullptr);
        if (session->factory)
            session->registry =
                OvoRegistry::Create(session->allocator, session->factory, session->keys);
    }
    if (!session->registry)
    {
        session->Destroy();
        return OVO_E_OUT_OF_MEMORY;
    }
    *out = session;
    return OVO_OK;
}

void OvoSession::Destroy()
{
    OvoReleaseAndClear(registry);
    OvoReleaseAndClear(factory);
    if (classTable)
        classTable->Destroy();
    classTable = nullptr;
    while (PlixModule* module = modules)
    {
        modules = module->GetNext();
        module->DetachFromSession();
        module->Release();
    }
    if (keys)
        keys->Destroy();
    keys = nullptr;
    OvoReleaseAndClear(provider);
    OvoReleaseAndClear(hostObject);
    OvoReleaseAndClear(allocator);
    delete this;
}

// ---- module ----

OvoResult PlixModule::Create(OvoSession* session, const char* path, std::int32_t number,
                             PlixModule** out)
{
    (void)number;
    *out = nullptr;
    if (!session || !session->allocator)
        return OVO_E_NO_CONTAINER;
    OvoPool* pool = session->allocator;
    void* memory = pool->Alloc(sizeof(PlixModule));
    if (!memory)
        return OVO_E_OUT_OF_MEMORY;
    auto* module = new (memory) PlixModule(session);
    if (path)
    {
        const std::size_t length = std::strlen(path);
        module->m_library.path = static_cast<char*>(
            length < OvoPool::MAX_ALLOCATION ? pool->Alloc(static_cast<std::uint32_t>(length + 1))
                                             : nullptr);
        if (!module->m_library.path)
        {
            module->m_session = nullptr;
            module->m_count = 1;
            module->Release();
            return OVO_E_OUT_OF_MEMORY;
        }
        std::memcpy(module->m_library.path, path, length + 1);
    }
    module->m_next = session->modules;
    session->modules = module;
    *out = module;
    return OVO_OK;
}

PlixModule::PlixModule(OvoSession* session) : m_session(session), m_allocator(session->allocator)
{
    m_allocator->AddRef();
}

PlixModule::~PlixModule()
{
    m_flags = 0;
    if (m_library.loaded)
        Unload();
    if (m_library.handle)
        FreeLibrary(m_library.handle);
    m_allocator->Free(m_library.path);
    m_allocator->Free(m_classInfo);
    Unlink();
}

void PlixModule::Unlink()
{
    if (!m_session)
        return;
    for (PlixModule** link = &m_session->modules; *link; link = &(*link)->m_next)
    {
        if (*link == this)
        {
            *link = m_next;
            break;
        }
    }
    m_session = nullptr;
}

OvoResult PlixModule::QueryInterface(const OvoGuid&, void** out)
{
    if (out)
        *out = nullptr;
    return OVO_E_NO_INTERFACE;
}

std::uint32_t PlixModule::AddRef()
{
    return ++m_count;
}

std::uint32_t PlixModule::Release()
{
    const std::uint32_t count = --m_count;
    if (count == 0)
    {
        OvoPool* pool = m_allocator;
        this->PlixModule::~PlixModule();
        pool->Free(this);
        pool->Release();
    }
    return count;
}

OvoResult PlixModule::LoadLibraryFile()
{
    if (m_library.handle)
        return OVO_OK;
    // The library is loaded from its own folder, so that what it loads beside it is found.
    char saved[PLIX_MAX_PATH * 4] = "";
    const DWORD savedLength = GetCurrentDirectoryA(sizeof(saved), saved);
    std::string path = m_library.path;
    if (!path.empty() && !IsSeparator(path[0]) && savedLength > 0 && savedLength < sizeof(saved))
        path = std::string(saved) + "/" + path;
    const std::size_t slash = path.find_last_of("/\\");
    bool moved = false;
    if (slash != std::string::npos && savedLength > 0 && savedLength < sizeof(saved))
        moved = SetCurrentDirectoryA(slash == 0 ? "/" : path.substr(0, slash).c_str()) != 0;
    m_library.handle = LoadLibraryA(path.c_str());
    if (moved)
        SetCurrentDirectoryA(saved);
    return m_library.handle ? OVO_OK : OVO_E_LOAD_FAILED;
}

OvoResult PlixModule::Load()
{
    if (!HasLibrary() || IsLoaded() == OVO_OK)
        return OVO_OK;
    const OvoResult r = LoadLibraryFile();
    if (r != OVO_OK)
        return r;
    m_library.loaded = true;
    FARPROC* slots[PLIX_ENTRY_COUNT] = {
        reinterpret_cast<FARPROC*>(&m_getClassObject), reinterpret_cast<FARPROC*>(&m_getInterface),
        reinterpret_cast<FARPROC*>(&m_getClassForm), reinterpret_cast<FARPROC*>(&m_canUnloadNow),
        reinterpret_cast<FARPROC*>(&m_getClassInfo)};
    for (int i = 0; i < PLIX_ENTRY_COUNT; ++i)
    {
        FARPROC proc = GetProcAddress(m_library.handle, PLIX_ENTRY_NAMES[i]);
        if (!proc)
            return OVO_E_NO_ENTRY_POINT;
        *slots[i] = proc;
    }
    return OVO_OK;
}

OvoResult PlixModule::IsLoaded()
{
    return !HasLibrary() || m_library.loaded ? OVO_OK : OVO_E_NOT_LOADED;
}

OvoResult PlixModule::Unload()
{
    m_library.loaded = false;
    return OVO_OK;
}

OvoResult PlixModule::CanUnloadNow()
{
    if (m_lockCount >= 1)
        return OVO_E_CANNOT_UNLOAD;
    if (!m_library.loaded)
        return OVO_OK;
    if (!(m_flags & FLAG_NEVER_UNLOAD) && m_canUnloadNow)
        return m_canUnloadNow();
    return OVO_E_CANNOT_UNLOAD;
}

OvoResult PlixModule::GetClassForm(const OvoGuid& classId, std::uint32_t* size, PlixInitProc* init,
                                   PlixTermProc* term)
{
    const OvoResult r = Load();
    if (r != OVO_OK)
        return r;
    if (!m_getClassForm)
        return OVO_E_NOT_LOADED;
    return m_getClassForm(classId, size, init, term);
}

OvoResult PlixModule::GetClassObject(const OvoGuid& classId, const OvoGuid& iid, void** out)
{
    const OvoResult r = Load();
    if (r != OVO_OK)
        return r;
    if (!m_getClassObject)
        return OVO_E_NOT_LOADED;
    return m_getClassObject(classId, iid, out);
}

OvoResult PlixModule::GetInterface(OvoInstance* instance, const OvoGuid& classId,
                                   const OvoGuid& iid, void** out)
{
    const OvoResult r = Load();
    if (r != OVO_OK)
        return r;
    if (!m_getInterface)
        return OVO_E_NOT_LOADED;
    return m_getInterface(instance, classId, iid, out);
}

std::int32_t PlixModule::Lock()
{
    return ++m_lockCount;
}

std::int32_t PlixModule::Unlock()
{
    if (m_lockCount > 0)
        --m_lockCount;
    return m_lockCount;
}

OvoResult PlixModule::GetClassInfo(OvoDict* plixDict, const OvoClassInfo** out)
{
    *out = nullptr;
    if (!m_classInfo && plixDict)
    {
        int type = 0;
        std::uint32_t length = 0;
        // Records saved in a cache file count only when whole and ended by a terminator.
        if (plixDict->GetInfo(&type, &length, PLIX_KEY_CLASS_INFO) == OVO_OK &&
            type == OVO_TYPE_BYTES && length >= sizeof(OvoClassInfo) &&
            length % sizeof(OvoClassInfo) == 0)
        {
            auto* copy = static_cast<OvoClassInfo*>(m_allocator->Alloc(length));
            if (!copy)
                return OVO_E_OUT_OF_MEMORY;
            plixDict->Get(OVO_TYPE_BYTES, copy, length, PLIX_KEY_CLASS_INFO);
            plixDict->Remove(PLIX_KEY_CLASS_INFO);
            if (copy[length / sizeof(OvoClassInfo) - 1].classId == OVO_ID_ZERO)
                m_classInfo = copy;
            else
                m_allocator->Free(copy);
        }
    }
    if (!m_classInfo)
    {
        OvoResult r = Load();
        if (r != OVO_OK)
            return r;
        if (!m_getClassInfo)
            return OVO_E_NOT_LOADED;
        OvoClassInfo* info = nullptr;
        r = m_getClassInfo(m_allocator, &info);
        if (r != OVO_OK)
            return r;
        if (!info)
            return OVO_E_NOT_LOADED;
        m_classInfo = info;
    }
    *out = m_classInfo;
    return OVO_OK;
}

OvoResult PlixModule::SaveClassInfo(OvoDict* plixDict)
{
    if (!m_classInfo)
        return OVO_E_OUT_OF_MEMORY;
    if (!plixDict)
        return OVO_E_NO_CONTAINER;
    const std::uint32_t records = ClassInfoRecords(m_classInfo);
    return plixDict->Put(OVO_TYPE_BYTES, m_classInfo,
                         static_cast<std::uint32_t>(records * sizeof(OvoClassInfo)),
                         PLIX_KEY_CLASS_INFO);
}

OvoClassTable* PlixModule::GetClassTable()
{
    return m_session ? m_session->classTable : nullptr;
}

OvoResult PlixModule::GetLibraryInfo(HMODULE* library, std::int32_t* constant, std::int32_t* zero)
{
    if (!HasLibrary())
        return OVO_E_NOT_REGISTERED;
    const OvoResult r = LoadLibraryFile();
    if (r != OVO_OK)
        return r;
    if (library)
        *library = m_library.handle;
    if (constant)
        *constant = LIBRARY_INFO_CONSTANT;
    if (zero)
        *zero = 0;
    return OVO_OK;
}

OvoResult PlixModule::ReleaseLibraryInfo(std::int32_t)
{
    return HasLibrary() ? OVO_OK : OVO_E_NOT_REGISTERED;
}

OvoDict* PlixModule::GetPlixDict()
{
    return m_plixDict;
}

OvoResult PlixModule::SetPlixDict(OvoDict* plixDict)
{
    m_plixDict = plixDict;
    return OVO_OK;
}

PlixModule* PlixModule::GetNext()
{
    return m_next;
}

OvoResult PlixModule::SetFlags(std::uint32_t flags)
{
    m_flags = flags;
    return (flags & FLAG_LOAD_NOW) ? Load() : OVO_OK;
}

// ---- class table ----

struct OvoClassTable::Node
{
    Node* link;
    const OvoClassInfo* record;
    PlixModule* module;
};

OvoResult OvoClassTable::Create(OvoPool* pool, OvoClassTable** out)
{
    *out = nullptr;
    void* memory = pool->Alloc(sizeof(OvoClassTable));
    if (!memory)
        return OVO_E_OUT_OF_MEMORY;
    auto* table = new (memory) OvoClassTable();
    table->m_pool = pool;
    pool->AddRef();
    *out = table;
    return OVO_OK;
}

void OvoClassTable::Destroy()
{
    OvoPool* pool = m_pool;
    for (Node*& head : m_buckets)
    {
        while (Node* node = head)
        {
            head = node->link;
            node->module->Release();
            pool->Free(node);
        }
    }
    this->OvoClassTable::~OvoClassTable();
    pool->Free(this);
    pool->Release();
}

std::uint32_t OvoClassTable::Bucket(const OvoGuid& classId, const OvoGuid& iid)
{
    return (classId.Word(0) + iid.Word(0)) % BUCKET_COUNT;
}

OvoResult OvoClassTable::Add(const OvoClassInfo* record, PlixModule* module)
{
    if (!record || !module)
        return OVO_E_NO_CONTAINER;
    auto* node = static_cast<Node*>(m_pool->Alloc(sizeof(Node)));
    if (!node)
        return OVO_E_OUT_OF_MEMORY;
    node->record = record;
    node->module = module;
    node->link = nullptr;
    module->AddRef();
    // At the end of the chain, so that the record entered first is the one found.
    Node** link = &m_buckets[Bucket(record->classId, record->interfaceId)];
    while (*link)
        link = &(*link)->link;
    *link = node;
    return OVO_OK;
}

OvoResult OvoClassTable::AddModule(PlixModule* module, OvoDict* plixDict)
{
    const OvoClassInfo* info = nullptr;
    OvoResult r = module->GetClassInfo(plixDict, &info);
    for (; r == OVO_OK && info->classId != OVO_ID_ZERO; ++info)
        r = Add(info, module);
    return r;
}

bool OvoClassTable::Lookup(const OvoGuid& classId, const OvoGuid& iid, PlixModule** module,
                           const OvoClassInfo** record, bool* anyClass) const
{
    *module = nullptr;
    if (record)
        *record = nullptr;
    if (anyClass)
        *anyClass = false;
    for (Node* n = m_buckets[Bucket(classId, iid)]; n; n = n->link)
    {
        if (n->record->classId == classId && n->record->interfaceId == iid)
        {
            *module = n->module;
            if (record)
                *record = n->record;
            return true;
        }
    }
    for (Node* n = m_buckets[Bucket(OVO_ID_ANY_CLASS, iid)]; n; n = n->link)
    {
        if (n->record->classId == OVO_ID_ANY_CLASS && n->record->interfaceId == iid)
        {
            *module = n->module;
            if (record)
                *record = n->record;
            if (anyClass)
                *anyClass = true;
            return true;
        }
    }
    return false;
}

// ---- instances ----

OvoResult OvoInstance::CreateFromForm(PlixModule* module, std::uint32_t size, PlixInitProc init,
                                      PlixTermProc term, const OvoGuid* classId, const OvoGuid& iid,
                                      IOvoUnknown* provider, OvoPool* allocator, void** out)
{
    *out = nullptr;
    module->AddRef();
    // The class's data follows the header: a smaller size would put the header past the block.
    if (size < sizeof(OvoInstance))
    {
        module->Release();
        return OVO_E_BAD_LENGTH;
    }
    void* memory = allocator->Alloc(size);
    if (!memory)
    {
        module->Release();
        return OVO_E_OUT_OF_MEMORY;
    }
    auto* instance = new (memory) OvoInstance();
    instance->m_module = module;
    instance->m_provider = provider;
    instance->m_allocator = allocator;
    instance->m_classId = classId;
    instance->m_count = 1;
    OvoResult r = init ? init(instance) : OVO_OK;
    instance->m_count = 0;
    if (r == OVO_OK)
    {
        instance->m_count = 1;
        r = instance->QueryInterface(iid, out);
        instance->m_count -= 1;
        if (r == OVO_OK)
            return OVO_OK;
    }
    *out = nullptr;
    module->Release();
    instance->m_count = 1;
    if (term)
        term(instance);
    instance->OvoInstance::~OvoInstance();
    allocator->Free(instance);
    return r;
}

OvoResult OvoInstance::QueryInterface(const OvoGuid& iid, void** out)
{
    if (!out)
        return OVO_E_NO_INTERFACE;
    *out = nullptr;
    if (iid == IID_IUnknown)
    {
        AddRef();
        *out = this;
        return OVO_OK;
    }
    PlixModule* supplier = m_module;
    if (OvoClassTable* table = m_module ? m_module->GetClassTable() : nullptr)
    {
        if (!table->Lookup(*m_classId, iid, &supplier, nullptr, nullptr))
            supplier = nullptr;
    }
    if (!supplier)
        return OVO_E_NO_INTERFACE;
    return supplier->GetInterface(this, *m_classId, iid, out);
}

std::uint32_t OvoInstance::AddRef()
{
    return ++m_count;
}

std::uint32_t OvoInstance::Release()
{
    const std::uint32_t count = --m_count;
    if (count == 0)
    {
        PlixModule* module = m_module;
        OvoPool* allocator = m_allocator;
        std::uint32_t size = 0;
        PlixInitProc init = nullptr;
        PlixTermProc term = nullptr;
        if (module->GetClassForm(*m_classId, &size, &init, &term) == OVO_OK && term)
        {
            module->Lock();
            m_count = 1;
            term(this);
            module->Unlock();
        }
        module->Release();
        this->OvoInstance::~OvoInstance();
        allocator->Free(this);
    }
    return count;
}

// ---- factory ----

OvoFactory* OvoFactory::Create(OvoSession* session, IOvoUnknown* inner)
{
    if (!session || !session->allocator)
        return nullptr;
    void* memory = session->allocator->Alloc(sizeof(OvoFactory));
    return memory ? new (memory) OvoFactory(session, inner) : nullptr;
}

OvoFactory::OvoFactory(OvoSession* session, IOvoUnknown* inner) : m_session(session), m_inner(inner)
{
    if (inner)
        inner->AddRef();
}

OvoFactory::~OvoFactory()
{
    OvoReleaseAndClear(m_inner);
}

OvoResult OvoFactory::QueryInterface(const OvoGuid& iid, void** out)
{
    if (!out)
        return OVO_E_NO_INTERFACE;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == OVO_ID_FACTORY)
    {
        AddRef();
        *out = this;
        return OVO_OK;
    }
    if (!m_inner)
        return OVO_E_NO_INTERFACE;
    const OvoResult r = m_inner->QueryInterface(iid, out);
    if (r != OVO_OK && iid == OVO_ID_MEMORY && m_session->allocator)
    {
        m_session->allocator->AddRef();
        *out = m_session->allocator;
        return OVO_OK;
    }
    return r;
}

std::uint32_t OvoFactory::AddRef()
{
    return ++m_count;
}

std::uint32_t OvoFactory::Release()
{
    const std::uint32_t count = --m_count;
    if (count == 0)
    {
        OvoPool* pool = m_session->allocator;
        this->OvoFactory::~OvoFactory();
        pool->Free(this);
    }
    return count;
}

OvoResult OvoFactory::CreateObject(const OvoGuid& classId, const OvoGuid& iid, void** out)
{
    if (out)
        *out = nullptr;
    if (!out)
        return OVO_E_NO_INTERFACE;
    OvoClassTable* table = m_session->classTable;
    if (!table)
        return OVO_E_NO_TABLE;
    PlixModule* module = nullptr;
    const OvoClassInfo* record = nullptr;
    bool anyClass = false;
    if (!table->Lookup(classId, IID_IClassFactory, &module, &record, &anyClass) || anyClass)
        return OVO_E_NO_CLASS;
    std::uint32_t size = 0;
    PlixInitProc init = nullptr;
    PlixTermProc term = nullptr;
    if (module->GetClassForm(classId, &size, &init, &term) == OVO_OK)
    {
        module->Lock();
        const OvoResult r =
            OvoInstance::CreateFromForm(module, size, init, term, &record->classId, iid,
                                        m_session->provider, m_session->allocator, out);
        module->Unlock();
        return r;
    }
    void* object = nullptr;
    OvoResult r = module->GetClassObject(classId, IID_IClassFactory, &object);
    if (r != OVO_OK)
        return r;
    if (!object)
        return OVO_E_NO_CLASS;
    auto* factory = static_cast<IOvoClassFactory*>(object);
    void* extended = nullptr;
    if (factory->QueryInterface(OVO_ID_FACTORY2, &extended) == OVO_OK && extended)
    {
        auto* factory2 = static_cast<IOvoClassFactory2*>(extended);
        r = factory2->CreateInstanceWithProvider(nullptr, iid, out, m_session->provider);
        factory2->Release();
    }
    else
    {
        r = factory->CreateInstance(nullptr, iid, out);
    }
    factory->Release();
    return r;
}

OvoResult OvoFactory::GetHostObject(IOvoUnknown** out)
{
    *out = m_session->hostObject;
    if (!*out)
        return OVO_E_NO_INTERFACE;
    (*out)->AddRef();
    return OVO_OK;
}

OvoResult OvoFactory::ClearOnFailure(OvoResult status, void** out)
{
    if (status != OVO_OK && out)
        *out = nullptr;
    return status;
}

OvoResult OvoFactory::Reserved()
{
    return OVO_OK;
}
