// The registry's cache file: the signature "OvoCacheWin32_32", the key table, then the
// directories, each with its files, each with its Plix dictionaries, each with its
// registrations; every level closed by the saved form of none (-1).
#include "kiln/plugins/plix_registry.h"

#include "kiln/plugins/component_dictionary.h"
#include "kiln/plugins/component_keys.h"
#include "kiln/plugins/component_list.h"
#include "kiln/plugins/component_pool.h"
#include "kiln/plugins/component_stream.h"
#include "kiln/plugins/plix_module.h"
#include "kiln/plugins/plix_registry_access.h"

#include <win32.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace
{

// Reads dictionaries into the list (made under the parent's key when missing) until none;
// each one read is handed to `nested` for the level below it.
template <class Nested>
OvoResult ReadLevel(OvoFileStream* stream, OvoPool* pool, OvoKeyTable* keys, OvoList* list,
                    OvoDict* parent, const char* key, Nested nested)
{
    for (;;)
    {
        OvoDict* dict = nullptr;
        OvoResult r = OvoDict::Load(stream, pool, keys, &dict);
        if (r != OVO_OK)
        {
            if (dict)
                dict->Release();
            return r;
        }
        if (!dict)
        {
            if (!list && parent)
                list = OvoRegistryAccess::ListOf(parent, key);
            if (list)
                list->Reverse();
            return OVO_OK;
        }
        if (!list)
            r = OvoRegistryAccess::EnsureList(parent, key, &list);
        if (r == OVO_OK)
            r = list->Prepend(dict);
        dict->Release();
        if (r != OVO_OK)
            return r;
        if ((r = nested(dict)) != OVO_OK)
            return r;
    }
}

bool HasDirSpec(OvoDict* directory)
{
    char first = 0;
    int type = 0;
    std::uint32_t length = 0;
    if (directory->GetInfo(&type, &length, PLIX_KEY_DIR_SPEC) != OVO_OK || type != OVO_TYPE_BYTES)
        return false;
    char spec[PLIX_MAX_DIR_SPEC + 2] = "";
    if (length > sizeof(spec) ||
        directory->Get(OVO_TYPE_BYTES, spec, sizeof(spec), PLIX_KEY_DIR_SPEC) != OVO_OK)
        return false;
    first = spec[0];
    return first != 0;
}

// Every dictionary of a list, then none.
template <class Nested>
OvoResult WriteLevel(OvoFileStream* stream, OvoList* list, Nested nested)
{
    OvoListCursor c;
    for (OvoResult s = list ? list->First(&c) : OVO_NO; s == OVO_OK; s = list->Next(&c))
    {
        OvoResult r = nested(c.item);
        if (r != OVO_OK)
            return r;
    }
    return OvoDict::Save(nullptr, stream);
}

} // namespace

OvoResult OvoRegistry::ReadBlocks(OvoFileStream* stream)
{
    OvoPool* pool = m_pool;
    OvoKeyTable* keys = m_keys;
    return ReadLevel(stream, pool, keys, m_directories, nullptr, nullptr, [&](OvoDict* directory) {
        return ReadLevel(stream, pool, keys, nullptr, directory, PLIX_KEY_FILE_DICT_LIST,
                         [&](OvoDict* file) {
                             return ReadLevel(
                                 stream, pool, keys, nullptr, file, PLIX_KEY_PLIX_DICT_LIST,
                                 [&](OvoDict* plix) {
                                     return ReadLevel(stream, pool, keys, nullptr, plix,
                                                      PLIX_KEY_REG_DICT_LIST,
                                                      [](OvoDict*) { return OVO_OK; });
                                 });
                         });
    });
}

OvoResult OvoRegistry::WriteBlocks(OvoFileStream* stream)
{
    typedef OvoRegistryAccess A;
    OvoListCursor d;
    for (OvoResult s = m_directories ? m_directories->First(&d) : OVO_NO; s == OVO_OK;
         s = m_directories->Next(&d))
    {
        if (!HasDirSpec(d.item))
            continue;
        OvoResult r = OvoDict::Save(d.item, stream);
        if (r == OVO_OK)
            r = WriteLevel(stream, A::ListOf(d.item, PLIX_KEY_FILE_DICT_LIST), [&](OvoDict* file) {
                OvoResult q = OvoDict::Save(file, stream);
                if (q != OVO_OK)
                    return q;
                return WriteLevel(stream, A::ListOf(file, PLIX_KEY_PLIX_DICT_LIST),
                                  [&](OvoDict* plix) {
                                      OvoResult p = OvoDict::Save(plix, stream);
                                      if (p != OVO_OK)
                                          return p;
                                      return WriteLevel(
                                          stream, A::ListOf(plix, PLIX_KEY_REG_DICT_LIST),
                                          [&](OvoDict* registration) {
                                              return OvoDict::Save(registration, stream);
                                          });
                                  });
            });
        if (r != OVO_OK)
            return r;
    }
    return OvoDict::Save(nullptr, stream);
}

OvoResult OvoRegistry::ReadCache(const char* path, OvoKeyTable* keys)
{
    OvoResult r = Reset();
    if (r != OVO_OK)
        return r;
    // Loaded keys must be the registry's own, so that they equal the keys it looks up.
    if (keys && keys != m_keys)
        return OVO_E_NO_TABLE;
    OvoFileStream* stream =
        path ? OvoFileStream::Create(m_pool, path, OvoFileStream::DEFAULT_BUFFER_SIZE) : nullptr;
    if (!stream)
        return OVO_E_OUT_OF_MEMORY;
    r = stream->Open(OvoFileStream::MODE_READ);
    char signature[PLIX_CACHE_SIGNATURE_LENGTH];
    if (r == OVO_OK)
        r = stream->Read(signature, PLIX_CACHE_SIGNATURE_LENGTH);
    if (r == OVO_OK &&
        std::memcmp(signature, PLIX_CACHE_SIGNATURE, PLIX_CACHE_SIGNATURE_LENGTH) != 0)
        r = OVO_E_READ_WRITE;
    if (r == OVO_OK)
        r = OvoKeyTable::Load(m_keys, stream);
    if (r == OVO_OK)
        r = ReadBlocks(stream);
    if (r == OVO_OK)
        r = stream->Close();
    stream->Release();
    if (r != OVO_OK)
        Reset();
    return r;
}

OvoResult OvoRegistry::WriteCache(const char* path, OvoKeyTable* keys)
{
    if (!path)
        return OVO_E_NO_CONTAINER;
    if (keys && keys != m_keys)
        return OVO_E_NO_TABLE;
    OvoRegistryAccess::ForEachPlix(
        this,
        [](OvoDict*, OvoDict* plix, void*) -> OvoResult {
            if (PlixModule* module = OvoRegistryAccess::ModuleOf(plix))
                module->SaveClassInfo(plix); // a module without class information is passed over
            return OVO_OK;
        },
        nullptr);

    std::string native;
    w32::ResolvePath(path, &native);
    DeleteFileA(path);
    int fd;
    do
        fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno ? errno : OVO_E_READ_WRITE;
    ::close(fd);

    OvoFileStream* stream =
        OvoFileStream::Create(m_pool, native.c_str(), OvoFileStream::DEFAULT_BUFFER_SIZE);
    OvoResult r = stream ? stream->Open(OvoFileStream::MODE_WRITE) : OVO_E_OUT_OF_MEMORY;
    if (r == OVO_OK)
        r = stream->Write(PLIX_CACHE_SIGNATURE, PLIX_CACHE_SIGNATURE_LENGTH);
    if (r == OVO_OK)
        r = OvoKeyTable::Save(m_keys, stream);
    if (r == OVO_OK)
        r = WriteBlocks(stream);
    if (r == OVO_OK)
        r = stream->Flush();
    if (r == OVO_OK)
        r = stream->Close();
    if (stream)
        stream->Release();
    if (r != OVO_OK)
        ::unlink(native.c_str());
    return r;
}
