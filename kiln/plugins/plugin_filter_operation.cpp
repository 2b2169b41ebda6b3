#include "kiln/plugins/plugin_filter_operation.h"

#include "kiln/document/object_layer.h"
#include "kiln/operations/filter_registry.h"
#include "kiln/operations/filter_run_record.h"
#include "kiln/operations/operation_registry.h"
#include "kiln/plugins/filter_host.h"
#include "kiln/tiles/tiled_image.h"

#include <cstring>

namespace
{

struct CParsedRecord
{
    std::int32_t m_index = -1;
    const char* m_category = nullptr;
    const char* m_name = nullptr;
};

// The two names must end inside the record.
bool Parse(const std::uint8_t* record, int length, CParsedRecord* out)
{
    if (!record)
        return false;
    const int limit = length > 0 && length < MAX_RECORD_BYTES ? length : MAX_RECORD_BYTES;
    if (limit < 6)
        return false;
    out->m_index = ReadRecordInt(record, 0);
    const auto* category = reinterpret_cast<const char*>(record + 4);
    const void* end = std::memchr(category, 0, static_cast<std::size_t>(limit - 4));
    if (!end)
        return false;
    const char* name = static_cast<const char*>(end) + 1;
    const int rest = limit - static_cast<int>(name - reinterpret_cast<const char*>(record));
    if (rest < 1 || !std::memchr(name, 0, static_cast<std::size_t>(rest)))
        return false;
    out->m_category = category;
    out->m_name = name;
    return true;
}

} // namespace

int MakePlugInFilterRecord(std::int32_t index, const char* category, const char* name,
                           std::uint8_t* buffer, int size)
{
    const std::size_t a = std::strlen(category) + 1;
    const std::size_t b = std::strlen(name) + 1;
    const std::size_t total = 4 + a + b;
    if (total > static_cast<std::size_t>(size) ||
        total > static_cast<std::size_t>(MAX_RECORD_BYTES))
        return 0;
    const auto u = static_cast<std::uint32_t>(index);
    for (int i = 0; i < 4; ++i)
        buffer[i] = static_cast<std::uint8_t>(u >> (8 * i));
    std::memcpy(buffer + 4, category, a);
    std::memcpy(buffer + 4 + a, name, b);
    return static_cast<int>(total);
}

int CPlugInFilterOperation::NeedsPreviousState(const std::uint8_t*, IHistoryObject*)
{
    return 1;
}

int CPlugInFilterOperation::IsRecordExecutable(const std::uint8_t* record, int length)
{
    CParsedRecord parsed;
    return Parse(record, length, &parsed) ? 1 : 0;
}

int CPlugInFilterOperation::GetInputTiles(CTileJob* job, CIntPoint** list, int* count)
{
    return ListAllTiles(job, list, count);
}

int CPlugInFilterOperation::GetDependentTiles(CTileJob* job, CIntPoint** list, int* count)
{
    return ListAllTiles(job, list, count);
}

int CPlugInFilterOperation::Execute(CTileJob* job, int interruptible, int* cancelled)
{
    CParsedRecord parsed;
    if (!Parse(job->GetRecordData(), job->GetRecordLength(), &parsed))
        return 0;
    CFilterCategoryList* registry = g_filterRegistry.Require();
    if (!registry)
        return 0;
    const CPlugInEntry* entry = registry->FindFilter(parsed.m_category, parsed.m_name);
    // A document keeps opening and replaying when its plug-in is not there.
    if (!entry || entry->GetCallback())
        return 1;
    CFilterRunRecord* record = nullptr;
    auto* object = dynamic_cast<CObjectLayer*>(job->GetObject());
    if (parsed.m_index >= 0 && object && object->GetFilterRuns())
        record = object->GetFilterRuns()->GetFilterOpAt<CFilterRunRecord>(parsed.m_index);
    CTiledImage* level = job->GetImage();
    if (!level)
        return 0;
    const int hasMask = level->HasMask();
    CIntRect area = level->GetPixelRect();
    if (hasMask && !level->GetEffectiveMaskBounds(&area))
        return 0;
    const int s = job->GetHistoryIndex();
    const int mode = job->GetColorMode();
    int stopped = 0;
    int ok = 1;
    if (job->AreColorChannelsSelected())
        ok = RunFilterPlugIn(level, hasMask, area, entry, record, s, interruptible, &stopped, mode,
                             0, mode);
    const int channels = job->GetChannelCount();
    for (int c = 0; ok && !stopped && c < channels; ++c)
    {
        if (c == 0 && mode == 2)
            continue;
        if (job->IsChannelSelectedSingly(c))
            ok = RunFilterPlugIn(level, hasMask, area, entry, record, s, interruptible, &stopped, 2,
                                 c, mode);
    }
    if (ok && !stopped)
        for (int row = 0; row < level->GetTileRows(); ++row)
            for (int column = 0; column < level->GetTileColumns(); ++column)
            {
                level->SetTileStampAt(column, row, s + 1);
                if (!level->SyncTileStateStamp(CIntPoint(column, row)))
                    ok = 0;
            }
    DropFilterTileCopies(level, s);
    if (cancelled)
        *cancelled = stopped;
    return ok;
}

int RegisterPlugInFilterOperation()
{
    return RegisterOperationFactory(OP_PLUGIN_FILTER,
                                    []() -> CTileOperation* { return new CPlugInFilterOperation; });
}
