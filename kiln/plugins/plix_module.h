// Plix modules and what creates their objects: the module record (PlixModule) with its library
// and five entry points, the session's class table (OvoClassTable), component instances made
// from a class form (OvoInstance, the header every such instance starts with), the factory
// (OvoFactory) and the session that owns them (OvoSession). A module is a native shared object
// whose file name ends ".p32"; its library is loaded with LoadLibraryA only when an entry point
// is needed.
#pragma once

#include "kiln/plugins/component_objects.h"

#include <win32.h>

#include <cstdint>

class OvoPool;
class OvoDict;
class OvoRegistry;
class OvoFactory;
class OvoClassTable;
class OvoInstance;
class OvoKeyTable;
class PlixModule;

// One record of class information: a class is one record with IID_IClassFactory followed by a
// record per interface it offers; a record whose class id is the zero id ends the array.
struct OvoClassInfo
{
    OvoGuid classId;
    std::int32_t classVersion;
    OvoGuid interfaceId;
    std::int32_t interfaceVersion;
};
static_assert(sizeof(OvoClassInfo) == 40, "class information records are 40 bytes");

// The entry points every module exports under the names PLIX_ENTRY_NAMES gives, in that order.
extern "C" {
typedef OvoResult (*PlixInitProc)(OvoInstance* instance);
typedef void (*PlixTermProc)(OvoInstance* instance);
typedef OvoResult (*PlixGetClassObjectProc)(const OvoGuid& classId, const OvoGuid& iid,
                                            void** out);
typedef OvoResult (*PlixGetInterfaceProc)(OvoInstance* instance, const OvoGuid& classId,
                                          const OvoGuid& iid, void** out);
// size counts the whole instance, the OvoInstance header included.
typedef OvoResult (*PlixGetClassFormProc)(const OvoGuid& classId, std::uint32_t* size,
                                          PlixInitProc* init, PlixTermProc* term);
typedef OvoResult (*PlixCanUnloadNowProc)();
// The array comes from the allocator; the run-time gives it back there.
typedef OvoResult (*PlixGetClassInfoProc)(OvoPool* allocator, OvoClassInfo** out);
}
constexpr int PLIX_ENTRY_COUNT = 5;
extern const char* const PLIX_ENTRY_NAMES[PLIX_ENTRY_COUNT]; // "DllGetClassObject", ...

// A class object: the standard factory interface (IID_IClassFactory).
class IOvoClassFactory : public IOvoUnknown
{
public:
    virtual OvoResult CreateInstance(IOvoUnknown* outer, const OvoGuid& iid, void** out) = 0;
    virtual OvoResult LockServer(std::int32_t lock) = 0;

protected:
    ~IOvoClassFactory() = default;
};

// The extended class object (OVO_ID_FACTORY2): its sixth operation creates given a provider.
class IOvoClassFactory2 : public IOvoClassFactory
{
public:
    virtual OvoResult CreateInstanceWithProvider(IOvoUnknown* outer, const OvoGuid& iid,
                                                 void** out, IOvoUnknown* provider) = 0;

protected:
    ~IOvoClassFactory2() = default;
};

// What a module supplies to register itself (OVO_ID_REGISTER).
class IOvoRegister : public IOvoUnknown
{
public:
    virtual OvoResult Register(OvoRegistry* registry, OvoDict* plixDict) = 0;

protected:
    ~IOvoRegister() = default;
};

// The optional interface of a new instance that takes its registration dictionary
// (OVO_ID_REGISTRATION_INIT).
class IOvoRegistrationInit : public IOvoUnknown
{
public:
    virtual OvoResult InitFromRegistration(OvoDict* registration) = 0;

protected:
    ~IOvoRegistrationInit() = default;
};

// The session: what owns the allocator, the provider given to instances, the host object, the
// class table and the modules, and what makes the registry and the factory. The program never
// makes one; its owner (a test) calls Create and, at the end, Destroy.
struct OvoSession
{
    OvoPool* allocator = nullptr;     // first: the session's allocator
    IOvoUnknown* provider = nullptr;  // second: given to every instance (held)
    IOvoUnknown* hostObject = nullptr; // third: OvoFactory::GetHostObject's answer (held)
    OvoClassTable* classTable = nullptr;
    PlixModule* modules = nullptr;    // newest first
    OvoKeyTable* keys = nullptr;      // the registry's keys
    OvoRegistry* registry = nullptr;
    OvoFactory* factory = nullptr;

    // A session with a new allocator, class table, key table, registry and factory; provider
    // and host object may be none (they gain a reference). 0x80040002 when any cannot be made.
    static OvoResult Create(IOvoUnknown* provider, IOvoUnknown* hostObject, OvoSession** out);
    // Releases the registry, the factory, the class table and the session's references to its
    // modules, then the allocator.
    void Destroy();
};

// One module file. Flags: bit 0 loads the library as soon as the flags are set, bit 1 keeps the
// module from ever being unloaded.
class PlixModule : public IOvoUnknown
{
public:
    static constexpr std::uint32_t FLAG_LOAD_NOW = 1;
    static constexpr std::uint32_t FLAG_NEVER_UNLOAD = 2;
    // What GetLibraryInfo reports with the handle.
    static constexpr std::int32_t LIBRARY_INFO_CONSTANT = 128;

    // A module record for the path (library not loaded) from the session's allocator, at the
    // head of the session's module list, with a count of 2: one for the list, one for *out.
    // The number is not used.
    static OvoResult Create(OvoSession* session, const char* path, std::int32_t number,
                            PlixModule** out);

    // Answers 0x80040004 to every id.
    OvoResult QueryInterface(const OvoGuid& iid, void** out) override;
    std::uint32_t AddRef() override;
    // At 0: the flags are cleared, the library unloaded and freed, the class information and
    // the module given back to the allocator.
    std::uint32_t Release() override;
    // Loads the library (from the module's own folder as current directory) and resolves the
    // entry points: 0 when loaded already or without a library record; 0x80040009 when the
    // library does not load, 0x80040008 at the first missing entry point.
    virtual OvoResult Load();
    // 0 when loaded or without a library, else 0x8004000A.
    virtual OvoResult IsLoaded();
    // Clears the loaded flag; the library stays in memory until the module is released.
    virtual OvoResult Unload();
    // 0x80040003 while locked or with flag bit 1 (or without DllCanUnloadNow); 0 when not
    // loaded; else DllCanUnloadNow's answer.
    virtual OvoResult CanUnloadNow();
    // These three load first (returning its failure); a missing entry point gives 0x8004000A.
    virtual OvoResult GetClassForm(const OvoGuid& classId, std::uint32_t* size, PlixInitProc* init,
                                   PlixTermProc* term);
    virtual OvoResult GetClassObject(const OvoGuid& classId, const OvoGuid& iid, void** out);
    virtual OvoResult GetInterface(OvoInstance* instance, const OvoGuid& classId,
                                   const OvoGuid& iid, void** out);
    // Return the new lock count.
    virtual std::int32_t Lock();
    virtual std::int32_t Unlock();
    // The class information: the cached array, else a copy of the Plix dictionary's
    // "PlixClassInfo" (the key is then removed), else what DllGetClassInfo gives (0x8004000A
    // without it). The array stays the module's.
    virtual OvoResult GetClassInfo(OvoDict* plixDict, const OvoClassInfo** out);
    // Stores the cached records, terminator included, as "PlixClassInfo" (type 8); 0x80040002
    // without cached class information.
    virtual OvoResult SaveClassInfo(OvoDict* plixDict);
    virtual OvoClassTable* GetClassTable();
    // The library handle (loaded without resolving entry points when needed), the constant
    // 128 and 0; 0x80040006 without a library (or 0x80040009 when it does not load).
    virtual OvoResult GetLibraryInfo(HMODULE* library, std::int32_t* constant,
                                     std::int32_t* zero);
    virtual OvoResult ReleaseLibraryInfo(std::int32_t value);
    virtual OvoDict* GetPlixDict();
    // The module does not hold the dictionary (the dictionary holds the module).
    virtual OvoResult SetPlixDict(OvoDict* plixDict);
    virtual PlixModule* GetNext();
    // Stores the flags; with bit 0 the module is loaded at once and the load's result returned.
    virtual OvoResult SetFlags(std::uint32_t flags);

    // Outside the operation table.
    const char* GetPath() const { return m_library.path; }
    bool HasLibrary() const { return m_library.path != nullptr; }
    std::uint32_t GetFlags() const { return m_flags; }
    std::int32_t GetLockCount() const { return m_lockCount; }
    OvoSession* GetSession() const { return m_session; }
    // Gives up the session list's reference without unlinking (the session's end).
    void DetachFromSession() { m_session = nullptr; }

private:
    PlixModule(OvoSession* session);
    ~PlixModule();
    OvoResult LoadLibraryFile();
    void Unlink();

    struct Library
    {
        HMODULE handle = nullptr;
        bool loaded = false;
        char* path = nullptr;
    };
    std::uint32_t m_count = 2;
    PlixModule* m_next = nullptr;
    OvoSession* m_session;
    Library m_library;
    PlixGetClassObjectProc m_getClassObject = nullptr;
    PlixGetInterfaceProc m_getInterface = nullptr;
    PlixGetClassFormProc m_getClassForm = nullptr;
    PlixCanUnloadNowProc m_canUnloadNow = nullptr;
    PlixGetClassInfoProc m_getClassInfo = nullptr;
    std::int32_t m_lockCount = 0;
    OvoDict* m_plixDict = nullptr;
    OvoClassInfo* m_classInfo = nullptr;
    std::uint32_t m_flags = 0;
    OvoPool* m_allocator;
};

// The session's class table: 1,021 buckets of (class information record, module) nodes; the
// bucket of a (class, interface) pair is the sum of both ids' first words modulo 1,021.
class OvoClassTable
{
public:
    static constexpr std::uint32_t BUCKET_COUNT = 1021;

    // 0x80040002 when it cannot be made. Destroy releases every node's module.
    static OvoResult Create(OvoPool* pool, OvoClassTable** out);
    void Destroy();
    // Enters one record under the module that supplied it (the node holds a reference to the
    // module; the record must live as long as the module's class information).
    OvoResult Add(const OvoClassInfo* record, PlixModule* module);
    // Enters every record of the module's class information up to its terminator.
    OvoResult AddModule(PlixModule* module, OvoDict* plixDict);
    // The module of the pair; failing that, the module entering the interface under the
    // any-class id (*anyClass is then set). *record is the matching record. False when none.
    bool Lookup(const OvoGuid& classId, const OvoGuid& iid, PlixModule** module,
                const OvoClassInfo** record, bool* anyClass) const;

private:
    OvoClassTable() = default;
    struct Node;
    static std::uint32_t Bucket(const OvoGuid& classId, const OvoGuid& iid);
    OvoPool* m_pool = nullptr;
    Node* m_buckets[BUCKET_COUNT] = {};
};

// The header every component instance made from a class form starts with; the class's own
// data follows it (Data()). Its QueryInterface answers IID_IUnknown itself and asks the module
// that the class table names for the pair (or the instance's own module) for anything else.
class OvoInstance : public IOvoUnknown
{
public:
    OvoResult QueryInterface(const OvoGuid& iid, void** out) override;
    std::uint32_t AddRef() override;
    // At 0: term runs (module locked) when the module still gives the form, the module is
    // released and the instance goes back to its allocator.
    std::uint32_t Release() override;

    PlixModule* GetModule() const { return m_module; }
    IOvoUnknown* GetProvider() const { return m_provider; }
    OvoPool* GetAllocator() const { return m_allocator; }
    const OvoGuid* GetClassId() const { return m_classId; }
    void* Data() { return reinterpret_cast<unsigned char*>(this) + sizeof(OvoInstance); }

    // Makes an instance from a class form (size counts the header): the module gains a
    // reference, init runs, then QueryInterface for the id. 0x80040002 without memory,
    // 0x8004002D for a size smaller than the header; on failure term runs and the memory goes
    // back.
    static OvoResult CreateFromForm(PlixModule* module, std::uint32_t size, PlixInitProc init,
                                    PlixTermProc term, const OvoGuid* classId, const OvoGuid& iid,
                                    IOvoUnknown* provider, OvoPool* allocator, void** out);

private:
    OvoInstance() = default;
    ~OvoInstance() = default;

    PlixModule* m_module = nullptr;
    IOvoUnknown* m_provider = nullptr;
    OvoPool* m_allocator = nullptr;
    const OvoGuid* m_classId = nullptr;
    std::uint32_t m_count = 0;
};

// The session's factory: creates objects of any class the class table knows.
class OvoFactory : public IOvoUnknown
{
public:
    // A factory with a count of 1 from the session's allocator, or none; inner may be none
    // (it gains a reference).
    static OvoFactory* Create(OvoSession* session, IOvoUnknown* inner);

    // IID_IUnknown and the factory id: itself; else the inner object's answer (none:
    // 0x80040004), with the session's allocator for the memory id when the inner one fails.
    OvoResult QueryInterface(const OvoGuid& iid, void** out) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    // 0x80040014 without a class table, 0x80040005 for a class that is not entered (or only as
    // the any-class id); else an instance from the class form, or from the class object.
    virtual OvoResult CreateObject(const OvoGuid& classId, const OvoGuid& iid, void** out);
    // The session's host object with a new reference (none: 0x80040004).
    virtual OvoResult GetHostObject(IOvoUnknown** out);
    // out (when given) set to none when status is not 0; returns status.
    virtual OvoResult ClearOnFailure(OvoResult status, void** out);
    virtual OvoResult Reserved();

private:
    OvoFactory(OvoSession* session, IOvoUnknown* inner);
    ~OvoFactory();
    OvoSession* m_session;
    IOvoUnknown* m_inner;
    std::uint32_t m_count = 1;
};
