// A Plix module for the run-time's tests: a class made from its form (with one interface), a
// class made by a class object that registers the module. Built with SAMPLE_WITHOUT_CLASS_INFO
// it lacks its last entry point.
#include "kiln/plugins/component_pool.h"
#include "kiln/plugins/plix_module.h"
#include "kiln/plugins/plix_registry.h"
#include "kiln/plugins/tests/runtime_sample_interface.h"

#include <new>

#define SAMPLE_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{

int g_live = 0;

struct SampleData
{
    std::int32_t counter;
};

class SampleValue final : public ISampleValue
{
public:
    explicit SampleValue(OvoInstance* instance) : m_instance(instance)
    {
        m_instance->AddRef();
        ++g_live;
    }
    OvoResult QueryInterface(const OvoGuid& iid, void** out) override
    {
        return m_instance->QueryInterface(iid, out);
    }
    std::uint32_t AddRef() override { return ++m_count; }
    std::uint32_t Release() override
    {
        const std::uint32_t count = --m_count;
        if (count == 0)
        {
            OvoInstance* instance = m_instance;
            OvoPool* allocator = instance->GetAllocator();
            this->~SampleValue();
            allocator->Free(this);
            --g_live;
            instance->Release();
        }
        return count;
    }
    std::int32_t Value() override { return SAMPLE_VALUE; }
    std::int32_t Counter() override
    {
        return static_cast<SampleData*>(m_instance->Data())->counter;
    }

private:
    OvoInstance* m_instance;
    std::uint32_t m_count = 1;
};

class Registerer final : public IOvoRegister
{
public:
    Registerer() { ++g_live; }
    OvoResult QueryInterface(const OvoGuid& iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == OVO_ID_REGISTER)
        {
            AddRef();
            *out = this;
            return OVO_OK;
        }
        *out = nullptr;
        return OVO_E_NO_INTERFACE;
    }
    std::uint32_t AddRef() override { return ++m_count; }
    std::uint32_t Release() override
    {
        const std::uint32_t count = --m_count;
        if (count == 0)
        {
            --g_live;
            delete this;
        }
        return count;
    }
    OvoResult Register(OvoRegistry* registry, OvoDict* plix) override
    {
        return registry->AddRegistration(plix, SAMPLE_CLASS_ID, SAMPLE_INTERFACE_ID, nullptr);
    }

private:
    std::uint32_t m_count = 1;
};

class RegistererFactory final : public IOvoClassFactory
{
public:
    OvoResult QueryInterface(const OvoGuid& iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IClassFactory)
        {
            AddRef();
            *out = this;
            return OVO_OK;
        }
        *out = nullptr;
        return OVO_E_NO_INTERFACE;
    }
    std::uint32_t AddRef() override { return ++m_count; }
    std::uint32_t Release() override
    {
        const std::uint32_t count = --m_count;
        if (count == 0)
            delete this;
        return count;
    }
    OvoResult CreateInstance(IOvoUnknown*, const OvoGuid& iid, void** out) override
    {
        auto* registerer = new (std::nothrow) Registerer();
        if (!registerer)
            return OVO_E_OUT_OF_MEMORY;
        const OvoResult r = registerer->QueryInterface(iid, out);
        registerer->Release();
        return r;
    }
    OvoResult LockServer(std::int32_t) override { return OVO_OK; }

private:
    std::uint32_t m_count = 1;
};

OvoResult InitSample(OvoInstance* instance)
{
    static_cast<SampleData*>(instance->Data())->counter = 7;
    return OVO_OK;
}

void TermSample(OvoInstance* instance) { static_cast<SampleData*>(instance->Data())->counter = 0; }

} // namespace

SAMPLE_EXPORT OvoResult DllGetClassObject(const OvoGuid& classId, const OvoGuid& iid, void** out)
{
    *out = nullptr;
    if (classId != SAMPLE_REGISTER_CLASS_ID)
        return OVO_E_NO_CLASS;
    auto* factory = new (std::nothrow) RegistererFactory();
    if (!factory)
        return OVO_E_OUT_OF_MEMORY;
    const OvoResult r = factory->QueryInterface(iid, out);
    factory->Release();
    return r;
}

SAMPLE_EXPORT OvoResult DllGetInterface(OvoInstance* instance, const OvoGuid& classId,
                                        const OvoGuid& iid, void** out)
{
    *out = nullptr;
    if (classId != SAMPLE_CLASS_ID || iid != SAMPLE_INTERFACE_ID)
        return OVO_E_NO_INTERFACE;
    void* memory = instance->GetAllocator()->Alloc(sizeof(SampleValue));
    if (!memory)
        return OVO_E_OUT_OF_MEMORY;
    *out = static_cast<ISampleValue*>(new (memory) SampleValue(instance));
    return OVO_OK;
}

SAMPLE_EXPORT OvoResult DllGetClassForm(const OvoGuid& classId, std::uint32_t* size,
                                        PlixInitProc* init, PlixTermProc* term)
{
    if (classId != SAMPLE_CLASS_ID)
        return OVO_E_NO_CLASS;
    *size = sizeof(OvoInstance) + sizeof(SampleData);
    *init = InitSample;
    *term = TermSample;
    return OVO_OK;
}

SAMPLE_EXPORT OvoResult DllCanUnloadNow() { return g_live == 0 ? OVO_OK : OVO_E_CANNOT_UNLOAD; }

#ifndef SAMPLE_WITHOUT_CLASS_INFO
SAMPLE_EXPORT OvoResult DllGetClassInfo(OvoPool* allocator, OvoClassInfo** out)
{
    const OvoClassInfo records[] = {
        {SAMPLE_CLASS_ID, 1, IID_IClassFactory, 1},
        {SAMPLE_CLASS_ID, 1, SAMPLE_INTERFACE_ID, 1},
        {SAMPLE_REGISTER_CLASS_ID, 1, IID_IClassFactory, 1},
        {SAMPLE_REGISTER_CLASS_ID, 1, OVO_ID_REGISTER, 1},
        {OVO_ID_ZERO, 0, OVO_ID_ZERO, 0},
    };
    auto* info = static_cast<OvoClassInfo*>(allocator->Alloc(sizeof(records)));
    if (!info)
        return OVO_E_OUT_OF_MEMORY;
    for (unsigned i = 0; i < sizeof(records) / sizeof(records[0]); ++i)
        info[i] = records[i];
    *out = info;
    return OVO_OK;
}
#endif
