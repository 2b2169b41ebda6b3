// The registry's own helpers over its nested dictionaries, shared by the registry and its cache
// file code; not for use outside them.
#pragma once

#include "kiln/plugins/plix_registry.h"

#include <cstdint>

struct OvoRegistryAccess
{
    // The list held under a key (type 2), or none.
    static OvoList* ListOf(OvoDict* dict, const char* key);
    // That list, made when missing.
    static OvoResult EnsureList(OvoDict* dict, const char* key, OvoList** out);
    // A new dictionary at the head of the list (the list holds it): 0x80040001 without a list.
    static OvoResult NewInList(OvoList* list, OvoPool* pool, OvoKeyTable* keys,
                               std::int32_t capacity, OvoDict** out);
    // Readers of a missing key get 0 or the zero id.
    static std::uint8_t FlagOf(OvoDict* dict, const char* key);
    static OvoResult SetFlag(OvoDict* dict, const char* key, std::uint8_t value);
    static std::int32_t Int32Of(OvoDict* dict, const char* key);
    static OvoGuid IdOf(OvoDict* dict, const char* key);
    static PlixModule* ModuleOf(OvoDict* plix);
    // "DirSpec" then "FileName": the file name's failure, -1 for an empty one, 0x8004002D for
    // a buffer too small.
    static OvoResult FullPath(OvoDict* directory, OvoDict* file, char* buffer, std::uint32_t size);
    static OvoDict* DirectoryOf(OvoRegistry* registry, OvoDict* file);

    // Walks that stop at the first result that is not 0. The current item may leave its list.
    typedef OvoResult (*FileStep)(OvoDict* directory, OvoList* files, OvoDict* file, void* user);
    typedef OvoResult (*PlixStep)(OvoDict* file, OvoDict* plix, void* user);
    typedef OvoResult (*RegistrationStep)(OvoDict* plix, OvoDict* registration, void* user);
    static OvoResult ForEachFile(OvoRegistry* registry, FileStep step, void* user);
    static OvoResult ForEachPlix(OvoRegistry* registry, PlixStep step, void* user);
    static OvoResult ForEachRegistration(OvoRegistry* registry, RegistrationStep step, void* user);
};
