#include "kiln/app/format_services.h"

#include "kiln/document/kiln_mode_files.h"
#include "kiln/document/pxd_file.h"
#include "kiln/formats/document_lrg.h"
#include "kiln/formats/object_export.h"
#include "kiln/formats/relink_sources.h"
#include "kiln/formats/source_files.h"
#include "kiln/foundation/memory.h"

#include <cstring>

namespace
{

// A PXD record seen as the list of source files the relinking walks.
class CPxdRecordFiles final : public ISourceFileList
{
public:
    explicit CPxdRecordFiles(CPxdRecord* record) : m_record(record) {}
    int GetCount() const override { return m_record->GetCount(); }
    const char* GetPath(int i) const override { return m_record->GetEntry(i)->GetPath(); }
    int GetFormat(int i) const override { return m_record->GetEntry(i)->GetFormatId(); }
    int SetPath(int i, const char* path) override
    {
        std::size_t n = std::strlen(path);
        char* copy = static_cast<char*>(MemAlloc(n + 1));
        if (!copy)
            return 0;
        std::memcpy(copy, path, n + 1);
        m_record->GetEntry(i)->ReplacePath(copy);
        return 1;
    }

private:
    CPxdRecord* m_record;
};

class CFormatsPxdSourceFiles final : public IPxdSourceFiles
{
public:
    int RelinkPxdSources(CPxdRecord* record, const char* pxdPath) override
    {
        if (!record)
            return 0;
        CPxdRecordFiles files(record);
        return ::RelinkPxdSources(&files, pxdPath);
    }
    CObjectLayer* OpenImageFileAsObject(const char* path, int formatId, int undoDepth,
                                        int readOption, int kilnMode) override
    {
        int cancel = 0;
        return ::OpenImageFileAsObject(path, formatId, undoDepth, readOption, kilnMode, nullptr,
                                       nullptr, nullptr, &cancel, nullptr);
    }
};

class CFormatsKilnModeFiles final : public IKilnModeFiles
{
public:
    int WriteObjectsAsLrgFiles(CObjectLayer* const* objects, const char* const* targets,
                               int count, int loadFlag, int resolutionUnit, double resolution,
                               const CColorTable* colorTable, int* cancelled) override
    {
        return ::WriteObjectsAsLrgFiles(objects, targets, count, loadFlag, resolutionUnit,
                                        resolution, colorTable, cancelled);
    }
    int WriteDocumentAsLrg(CComposition* composition, const char* path, int loadFlag,
                           int* cancelled, int keepTiles) override
    {
        return ::WriteDocumentAsLrg(composition, path, loadFlag, cancelled, keepTiles);
    }
};

CFormatsPxdSourceFiles g_pxdSourceFiles;
CFormatsKilnModeFiles g_kilnModeFiles;

} // namespace

IPxdSourceFiles& GetFormatsPxdSourceFiles()
{
    return g_pxdSourceFiles;
}

IKilnModeFiles& GetFormatsKilnModeFiles()
{
    return g_kilnModeFiles;
}
