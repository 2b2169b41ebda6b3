// Pixel-filter components as Effects entries, and the plug-in lists' release at shut-down.
#pragma once

#include "kiln/plugins/component_objects.h"

class OvoDict;

// Registration keys of the pixel-filter id.
constexpr char PIXEL_FILTER_KEY_CATEGORY[] = "IOvoPixelFilter_Category";
constexpr char PIXEL_FILTER_KEY_NAME[] = "IOvoPixelFilter_Name";
constexpr char PIXEL_FILTER_KEY_NATIVE[] = "IOvoPixelFilter_IsOvoNative";
// The longest category and name texts, with their zero.
constexpr int PIXEL_FILTER_TEXT_SIZE = 256;

// The visit of OvoRegistry::EnumerateRegistrations that adds a pixel filter to the filter
// registry (g_filterRegistry, when installed): a registration of the pixel-filter id with a
// category and name text and the native flag becomes a component entry, shown as "Adding %s"
// on the start-up window. Anything else is passed over without a message. Always 0, so that
// the enumeration goes on. The entry keeps the registration's address without a reference.
OvoResult AddPixelFilterRegistration(OvoDict* registration, const OvoGuid* classId,
                                     const OvoGuid* interfaceId, void* user);

// The application's release of its global systems calls this once at shut-down: the Effects
// command map is freed.
void ReleasePlugInLists();
