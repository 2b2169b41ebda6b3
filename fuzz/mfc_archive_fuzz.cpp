// Reads fuzzed archives: the first byte picks what is read (a tree of items, a sheet of slots
// and numbers, or loose strings, counts and lines), the rest is the stream. Archive and file
// exceptions are the expected outcome of damaged input; anything else is a finding.

#include <cstddef>
#include <cstdint>

#include "platform/mfc/tests/test_classes.h"

namespace
{
// Larger inputs add nothing but time.
constexpr size_t LARGEST_INPUT = 1 << 16;

void ReadLoose(CArchive& ar)
{
    CString text;
    ar >> text;
    DWORD count = ar.ReadCount(1);
    for (DWORD i = 0; i < count && i < 64; i++)
    {
        double d;
        ar >> d;
    }
    CDWordArray numbers;
    numbers.Serialize(ar);
    CString line;
    while (ar.ReadString(line))
    {
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > LARGEST_INPUT)
        return 0;
    CMemFile file(data + 1, (UINT)(size - 1));
    try
    {
        CArchive ar(&file, CArchive::load);
        switch (data[0] % 3)
        {
        case 0:
            delete ar.ReadObject(RUNTIME_CLASS(CTestItem));
            break;
        case 1:
            delete ar.ReadObject(RUNTIME_CLASS(CTestSheet));
            break;
        default:
            ReadLoose(ar);
            break;
        }
    }
    catch (CArchiveException* e)
    {
        e->Delete();
    }
    catch (CFileException* e)
    {
        e->Delete();
    }
    return 0;
}
