#include "kiln/plugins/component_objects.h"

// The two standard ids keep their usual values; the run-time's own share one prefix.
const OvoGuid IID_IUnknown = {0x00000000u, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const OvoGuid IID_IClassFactory = {0x00000001u, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const OvoGuid OVO_ID_ZERO = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

#define OVO_RUNTIME_ID(n) {0x4F564F00u + (n), 0x6B69, 0x6C6E, {0x80, 0x17, 0, 0, 0, 0, 0, (n)}}
const OvoGuid OVO_ID_ANY_CLASS = OVO_RUNTIME_ID(1);
const OvoGuid OVO_ID_FACTORY2 = OVO_RUNTIME_ID(2);
const OvoGuid OVO_ID_MEMORY = OVO_RUNTIME_ID(3);
const OvoGuid OVO_ID_FACTORY = OVO_RUNTIME_ID(4);
const OvoGuid OVO_ID_DICTIONARY = OVO_RUNTIME_ID(5);
const OvoGuid OVO_ID_REGISTRY = OVO_RUNTIME_ID(6);
const OvoGuid OVO_ID_REGISTER = OVO_RUNTIME_ID(7);
const OvoGuid OVO_ID_REGISTRATION_INIT = OVO_RUNTIME_ID(8);
const OvoGuid OVO_ID_LOAD_CONTROL = OVO_RUNTIME_ID(9);
const OvoGuid OVO_ID_PIXEL_FILTER = OVO_RUNTIME_ID(10);
#undef OVO_RUNTIME_ID
