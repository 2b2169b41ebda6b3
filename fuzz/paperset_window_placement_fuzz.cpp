// Parses a fuzzed "Window Size"/"Rect" profile value and checks that what it gives is written
// and read back unchanged; makes the status bar's item name of the input as a paper style's
// short name for each kind of page.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "paperset/editor/frame_helpers.h"

#include "paperset/model/business_card_project.h"
#include "paperset/model/paper_project.h"

namespace
{
constexpr size_t LARGEST_INPUT = 1 << 12;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > LARGEST_INPUT)
        return 0;
    // Profile values are text up to their first NUL.
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str();

    CRect rect(0, 0, 0, 0);
    if (ParseWindowRect(text.c_str(), rect))
    {
        CRect back(1, 1, 1, 1);
        if (!ParseWindowRect(FormatWindowRect(rect), back) || back != rect)
            std::abort();
    }
    else if (!text.empty())
    {
        std::abort();
    }

    CString name(text.c_str());
    const CRuntimeClass* pageClasses[] = {nullptr, RUNTIME_CLASS(CEnvelopeProject), RUNTIME_CLASS(CBusinessCardProject)};
    for (const CRuntimeClass* pageClass : pageClasses)
    {
        CString item = GetPaperItemName(name, pageClass);
        // Never longer than the name with one separator turned into a space.
        if (item.GetLength() > name.GetLength())
            std::abort();
    }
    return 0;
}
