// The host's own component classes, through which pixel-filter components reach kiln: the
// services class (memory handles, progress) and the image-access class (the pixels and mask of
// the level being filtered, the Tools palette's colours, the filter parameters), offered
// through five host entries of the same shapes as a Plix module's entry points.
//
// Checklist of what host_component_classes.cpp implements:
//  - the class enumeration in the order components see it, with each interface's creator;
//  - HostGetClassObject, HostGetInterface, HostGetClassForm, HostCanUnloadNow,
//    HostGetClassInfo;
//  - the interface objects: one object per interface made, holding its instance.
// Nothing in the program starts a component session, so nothing in it calls these; a session
// that does must give an image-access instance a provider that answers IOvoHandleService.
#pragma once

#include "kiln/plugins/component_objects.h"
#include "kiln/plugins/host_component_pixels.h"
#include "kiln/plugins/plix_module.h"

#include <cstdint>

class CTiledImage;
class OvoPool;

// Host class ids and their interfaces' ids.
extern const OvoGuid HOST_CLSID_SERVICES;     // HostServicesComponent
extern const OvoGuid HOST_CLSID_IMAGE_ACCESS; // ImageAccessComponent
extern const OvoGuid IID_IOvoHandleService;
extern const OvoGuid IID_IOvoProgressService;
extern const OvoGuid IID_IOvoPixelAccess;
extern const OvoGuid IID_IOvoMaskAccess;
extern const OvoGuid IID_IOvoFilterParams;

// Every host class and interface is version 1.
constexpr std::int32_t HOST_CLASS_VERSION = 1;

// A block a component gets from the handle service: a movable global memory handle.
typedef void* OvoHandle;

// The interfaces, each operation in the order of its table.
class IOvoHandleService : public IOvoUnknown
{
public:
    virtual OvoHandle NewHandle(std::int64_t size) = 0;
    virtual OvoHandle NewHandleClear(std::int64_t size) = 0;
    virtual void DisposeHandle(OvoHandle handle) = 0;
    virtual std::int64_t GetHandleSize(OvoHandle handle) = 0;
    // 1 when the block could be resized (new bytes zeroed), else 0.
    virtual std::int32_t SetHandleSize(OvoHandle handle, std::int64_t size) = 0;
    virtual void* LockHandle(OvoHandle handle) = 0;
    virtual std::int32_t UnlockHandle(OvoHandle handle) = 0;
    virtual std::int32_t GetMaxBlockSize() = 0;

protected:
    ~IOvoHandleService() = default;
};

class IOvoProgressService : public IOvoUnknown
{
public:
    virtual OvoResult Progress(std::int32_t done, std::int32_t total) = 0;
    // 1 when the user stopped an interruptible run.
    virtual std::int32_t TestAbort() = 0;
    virtual OvoResult End() = 0;

protected:
    ~IOvoProgressService() = default;
};

class IOvoPixelAccess : public IOvoUnknown
{
public:
    // Four bytes each: the low byte of every channel of the colour in the image's mode.
    virtual OvoResult GetColors(std::uint8_t* foreground, std::uint8_t* background) = 0;
    virtual OvoResult StampAllTiles() = 0;
    // The rectangle is clipped to the filter rectangle (host_component_pixels.h); the handle
    // holds the clipped part and belongs to the caller.
    virtual OvoResult ReadRect(std::int32_t left, std::int32_t top, std::int32_t right,
                               std::int32_t bottom, std::int32_t firstPlane, std::int32_t lastPlane,
                               std::int32_t* rowBytes, OvoHandle* handle) = 0;
    // The handle holds the clipped part, rows rowBytes apart; it stays the caller's.
    virtual OvoResult WriteRect(OvoHandle handle, std::int32_t left, std::int32_t top,
                                std::int32_t right, std::int32_t bottom, std::int32_t firstPlane,
                                std::int32_t lastPlane, std::int32_t rowBytes) = 0;
    virtual OvoResult GetImageInfo(HostImageInfo* info) = 0;
    virtual OvoResult Reserved(std::intptr_t a, std::intptr_t b, std::intptr_t c,
                               std::intptr_t d) = 0;

protected:
    ~IOvoPixelAccess() = default;
};

class IOvoMaskAccess : public IOvoUnknown
{
public:
    // One byte per pixel of the clipped rectangle; 255 everywhere without a selection mask.
    virtual OvoResult ReadMaskRect(std::int32_t left, std::int32_t top, std::int32_t right,
                                   std::int32_t bottom, OvoHandle* handle) = 0;

protected:
    ~IOvoMaskAccess() = default;
};

class IOvoFilterParams : public IOvoUnknown
{
public:
    // The level is not owned; it must outlive the instance's use.
    virtual OvoResult SetParams(CTiledImage* level, std::int32_t maskFlag, const CIntRect& rect,
                                std::int32_t historyPosition, std::int32_t colorMode,
                                std::int32_t planeOffset, std::int32_t resolution) = 0;

protected:
    ~IOvoFilterParams() = default;
};

// Makes an interface object on an instance.
typedef OvoResult (*HostInterfaceCreator)(OvoInstance* instance, void** out);
typedef OvoResult (*HostClassCallback)(const OvoGuid& classId, std::int32_t version,
                                       std::uint32_t instanceSize, PlixInitProc init,
                                       PlixTermProc term, void* user);
typedef OvoResult (*HostInterfaceCallback)(const OvoGuid& classId, std::int32_t version,
                                           const OvoGuid& interfaceId,
                                           std::int32_t interfaceVersion,
                                           HostInterfaceCreator creator, void* user);

// For each host class (all when classId is none, else the one of that id): the class
// callback, then the interface callback for each of its interfaces. A callback's result other
// than 0 ends the walk and is its result.
OvoResult EnumerateHostClasses(const OvoGuid* classId, HostClassCallback classCallback,
                               HostInterfaceCallback interfaceCallback, void* user);

// The host entries, of the shapes of a Plix module's (plix_module.h).
// Always 0x80040005: the host's classes are made from their forms.
OvoResult HostGetClassObject(const OvoGuid& classId, const OvoGuid& interfaceId, void** out);
// A new interface object of the host class on the instance; 0x80040004 when the class does not
// offer the interface.
OvoResult HostGetInterface(OvoInstance* instance, const OvoGuid& classId,
                           const OvoGuid& interfaceId, void** out);
// The instance size (header included) and routines of a host class; else 0x80040005.
OvoResult HostGetClassForm(const OvoGuid& classId, std::uint32_t* instanceSize, PlixInitProc* init,
                           PlixTermProc* term);
// 0x80040003 while an interface object of the host exists, else 0.
OvoResult HostCanUnloadNow();
// The records of both classes and the zero record, from the allocator (the caller gives them
// back there); 0x80040002 when it gives no memory.
OvoResult HostGetClassInfo(OvoPool* allocator, OvoClassInfo** out);

// What an image-access instance holds: the header, then the fields SetParams stores.
struct ImageAccessInstanceData
{
    HostImageFields fields;
};
constexpr std::uint32_t HOST_SERVICES_INSTANCE_SIZE = sizeof(OvoInstance);
constexpr std::uint32_t HOST_IMAGE_ACCESS_INSTANCE_SIZE =
    sizeof(OvoInstance) + sizeof(ImageAccessInstanceData);

// The live interface objects of the host.
std::int32_t GetHostInterfaceCount();
