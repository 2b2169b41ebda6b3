// The component run-time's readers of outside bytes: the key table, a dictionary (after the key
// table it names its keys from) and the registry's cache file, each over the input as a file.
// What is accepted must write out and read back to the same shape; nothing may crash or leak.
#include "fuzz/support/fuzz_scratch.h"

#include "kiln/plugins/component_dictionary.h"
#include "kiln/plugins/component_keys.h"
#include "kiln/plugins/component_pool.h"
#include "kiln/plugins/component_stream.h"
#include "kiln/plugins/plix_module.h"
#include "kiln/plugins/plix_registry.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

OvoFileStream* Open(OvoPool* pool, const std::string& path, int mode)
{
    OvoFileStream* stream = OvoFileStream::Create(pool, path.c_str());
    if (!stream)
        std::abort();
    if (stream->Open(mode) != OVO_OK)
        std::abort(); // the scratch file is ours
    return stream;
}

int Entries(OvoDict* dict)
{
    if (!dict)
        return -1;
    int n = dict->Count();
    for (std::int32_t i = 0; i < dict->Count(); ++i)
        if (dict->EntryAt(i).type == OVO_TYPE_DICT)
            n += 1 + Entries(static_cast<OvoDict*>(dict->EntryAt(i).value.object));
    return n;
}

[[maybe_unused]] void KeyTable(const std::uint8_t* data, std::size_t size)
{
    const std::string input = fuzz::WriteScratchFile("keys", data, size);
    OvoPool* pool = OvoPool::Create();
    OvoKeyTable* keys = nullptr;
    if (!pool || OvoKeyTable::Create(&keys) != OVO_OK)
        std::abort();
    OvoFileStream* in = Open(pool, input, OvoFileStream::MODE_READ);
    const OvoResult r = OvoKeyTable::Load(keys, in);
    in->Release();
    if (r == OVO_OK)
    {
        const std::string again = fuzz::ScratchFolder() + "/keys-again";
        OvoFileStream* out = Open(pool, again, OvoFileStream::MODE_WRITE);
        if (OvoKeyTable::Save(keys, out) != OVO_OK || out->Close() != OVO_OK)
            std::abort(); // what was read can always be written
        out->Release();
        OvoKeyTable* back = nullptr;
        if (OvoKeyTable::Create(&back) != OVO_OK)
            std::abort();
        OvoFileStream* reread = Open(pool, again, OvoFileStream::MODE_READ);
        if (OvoKeyTable::Load(back, reread) != OVO_OK || back->GetCount() != keys->GetCount())
            std::abort(); // what we wrote reads back differently
        reread->Release();
        back->Destroy();
    }
    keys->Destroy();
    pool->Release();
}

[[maybe_unused]] void Dictionary(const std::uint8_t* data, std::size_t size)
{
    const std::string input = fuzz::WriteScratchFile("dict", data, size);
    OvoPool* pool = OvoPool::Create();
    OvoKeyTable* keys = nullptr;
    if (!pool || OvoKeyTable::Create(&keys) != OVO_OK)
        std::abort();
    OvoFileStream* in = Open(pool, input, OvoFileStream::MODE_READ);
    OvoDict* dict = nullptr;
    OvoResult r = OvoKeyTable::Load(keys, in);
    if (r == OVO_OK)
        r = OvoDict::Load(in, pool, keys, &dict);
    in->Release();
    if (r == OVO_OK)
    {
        const std::string again = fuzz::ScratchFolder() + "/dict-again";
        OvoFileStream* out = Open(pool, again, OvoFileStream::MODE_WRITE);
        if (OvoKeyTable::Save(keys, out) != OVO_OK || OvoDict::Save(dict, out) != OVO_OK ||
            out->Close() != OVO_OK)
            std::abort();
        out->Release();
        OvoKeyTable* backKeys = nullptr;
        if (OvoKeyTable::Create(&backKeys) != OVO_OK)
            std::abort();
        OvoFileStream* reread = Open(pool, again, OvoFileStream::MODE_READ);
        OvoDict* back = nullptr;
        if (OvoKeyTable::Load(backKeys, reread) != OVO_OK ||
            OvoDict::Load(reread, pool, backKeys, &back) != OVO_OK)
            std::abort();
        reread->Release();
        if (Entries(back) != Entries(dict))
            std::abort();
        if (back)
            back->Release();
        backKeys->Destroy();
    }
    if (dict)
        dict->Release();
    keys->Destroy();
    pool->Release();
}

int FileCount(OvoRegistry* registry)
{
    int n = 0;
    registry->EnumerateFiles(
        [](OvoDict*, const char*, std::uint32_t, std::uint32_t, std::int32_t, void* user)
        {
            ++*static_cast<int*>(user);
            return OVO_OK;
        },
        &n);
    return n;
}

[[maybe_unused]] void Cache(const std::uint8_t* data, std::size_t size)
{
    const std::string input = fuzz::WriteScratchFile("cache", data, size);
    OvoSession* session = nullptr;
    if (OvoSession::Create(nullptr, nullptr, &session) != OVO_OK)
        std::abort();
    OvoRegistry* registry = session->registry;
    const OvoResult r = registry->ReadCache(input.c_str(), session->keys);
    if (r != OVO_OK && FileCount(registry) != 0)
        std::abort(); // a refused cache leaves an empty registry
    if (r == OVO_OK)
    {
        // A run that finds every file again keeps them through its load pass.
        struct Found
        {
            std::string path;
            std::uint32_t low, high;
            std::int32_t osType;
        };
        std::vector<Found> found;
        registry->EnumerateFiles(
            [](OvoDict*, const char* path, std::uint32_t low, std::uint32_t high,
               std::int32_t osType, void* user)
            {
                if (path)
                    static_cast<std::vector<Found>*>(user)->push_back({path, low, high, osType});
                return OVO_OK;
            },
            &found);
        if (registry->BuildPathLookup() != OVO_OK)
            std::abort();
        for (const Found& f : found)
            registry->AddFile(f.path.c_str(), f.low, f.high, f.osType, nullptr);
        registry->LoadPass(session);
        registry->ApplyLoadControl();
        const int files = FileCount(registry);
        const std::string again = fuzz::ScratchFolder() + "/cache-again";
        if (registry->WriteCache(again.c_str(), session->keys) != OVO_OK)
            std::abort();
        if (registry->ReadCache(again.c_str(), session->keys) != OVO_OK)
            std::abort(); // what we wrote was refused
        if (FileCount(registry) > files)
            std::abort();
    }
    session->Destroy();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
#if defined(COMPONENT_FUZZ_KEY_TABLE)
    KeyTable(data, size);
#elif defined(COMPONENT_FUZZ_DICTIONARY)
    Dictionary(data, size);
#else
    Cache(data, size);
#endif
    return 0;
}
