// The registry of Plix module files: directory, file, Plix and registration dictionaries nested
// through lists ("_rt_FileDictList", "_rt_PlixDictList", "_rt_RegDictList"), the path lookup,
// the folder walk that finds module files, and the cache file "OvoCacheWin32_32" that keeps the
// registry between runs.
//
// Paths take '/' and '\' alike as separators; folders the walk enters get '/' appended. A
// symbolic link found by the walk is a link: its target (realpath) takes its place. A ".lnk"
// file cannot be resolved here and is reported as the file itself.
#pragma once

#include "kiln/plugins/component_objects.h"

#include <cstdint>

class OvoPool;
class OvoDict;
class OvoList;
class OvoKeyTable;
class OvoFactory;
class PlixModule;
struct OvoSession;

// Registry keys.
constexpr char PLIX_KEY_DIR_SPEC[] = "DirSpec";
constexpr char PLIX_KEY_FILE_DICT_LIST[] = "_rt_FileDictList";
constexpr char PLIX_KEY_FILE_NAME[] = "FileName";
constexpr char PLIX_KEY_DATE[] = "Date";
constexpr char PLIX_KEY_OS_TYPE[] = "OsType";
constexpr char PLIX_KEY_PLIX_ENTRIES_ADDED[] = "FileHasPlixEntriesAdded";
constexpr char PLIX_KEY_KEEP_IN_CACHE[] = "_rt_KeepInCache";
constexpr char PLIX_KEY_PLIX_DICT_LIST[] = "_rt_PlixDictList";
constexpr char PLIX_KEY_PLIX_REF[] = "_rt_PlixRef";
constexpr char PLIX_KEY_REG_DICT_LIST[] = "_rt_RegDictList";
constexpr char PLIX_KEY_NEEDS_REGISTRATION[] = "_rt_NeedsRegistration";
constexpr char PLIX_KEY_ALWAYS_CALL_REGISTER[] = "AlwaysCallRegister";
constexpr char PLIX_KEY_CALLED_REGISTER[] = "_rt_CalledRegisterOnceThisRun";
constexpr char PLIX_KEY_CLASS_INFO[] = "PlixClassInfo";
constexpr char PLIX_KEY_CLASS_ID[] = "ClassID";
constexpr char PLIX_KEY_INTERFACE_ID[] = "InterfaceID";
constexpr char PLIX_KEY_SAVED_INSTANCE[] = "_rt_SavedInstance";
constexpr char PLIX_KEY_LOAD_CONTROL_OPTIONS[] = "PlixLoadControlOptions";

// The cache file's first 16 bytes (no terminating zero).
constexpr char PLIX_CACHE_SIGNATURE[] = "OvoCacheWin32_32";
constexpr std::uint32_t PLIX_CACHE_SIGNATURE_LENGTH = 16;
// The cache file's name, for the session's owner to place.
constexpr char PLIX_CACHE_FILE_NAME[] = "OvoCacheWin32_32";
// The longest folder ("DirSpec", with its separator) and file name of a registered file.
constexpr std::uint32_t PLIX_MAX_DIR_SPEC = 259;
constexpr std::uint32_t PLIX_MAX_FILE_NAME = 255;
constexpr std::uint32_t PLIX_MAX_PATH = 260;

// 1 when the path names a Plix module file (ends ".p32", the p in either case; a name of four
// characters or fewer is tested from its start), else 0: the file's count of Plix entries.
int CountPlixEntries(const char* path);

// The folder walk. visit (full path, last-write time low and high words, 0, user) for every
// file the path names: a path ending in a separator is searched whole, any other as a pattern
// (its matches reported in its folder). Folders are walked while depth > 0 (depth - 1 below).
// A missing path gives 0; a visit's result other than 0 ends the walk with it.
typedef OvoResult (*OvoWalkVisit)(const char* path, std::uint32_t dateLow, std::uint32_t dateHigh,
                                  std::int32_t zero, void* user);
OvoResult OvoWalkFolder(const char* path, int depth, OvoWalkVisit visit, void* user);
// Resolves a link found by the walk: a symbolic link gives its target's real path, directory
// attribute and last-write time. Anything else (a ".lnk" file included) cannot be resolved:
// 0x80040006 and an empty target.
OvoResult OvoResolveLink(const char* link, char target[PLIX_MAX_PATH], bool* directory,
                         std::uint64_t* lastWrite);

typedef OvoResult (*OvoFileVisit)(OvoDict* file, const char* path, std::uint32_t dateLow,
                                  std::uint32_t dateHigh, std::int32_t osType, void* user);
typedef OvoResult (*OvoPlixVisit)(OvoDict* plix, void* user);
typedef OvoResult (*OvoRegistrationVisit)(OvoDict* registration, const OvoGuid* classId,
                                          const OvoGuid* iid, void* user);
typedef OvoResult (*OvoScanVisit)(OvoDict* file, const char* path, std::uint32_t dateLow,
                                  std::uint32_t dateHigh, std::int32_t zero, OvoDict* plix,
                                  OvoDict* registration, const OvoGuid* classId,
                                  const OvoGuid* iid, void* user);

class OvoRegistry : public IOvoUnknown
{
public:
    // A registry with a count of 1 and an empty directory list, on the pool and key table
    // (which must outlive it), creating through the factory (held); none without memory.
    static OvoRegistry* Create(OvoPool* pool, OvoFactory* factory, OvoKeyTable* keys);

    // IID_IUnknown and the registry id: itself, with a reference; else 0x80040004.
    OvoResult QueryInterface(const OvoGuid& iid, void** out) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;

    // Every enumeration stops at the first result that is not 0 and returns it, else 0.
    // A file whose path cannot be built is reported with none and zero dates.
    virtual OvoResult EnumerateFiles(OvoFileVisit visit, void* user);
    virtual OvoResult EnumeratePlixes(OvoPlixVisit visit, void* user);
    virtual OvoResult EnumerateRegistrations(OvoRegistrationVisit visit, void* user);
    // "AlwaysCallRegister" = 1; 0x80040001 without "_rt_PlixRef".
    virtual OvoResult SetAlwaysCallRegister(OvoDict* plix);
    // A new registration (capacity 6) with "ClassID" and "InterfaceID" in the Plix
    // dictionary's "_rt_RegDictList"; 0x80040001 without "_rt_PlixRef". *out (when given) is
    // the registration, held by its list.
    virtual OvoResult AddRegistration(OvoDict* plix, const OvoGuid& classId, const OvoGuid& iid,
                                      OvoDict** out);
    // The registration's instance, made once per run and kept as "_rt_SavedInstance"; iid none
    // takes the registration's "InterfaceID". *out gains a reference.
    virtual OvoResult CreateInstance(OvoDict* registration, const OvoGuid* iid, void** out);
    // A new object of the registration's class, given its registration through the
    // registration-init interface when it offers one.
    virtual OvoResult CreateFromRegistration(OvoDict* registration, const OvoGuid* iid, void** out);
    // Walks the path and calls visit for every registration of every Plix of every file found;
    // a file found that is not registered ends the walk with 0x80040006.
    virtual OvoResult ScanFolder(const char* path, int depth, OvoScanVisit visit, void* user);
    // The full path of a registered file: 0x80040001 when no directory holds it, 0x8004002D
    // for a buffer too small, -1 for an empty file name.
    virtual OvoResult GetFilePath(OvoDict* file, char* buffer, std::uint32_t size);
    // The cache file. keys must be the registry's own key table. A failed read leaves an empty
    // registry; a failed write leaves no file.
    virtual OvoResult ReadCache(const char* path, OvoKeyTable* keys);
    virtual OvoResult WriteCache(const char* path, OvoKeyTable* keys);
    virtual OvoResult BuildPathLookup();
    // Registers or confirms a file ("_rt_KeepInCache" = 1); 0x80040014 without a path lookup.
    // *out (when given) is the file dictionary, held by its directory's list.
    virtual OvoResult AddFile(const char* path, std::uint32_t dateLow, std::uint32_t dateHigh,
                              std::int32_t osType, OvoDict** out);
    // 0x80040014 without a lookup, 0x80040006 for a path that is not registered.
    virtual OvoResult RemoveFile(const char* path);
    // A new Plix dictionary (capacity 4) of the file, with the module when given.
    virtual OvoResult AddPlix(OvoDict* file, PlixModule* module, OvoDict** out);
    // Drops files not confirmed in this run, makes Plix dictionaries and modules for the rest.
    virtual OvoResult LoadPass(OvoSession* session);
    virtual OvoResult CallRegister(OvoDict* plix, const OvoGuid& classId);
    virtual OvoResult ApplyLoadControl();

    // Outside the operation table.
    OvoList* GetDirectoryList() const { return m_directories; }
    bool HasPathLookup() const { return m_pathLookup != nullptr; }
    void DropPathLookup();
    // The file dictionary registered under a path (compared without case), or none.
    OvoDict* FindFile(const char* path) const;
    // Every directory removed and a new, empty directory list made; 0x80040002 without memory.
    OvoResult Reset();
    OvoKeyTable* GetKeyTable() const { return m_keys; }

private:
    OvoRegistry(OvoPool* pool, OvoFactory* factory, OvoKeyTable* keys);
    ~OvoRegistry();
    void RemoveAllDirectories();
    void ReleasePlixContents(OvoDict* file);
    OvoResult ReadBlocks(class OvoFileStream* stream);
    OvoResult WriteBlocks(class OvoFileStream* stream);
    friend struct OvoRegistryAccess;

    OvoPool* m_pool;
    OvoFactory* m_factory;
    OvoKeyTable* m_keys;
    std::uint32_t m_count = 1;
    OvoList* m_directories = nullptr;
    OvoKeyTable* m_pathLookup = nullptr;
};
