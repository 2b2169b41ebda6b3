// The component run-time's common ground: result codes, 128-bit ids and the reference-counted
// object every run-time object, module object and component instance is. Plix modules are native
// shared objects compiled against these headers, so an object's operation table is its C++
// virtual table and the operations keep their order here.
#pragma once

#include <cstdint>
#include <cstring>

typedef std::int32_t OvoResult;

constexpr OvoResult OvoCode(std::uint32_t code)
{
    return static_cast<OvoResult>(code);
}

constexpr OvoResult OVO_OK = 0;
// Answers to a yes/no operation that mean no.
constexpr OvoResult OVO_NO = -1;
constexpr OvoResult OVO_E_NO_CONTAINER = OvoCode(0x80040001u);  // no list, dictionary, module
constexpr OvoResult OVO_E_OUT_OF_MEMORY = OvoCode(0x80040002u); // also: key not internable
constexpr OvoResult OVO_E_CANNOT_UNLOAD = OvoCode(0x80040003u);
constexpr OvoResult OVO_E_NO_INTERFACE = OvoCode(0x80040004u);
constexpr OvoResult OVO_E_NO_CLASS = OvoCode(0x80040005u);
constexpr OvoResult OVO_E_NOT_REGISTERED = OvoCode(0x80040006u); // also: no library
constexpr OvoResult OVO_E_NO_ENTRY_POINT = OvoCode(0x80040008u);
constexpr OvoResult OVO_E_LOAD_FAILED = OvoCode(0x80040009u);
constexpr OvoResult OVO_E_NOT_LOADED = OvoCode(0x8004000Au); // also: entry point missing
constexpr OvoResult OVO_E_NO_TABLE = OvoCode(0x80040014u);   // also: unknown key index
constexpr OvoResult OVO_E_RELEASED = OvoCode(0x80040017u);
constexpr OvoResult OVO_E_NOT_FOUND = OvoCode(0x8004002Au); // also: index out of range
constexpr OvoResult OVO_E_WRONG_TYPE = OvoCode(0x8004002Bu);
constexpr OvoResult OVO_E_BAD_LENGTH = OvoCode(0x8004002Du); // also: buffer too small
constexpr OvoResult OVO_E_NOT_OPEN = OvoCode(0x80040050u);
constexpr OvoResult OVO_E_ALREADY_OPEN = OvoCode(0x80040051u);
constexpr OvoResult OVO_E_READ_WRITE = OvoCode(0x80040053u); // also: bad signature, bad data
constexpr OvoResult OVO_E_END_OF_FILE = OvoCode(0x80040054u);
constexpr OvoResult OVO_E_ACCESS = OvoCode(0x80040055u); // wrong direction, denied
constexpr OvoResult OVO_E_SEEK_RANGE = OvoCode(0x80040056u);

// A 128-bit id in the usual GUID shape; ids are equal when their four 32-bit words are.
struct OvoGuid
{
    std::uint32_t data1;
    std::uint16_t data2;
    std::uint16_t data3;
    std::uint8_t data4[8];

    std::uint32_t Word(int i) const
    {
        std::uint32_t w;
        std::memcpy(&w, reinterpret_cast<const unsigned char*>(this) + 4 * i, 4);
        return w;
    }
};
static_assert(sizeof(OvoGuid) == 16, "ids are 16 bytes");

inline bool operator==(const OvoGuid& a, const OvoGuid& b)
{
    return a.Word(0) == b.Word(0) && a.Word(1) == b.Word(1) && a.Word(2) == b.Word(2) &&
           a.Word(3) == b.Word(3);
}
inline bool operator!=(const OvoGuid& a, const OvoGuid& b)
{
    return !(a == b);
}

// The fixed ids the run-time, the host's classes and every module share.
extern const OvoGuid IID_IUnknown;
extern const OvoGuid IID_IClassFactory;
extern const OvoGuid OVO_ID_ZERO;              // ends a class information array
extern const OvoGuid OVO_ID_ANY_CLASS;         // class-table entries for every class
extern const OvoGuid OVO_ID_FACTORY2;          // class object that creates given a provider
extern const OvoGuid OVO_ID_MEMORY;            // an OvoPool as modules see it
extern const OvoGuid OVO_ID_FACTORY;           // OvoFactory
extern const OvoGuid OVO_ID_DICTIONARY;        // OvoDict
extern const OvoGuid OVO_ID_REGISTRY;          // OvoRegistry
extern const OvoGuid OVO_ID_REGISTER;          // a module's registering object
extern const OvoGuid OVO_ID_REGISTRATION_INIT; // takes a new instance's registration
extern const OvoGuid OVO_ID_LOAD_CONTROL;      // registrations with "PlixLoadControlOptions"
extern const OvoGuid OVO_ID_PIXEL_FILTER;      // pixel-filter registrations

// The first three operations of every object. AddRef and Release return the new count; the
// object that Release brings to 0 is gone when the call returns.
class IOvoUnknown
{
public:
    virtual OvoResult QueryInterface(const OvoGuid& iid, void** out) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    ~IOvoUnknown() = default;
};

// Releases and clears a held object pointer (none allowed).
template <class T>
inline void OvoReleaseAndClear(T*& object)
{
    if (object)
    {
        T* held = object;
        object = nullptr;
        held->Release();
    }
}
