#include "kiln/plugins/host_component_classes.h"

#include "kiln/foundation/color_values.h"
#include "kiln/foundation/memory.h"
#include "kiln/plugins/component_pool.h"
#include "kiln/plugins/host_component_handles.h"
#include "kiln/plugins/plugin_host.h"

#include <limits>
#include <new>

const OvoGuid HOST_CLSID_SERVICES = {
    0x4B1C0001u, 0x6E48, 0x4F53, {0x80, 0x6B, 0x69, 0x6C, 0x6E, 0x48, 0x53, 0x43}};
const OvoGuid HOST_CLSID_IMAGE_ACCESS = {
    0x4B1C0002u, 0x6E48, 0x4F53, {0x80, 0x6B, 0x69, 0x6C, 0x6E, 0x49, 0x41, 0x43}};
const OvoGuid IID_IOvoHandleService = {
    0x4B1C0101u, 0x6E48, 0x4F53, {0x80, 0x6B, 0x69, 0x6C, 0x6E, 0x48, 0x4E, 0x44}};
const OvoGuid IID_IOvoProgressService = {
    0x4B1C0102u, 0x6E48, 0x4F53, {0x80, 0x6B, 0x69, 0x6C, 0x6E, 0x50, 0x52, 0x47}};
const OvoGuid IID_IOvoPixelAccess = {
    0x4B1C0103u, 0x6E48, 0x4F53, {0x80, 0x6B, 0x69, 0x6C, 0x6E, 0x50, 0x49, 0x58}};
const OvoGuid IID_IOvoMaskAccess = {
    0x4B1C0104u, 0x6E48, 0x4F53, {0x80, 0x6B, 0x69, 0x6C, 0x6E, 0x4D, 0x53, 0x4B}};
const OvoGuid IID_IOvoFilterParams = {
    0x4B1C0105u, 0x6E48, 0x4F53, {0x80, 0x6B, 0x69, 0x6C, 0x6E, 0x50, 0x41, 0x52}};

namespace
{

// The host's live interface objects; the unload entry refuses while there is one.
std::int32_t g_hostInterfaceCount = 0;

// Interface objects: the operation table, the instance, the count. An object holds one
// reference to its instance for itself and one for each of its own references.
template <class Interface>
class CHostInterface : public Interface
{
public:
    explicit CHostInterface(OvoInstance* instance) : m_instance(instance) {}

    OvoResult QueryInterface(const OvoGuid& iid, void** out) override
    {
        return m_instance->QueryInterface(iid, out);
    }
    std::uint32_t AddRef() override
    {
        m_instance->AddRef();
        return ++m_count;
    }
    std::uint32_t Release() override
    {
        OvoInstance* instance = m_instance;
        const std::uint32_t count = --m_count;
        if (count == 0)
        {
            OvoPool* allocator = instance->GetAllocator();
            this->~CHostInterface();
            allocator->Free(this);
            --g_hostInterfaceCount;
            instance->Release();
        }
        instance->Release();
        return count;
    }

protected:
    virtual ~CHostInterface() = default;

    OvoInstance* m_instance;
    std::uint32_t m_count = 1;
};

// The creator every interface of the table shares.
template <class Object>
OvoResult CreateHostInterface(OvoInstance* instance, void** out)
{
    *out = nullptr;
    OvoPool* allocator = instance->GetAllocator();
    void* memory = allocator->Alloc(sizeof(Object));
    if (!memory)
    {
        // The program's general allocation asks the same handler when memory runs short.
        IMemoryReclaimer* reclaimer = g_memoryReclaimerService.Get();
        if (!reclaimer)
            return OVO_E_OUT_OF_MEMORY;
        reclaimer->ReleaseForAllocation();
        memory = allocator->Alloc(sizeof(Object));
        if (!memory)
            return OVO_E_OUT_OF_MEMORY;
    }
    Object* object = new (memory) Object(instance);
    instance->AddRef();
    instance->AddRef();
    ++g_hostInterfaceCount;
    *out = static_cast<IOvoUnknown*>(object);
    return OVO_OK;
}

// ---- HostServicesComponent ----

class CHandleService final : public CHostInterface<IOvoHandleService>
{
public:
    using CHostInterface::CHostInterface;
    OvoHandle NewHandle(std::int64_t size) override { return HostNewHandle(size); }
    OvoHandle NewHandleClear(std::int64_t size) override { return HostNewHandleClear(size); }
    void DisposeHandle(OvoHandle handle) override
    {
        HostDisposeHandle(static_cast<HGLOBAL>(handle));
    }
    std::int64_t GetHandleSize(OvoHandle handle) override
    {
        return HostGetHandleSize(static_cast<HGLOBAL>(handle));
    }
    std::int32_t SetHandleSize(OvoHandle handle, std::int64_t size) override
    {
        return HostSetHandleSize(static_cast<HGLOBAL>(handle), size);
    }
    void* LockHandle(OvoHandle handle) override
    {
        return HostLockHandle(static_cast<HGLOBAL>(handle));
    }
    std::int32_t UnlockHandle(OvoHandle handle) override
    {
        return HostUnlockHandle(static_cast<HGLOBAL>(handle));
    }
    std::int32_t GetMaxBlockSize() override { return HOST_MAX_BLOCK_SIZE; }
};

class CProgressService final : public CHostInterface<IOvoProgressService>
{
public:
    using CHostInterface::CHostInterface;
    OvoResult Progress(std::int32_t done, std::int32_t total) override
    {
        GetHostProgress().Progress(done, total);
        return OVO_OK;
    }
    std::int32_t TestAbort() override { return GetHostProgress().TestAbort(); }
    OvoResult End() override
    {
        GetHostProgress().End();
        return OVO_OK;
    }
};

// ---- ImageAccessComponent ----

HostImageFields& FieldsOf(OvoInstance* instance)
{
    return static_cast<ImageAccessInstanceData*>(instance->Data())->fields;
}

// The handle service of the instance's provider, with a reference the caller releases.
OvoResult ProviderHandles(OvoInstance* instance, IOvoHandleService** out)
{
    *out = nullptr;
    IOvoUnknown* provider = instance->GetProvider();
    if (!provider)
        return OVO_E_NO_INTERFACE;
    void* service = nullptr;
    const OvoResult result = provider->QueryInterface(IID_IOvoHandleService, &service);
    if (result != OVO_OK)
        return result;
    if (!service)
        return OVO_E_NO_INTERFACE;
    *out = static_cast<IOvoHandleService*>(static_cast<IOvoUnknown*>(service));
    return OVO_OK;
}

// A new handle of `size` bytes, locked (a block of no bytes is not locked; *bytes is then
// none).
OvoResult NewLockedBlock(IOvoHandleService* service, std::int64_t size, OvoHandle* handle,
                         std::uint8_t** bytes)
{
    *bytes = nullptr;
    *handle = service->NewHandle(size);
    if (!*handle)
        return OVO_E_OUT_OF_MEMORY;
    if (size == 0)
        return OVO_OK;
    *bytes = static_cast<std::uint8_t*>(service->LockHandle(*handle));
    if (!*bytes)
    {
        service->DisposeHandle(*handle);
        *handle = nullptr;
        return OVO_E_OUT_OF_MEMORY;
    }
    return OVO_OK;
}

// Unlocks the block; on a failure disposes of it and clears the handle.
void FinishBlock(IOvoHandleService* service, OvoResult result, OvoHandle* handle,
                 const std::uint8_t* bytes)
{
    if (bytes)
        service->UnlockHandle(*handle);
    if (result != OVO_OK)
    {
        service->DisposeHandle(*handle);
        *handle = nullptr;
    }
}

class CPixelAccess final : public CHostInterface<IOvoPixelAccess>
{
public:
    using CHostInterface::CHostInterface;

    OvoResult GetColors(std::uint8_t* foreground, std::uint8_t* background) override
    {
        if (!foreground || !background)
            return OVO_E_BAD_LENGTH;
        IPlugInHost* host = g_plugInHost.Require();
        CColor front;
        CColor back;
        if (!host || !host->GetToolColors(FieldsOf(m_instance).colorMode, &front, &back))
            return OVO_E_NO_CONTAINER;
        for (int i = 0; i < 4; ++i)
        {
            foreground[i] = static_cast<std::uint8_t>(front.GetChannel(i) & 255);
            background[i] = static_cast<std::uint8_t>(back.GetChannel(i) & 255);
        }
        return OVO_OK;
    }

    OvoResult StampAllTiles() override
    {
        StampAllHostTiles(FieldsOf(m_instance));
        return OVO_OK;
    }

    OvoResult ReadRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                       std::int32_t firstPlane, std::int32_t lastPlane, std::int32_t* rowBytes,
                       OvoHandle* handle) override
    {
        if (!rowBytes || !handle)
            return OVO_E_BAD_LENGTH;
        *handle = nullptr;
        *rowBytes = 0;
        const HostImageFields& fields = FieldsOf(m_instance);
        std::int32_t planes = 0;
        if (!fields.level)
            return OVO_E_NO_CONTAINER;
        if (!HostPlanesValid(fields, firstPlane, lastPlane, &planes))
            return OVO_E_BAD_LENGTH;
        const CIntRect clipped = ClipHostRect(fields, left, top, right, bottom);
        const std::int64_t row = static_cast<std::int64_t>(clipped.Width()) * planes;
        if (row > std::numeric_limits<std::int32_t>::max())
            return OVO_E_BAD_LENGTH;
        *rowBytes = static_cast<std::int32_t>(row);
        const std::int64_t size = HostBlockBytes(clipped.Height(), row, row);

        IOvoHandleService* service = nullptr;
        OvoResult result = ProviderHandles(m_instance, &service);
        if (result != OVO_OK)
            return result;
        std::uint8_t* bytes = nullptr;
        result = NewLockedBlock(service, size, handle, &bytes);
        if (result == OVO_OK && size > 0 &&
            !ReadHostPixelRows(fields, clipped, firstPlane, planes, bytes, row))
            result = OVO_E_OUT_OF_MEMORY;
        if (*handle)
            FinishBlock(service, result, handle, bytes);
        service->Release();
        return result;
    }

    OvoResult WriteRect(OvoHandle handle, std::int32_t left, std::int32_t top, std::int32_t right,
                        std::int32_t bottom, std::int32_t firstPlane, std::int32_t lastPlane,
                        std::int32_t rowBytes) override
    {
        const HostImageFields& fields = FieldsOf(m_instance);
        if (!fields.level)
            return OVO_E_NO_CONTAINER;
        const CIntRect clipped = ClipHostRect(fields, left, top, right, bottom);
        OvoResult result = WriteRows(fields, handle, clipped, firstPlane, lastPlane, rowBytes);
        // Also after a failure: the tiles count as done with this record.
        StampHostRect(fields, clipped);
        return result;
    }

    OvoResult GetImageInfo(HostImageInfo* info) override
    {
        if (!info)
            return OVO_E_BAD_LENGTH;
        FillHostImageInfo(FieldsOf(m_instance), info);
        return OVO_OK;
    }

    OvoResult Reserved(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        return OVO_OK;
    }

private:
    OvoResult WriteRows(const HostImageFields& fields, OvoHandle handle, const CIntRect& clipped,
                        std::int32_t firstPlane, std::int32_t lastPlane, std::int32_t rowBytes)
    {
        IOvoHandleService* service = nullptr;
        OvoResult result = ProviderHandles(m_instance, &service);
        if (result != OVO_OK)
            return result;
        std::int32_t planes = 0;
        if (!HostPlanesValid(fields, firstPlane, lastPlane, &planes))
        {
            service->Release();
            return OVO_E_BAD_LENGTH;
        }
        const std::int64_t row = static_cast<std::int64_t>(clipped.Width()) * planes;
        const std::int64_t need = HostBlockBytes(clipped.Height(), rowBytes, row);
        if (need < 0)
            result = OVO_E_BAD_LENGTH;
        else if (need > 0)
        {
            // The block must hold every row the rectangle writes.
            if (!handle || service->GetHandleSize(handle) < need)
                result = OVO_E_BAD_LENGTH;
            auto* bytes = result == OVO_OK ? static_cast<std::uint8_t*>(service->LockHandle(handle))
                                           : nullptr;
            if (result == OVO_OK && !bytes)
                result = OVO_E_OUT_OF_MEMORY;
            if (bytes)
            {
                if (!WriteHostPixelRows(fields, clipped, firstPlane, planes, bytes, rowBytes))
                    result = OVO_E_OUT_OF_MEMORY;
                service->UnlockHandle(handle);
            }
        }
        service->Release();
        return result;
    }
};

class CMaskAccess final : public CHostInterface<IOvoMaskAccess>
{
public:
    using CHostInterface::CHostInterface;

    OvoResult ReadMaskRect(std::int32_t left, std::int32_t top, std::int32_t right,
                           std::int32_t bottom, OvoHandle* handle) override
    {
        if (!handle)
            return OVO_E_BAD_LENGTH;
        *handle = nullptr;
        const HostImageFields& fields = FieldsOf(m_instance);
        if (!fields.level)
            return OVO_E_NO_CONTAINER;
        const CIntRect clipped = ClipHostRect(fields, left, top, right, bottom);
        const std::int64_t width = clipped.Width();
        const std::int64_t size = HostBlockBytes(clipped.Height(), width, width);

        IOvoHandleService* service = nullptr;
        OvoResult result = ProviderHandles(m_instance, &service);
        if (result != OVO_OK)
            return result;
        std::uint8_t* bytes = nullptr;
        result = NewLockedBlock(service, size, handle, &bytes);
        if (result == OVO_OK && size > 0)
        {
            if (fields.maskFlag)
            {
                if (!ReadHostMaskRows(fields, clipped, bytes))
                    result = OVO_E_OUT_OF_MEMORY;
            }
            else
            {
                // Without a selection mask everything is selected.
                FillMemoryChunked(bytes, 255, static_cast<long>(size));
            }
        }
        if (*handle)
            FinishBlock(service, result, handle, bytes);
        service->Release();
        return result;
    }
};

class CFilterParams final : public CHostInterface<IOvoFilterParams>
{
public:
    using CHostInterface::CHostInterface;

    OvoResult SetParams(CTiledImage* level, std::int32_t maskFlag, const CIntRect& rect,
                        std::int32_t historyPosition, std::int32_t colorMode,
                        std::int32_t planeOffset, std::int32_t resolution) override
    {
        SetHostImageFields(&FieldsOf(m_instance), level, maskFlag, rect, historyPosition, colorMode,
                           planeOffset, resolution);
        return OVO_OK;
    }
};

// ---- the class table ----

OvoResult InitHostInstance(OvoInstance*)
{
    return OVO_OK;
}

void TermHostInstance(OvoInstance*)
{
}

struct HostInterfaceRow
{
    const OvoGuid* id;
    HostInterfaceCreator creator;
};

struct HostClassRow
{
    const OvoGuid* id;
    std::uint32_t instanceSize;
    HostInterfaceRow interfaces[3];
    int interfaceCount;
};

const HostClassRow HOST_CLASSES[] = {
    {&HOST_CLSID_SERVICES,
     HOST_SERVICES_INSTANCE_SIZE,
     {{&IID_IOvoHandleService, CreateHostInterface<CHandleService>},
      {&IID_IOvoProgressService, CreateHostInterface<CProgressService>},
      {nullptr, nullptr}},
     2},
    {&HOST_CLSID_IMAGE_ACCESS,
     HOST_IMAGE_ACCESS_INSTANCE_SIZE,
     {{&IID_IOvoPixelAccess, CreateHostInterface<CPixelAccess>},
      {&IID_IOvoMaskAccess, CreateHostInterface<CMaskAccess>},
      {&IID_IOvoFilterParams, CreateHostInterface<CFilterParams>}},
     3},
};

// HostGetInterface's search: the interface's creator runs on the instance.
struct InterfaceSearch
{
    const OvoGuid* interfaceId;
    OvoInstance* instance;
    void** out;
    bool found;
    OvoResult result;
};

OvoResult CreateIfWanted(const OvoGuid&, std::int32_t, const OvoGuid& interfaceId, std::int32_t,
                         HostInterfaceCreator creator, void* user)
{
    auto* search = static_cast<InterfaceSearch*>(user);
    if (interfaceId != *search->interfaceId)
        return OVO_OK;
    search->found = true;
    search->result = creator(search->instance, search->out);
    return 1; // the walk ends here
}

OvoResult IgnoreClass(const OvoGuid&, std::int32_t, std::uint32_t, PlixInitProc, PlixTermProc,
                      void*)
{
    return OVO_OK;
}

// HostGetClassInfo's two walks: counting the records, then writing them.
struct ClassInfoWriter
{
    OvoClassInfo* records; // none while counting
    int count;
};

void PutRecord(ClassInfoWriter* writer, const OvoGuid& classId, const OvoGuid& interfaceId)
{
    if (writer->records)
        writer->records[writer->count] = {classId, HOST_CLASS_VERSION, interfaceId,
                                          HOST_CLASS_VERSION};
    ++writer->count;
}

OvoResult ClassRecord(const OvoGuid& classId, std::int32_t, std::uint32_t, PlixInitProc,
                      PlixTermProc, void* user)
{
    PutRecord(static_cast<ClassInfoWriter*>(user), classId, IID_IClassFactory);
    return OVO_OK;
}

OvoResult InterfaceRecord(const OvoGuid& classId, std::int32_t, const OvoGuid& interfaceId,
                          std::int32_t, HostInterfaceCreator, void* user)
{
    PutRecord(static_cast<ClassInfoWriter*>(user), classId, interfaceId);
    return OVO_OK;
}

} // namespace

OvoResult EnumerateHostClasses(const OvoGuid* classId, HostClassCallback classCallback,
                               HostInterfaceCallback interfaceCallback, void* user)
{
    for (const HostClassRow& row : HOST_CLASSES)
    {
        if (classId && *classId != *row.id)
            continue;
        if (classCallback)
        {
            const OvoResult result = classCallback(*row.id, HOST_CLASS_VERSION, row.instanceSize,
                                                   InitHostInstance, TermHostInstance, user);
            if (result != OVO_OK)
                return result;
        }
        if (!interfaceCallback)
            continue;
        for (int i = 0; i < row.interfaceCount; ++i)
        {
            const OvoResult result =
                interfaceCallback(*row.id, HOST_CLASS_VERSION, *row.interfaces[i].id,
                                  HOST_CLASS_VERSION, row.interfaces[i].creator, user);
            if (result != OVO_OK)
                return result;
        }
    }
    return OVO_OK;
}

OvoResult HostGetClassObject(const OvoGuid&, const OvoGuid&, void** out)
{
    if (out)
        *out = nullptr;
    return OVO_E_NO_CLASS;
}

OvoResult HostGetInterface(OvoInstance* instance, const OvoGuid& classId,
                           const OvoGuid& interfaceId, void** out)
{
    if (!out)
        return OVO_E_NO_INTERFACE;
    *out = nullptr;
    // An instance of another class is too small for, or holds other data than, what the
    // class's interfaces read.
    if (!instance || (instance->GetClassId() && *instance->GetClassId() != classId))
        return OVO_E_NO_INTERFACE;
    InterfaceSearch search{&interfaceId, instance, out, false, OVO_OK};
    EnumerateHostClasses(&classId, IgnoreClass, CreateIfWanted, &search);
    return search.found ? search.result : OVO_E_NO_INTERFACE;
}

OvoResult HostGetClassForm(const OvoGuid& classId, std::uint32_t* instanceSize, PlixInitProc* init,
                           PlixTermProc* term)
{
    for (const HostClassRow& row : HOST_CLASSES)
    {
        if (classId != *row.id)
            continue;
        *instanceSize = row.instanceSize;
        *init = InitHostInstance;
        *term = TermHostInstance;
        return OVO_OK;
    }
    return OVO_E_NO_CLASS;
}

OvoResult HostCanUnloadNow()
{
    return g_hostInterfaceCount > 0 ? OVO_E_CANNOT_UNLOAD : OVO_OK;
}

OvoResult HostGetClassInfo(OvoPool* allocator, OvoClassInfo** out)
{
    *out = nullptr;
    ClassInfoWriter writer{nullptr, 0};
    EnumerateHostClasses(nullptr, ClassRecord, InterfaceRecord, &writer);
    const std::uint32_t bytes =
        static_cast<std::uint32_t>((writer.count + 1) * sizeof(OvoClassInfo));
    auto* records = allocator ? static_cast<OvoClassInfo*>(allocator->Alloc(bytes)) : nullptr;
    if (!records)
        return OVO_E_OUT_OF_MEMORY;
    writer = {records, 0};
    EnumerateHostClasses(nullptr, ClassRecord, InterfaceRecord, &writer);
    records[writer.count] = {OVO_ID_ZERO, 0, OVO_ID_ZERO, 0};
    *out = records;
    return OVO_OK;
}

std::int32_t GetHostInterfaceCount()
{
    return g_hostInterfaceCount;
}
