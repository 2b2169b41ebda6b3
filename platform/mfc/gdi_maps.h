// The handle maps behind FromHandle: permanent wrappers (the program's own objects) and shared
// temporary wrappers for handles that have none.
#pragma once

#include <mfc.h>

#include <map>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>

namespace mfc_detail
{

struct HandleMaps
{
    std::unordered_map<HGDIOBJ, CGdiObject*> permanentObjects;
    std::map<std::pair<std::type_index, HGDIOBJ>, std::unique_ptr<CGdiObject>> temporaryObjects;
    std::unordered_map<HDC, CDC*> permanentDcs;
    std::unordered_map<HDC, std::unique_ptr<CDC>> temporaryDcs;
};

HandleMaps& Maps();

// The permanent wrapper of the handle when it is a T, else a temporary T; null for null.
template <typename T>
T* WrapperFor(HGDIOBJ handle);

} // namespace mfc_detail
