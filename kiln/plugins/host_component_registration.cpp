#include "kiln/plugins/host_component_registration.h"

#include "kiln/operations/filter_registry.h"
#include "kiln/plugins/component_dictionary.h"
#include "kiln/resources/string_ids.h"
#include "kiln/ui/ui_services.h"

#include <cstdint>

OvoResult AddPixelFilterRegistration(OvoDict* registration, const OvoGuid*,
                                     const OvoGuid* interfaceId, void*)
{
    if (!registration || !interfaceId || *interfaceId != OVO_ID_PIXEL_FILTER)
        return OVO_OK;
    char category[PIXEL_FILTER_TEXT_SIZE] = "";
    char name[PIXEL_FILTER_TEXT_SIZE] = "";
    std::uint8_t native = 0;
    if (registration->Get(OVO_TYPE_TEXT, category, sizeof(category), PIXEL_FILTER_KEY_CATEGORY) !=
            OVO_OK ||
        registration->Get(OVO_TYPE_TEXT, name, sizeof(name), PIXEL_FILTER_KEY_NAME) != OVO_OK ||
        registration->Get(OVO_TYPE_FLAG, &native, sizeof(native), PIXEL_FILTER_KEY_NATIVE) !=
            OVO_OK)
        return OVO_OK;
    category[sizeof(category) - 1] = '\0';
    name[sizeof(name) - 1] = '\0';
    ShowSplashStatus(IDS_ADDING_PLUG_IN, name);
    if (CFilterCategoryList* registry = g_filterRegistry.Get())
        registry->AddComponentFilter(category, name, registration);
    return OVO_OK;
}
