// Reads a fuzzed project archive the way the view opens a project file; an accepted project is
// written again, read back and asked about its pages. Archive and file exceptions are the
// expected outcome of damaged input; anything else is a finding.

#include <cstddef>
#include <cstdint>

#include "paperset_fuzz_support.h"

namespace
{
// Larger inputs add nothing but time.
constexpr size_t LARGEST_INPUT = 1 << 16;

CProject* Read(CFile& file)
{
    CProject* project = nullptr;
    try
    {
        CArchive ar(&file, CArchive::load);
        project = ReadProjectArchive(ar);
    }
    catch (CException* e)
    {
        e->Delete();
        project = nullptr;
    }
    return project;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > LARGEST_INPUT)
        return 0;
    paperset_fuzz::InstallQuietModel();
    CMemFile input(data, (UINT)size);
    CProject* project = Read(input);
    if (!project)
        return 0;
    for (int i = 0; i < project->GetPageCount() && i < 8; ++i)
        (void)project->GetPage(i);
    (void)project->CountObjects();
    (void)project->GetTypeName();
    CMemFile output;
    {
        CArchive ar(&output, CArchive::store);
        ar.WriteObject(project);
        ar.Close();
    }
    delete project;
    output.SeekToBegin();
    delete Read(output);
    return 0;
}
