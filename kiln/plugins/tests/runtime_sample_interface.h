// What the run-time's sample test module offers, shared by the module and the tests that load it.
#pragma once

#include "kiln/plugins/component_objects.h"

// A class made from its form, with one interface of its own.
constexpr OvoGuid SAMPLE_CLASS_ID = {0x5A4D0001u, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr OvoGuid SAMPLE_INTERFACE_ID = {0x5A4D0002u, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
// A class made by a class object, that registers the module.
constexpr OvoGuid SAMPLE_REGISTER_CLASS_ID = {0x5A4D0003u, 0x1111, 0x2222,
                                              {1, 2, 3, 4, 5, 6, 7, 8}};

class ISampleValue : public IOvoUnknown
{
public:
    virtual std::int32_t Value() = 0;
    // The instance's own counter, kept in the data after its header.
    virtual std::int32_t Counter() = 0;

protected:
    ~ISampleValue() = default;
};

// What the module's registering object adds for each Plix dictionary.
constexpr std::int32_t SAMPLE_VALUE = 42;
