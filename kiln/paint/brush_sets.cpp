#include "kiln/paint/brush_sets.h"

#include "kiln/formats/dispatch.h"
#include "kiln/formats/file_types.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/file_messages.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/progress.h"
#include "kiln/foundation/settings.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/thumbnail.h"
#include "kiln/resources/string_ids.h"

#include <algorithm>
#include <cstring>
#include <string>

CServiceSlot<IBrushSetHost> g_brushSetHostService("brush set host");

namespace
{

// Zero-fills the field, then at most 31 characters, so that every name written is the same
// bytes for the same text.
void CopyName(char* field, const char* name)
{
    std::memset(field, 0, BRUSH_SET_NAME_BYTES);
    if (name)
        std::memcpy(field, name, strnlen(name, BRUSH_SET_NAME_LENGTH));
}

// A name field as read from a file, which need not hold a terminator.
void ReadNameField(const char (&bytes)[BRUSH_SET_NAME_BYTES], char (&text)[BRUSH_SET_NAME_BYTES + 1])
{
    std::memcpy(text, bytes, BRUSH_SET_NAME_BYTES);
    text[BRUSH_SET_NAME_BYTES] = '\0';
}

// Bytes between the position and the end of the file; 0 when either cannot be had.
std::int64_t RemainingBytes(int file)
{
    std::int64_t position = 0;
    std::int64_t length = 0;
    if (!FileTell(file, &position) || !FileGetLength(file, &length) || length < position)
        return 0;
    return length - position;
}

// How many of `count` records of at least `recordBytes` each the rest of the file can hold.
std::int32_t RecordsThatFit(int file, std::int32_t count, std::int64_t recordBytes)
{
    const std::int64_t fit = RemainingBytes(file) / recordBytes;
    return static_cast<std::int32_t>(std::min<std::int64_t>(count, fit));
}

std::string BrushesFilePath(UINT fileNameId)
{
    char folder[PATH_BUFFER] = "";
    char name[PATH_BUFFER] = "";
    GetBrushesFolder(folder);
    LoadResString(fileNameId, name, sizeof(name));
    return std::string(folder) + name;
}

} // namespace

// ---- CNamedBrush ----

CNamedBrush::CNamedBrush(CBrushDescriptor* descriptor, const char* name) : m_descriptor(descriptor)
{
    SetName(name);
}

CNamedBrush::~CNamedBrush()
{
    delete m_descriptor;
}

void CNamedBrush::SetName(const char* name)
{
    CopyName(m_name, name);
}

int CNamedBrush::CopyFrom(const CNamedBrush& other)
{
    auto* copy = new CBrushDescriptor;
    if (!copy)
        return 0;
    if (other.m_descriptor)
        copy->CopyParametersFrom(*other.m_descriptor);
    delete m_descriptor;
    m_descriptor = copy;
    if (&other != this)
        SetName(other.m_name);
    return 1;
}

CNamedBrush* CNamedBrush::Read(int file)
{
    char bytes[BRUSH_SET_NAME_BYTES];
    if (!FileRead(file, bytes, sizeof(bytes)))
        return nullptr;
    char name[BRUSH_SET_NAME_BYTES + 1];
    ReadNameField(bytes, name);
    auto* descriptor = new CBrushDescriptor;
    if (!descriptor)
        return nullptr;
    if (!descriptor->Read(file))
    {
        delete descriptor;
        return nullptr;
    }
    auto* brush = new CNamedBrush(descriptor, name);
    if (!brush)
        delete descriptor;
    return brush;
}

int CNamedBrush::Write(int file) const
{
    StepProgress();
    if (!FileWrite(file, m_name, sizeof(m_name)))
        return 0;
    if (m_descriptor)
        return m_descriptor->Write(file);
    // A brush without its descriptor is stored as a fresh one, so that the record keeps its
    // length and the file still reads.
    CBrushDescriptor fresh;
    return fresh.Write(file);
}

// ---- CBrushSet ----

CBrushSet::CBrushSet(const char* name, const CThumbnail* picture)
    : m_thumbnail(new CThumbnail), m_selected(0), m_savedSize(-1)
{
    SetName(name);
    if (m_thumbnail && picture)
        m_thumbnail->CopyFrom(*picture);
}

CBrushSet::~CBrushSet()
{
    delete m_thumbnail;
    m_brushes.RemoveAll(true);
}

CNamedBrush* CBrushSet::GetBrush(int i) const
{
    if (i < 0 || i >= m_brushes.GetCount())
        return nullptr;
    return m_brushes.GetObjectAt<CNamedBrush>(i);
}

void CBrushSet::GetBrushName(int i, char* out) const
{
    const CNamedBrush* brush = GetBrush(i);
    std::memcpy(out, brush ? brush->GetName() : "", brush ? BRUSH_SET_NAME_BYTES : 1);
}

void CBrushSet::AppendBrush(CNamedBrush* brush)
{
    if (brush && !m_brushes.Append(brush))
        delete brush;
}

int CBrushSet::AddBrush(const char* name)
{
    const CNamedBrush* selected = GetBrush(m_selected);
    if (!selected)
        return 0;
    auto* brush = new CNamedBrush(nullptr, nullptr);
    if (!brush || !brush->CopyFrom(*selected) || !m_brushes.Append(brush))
    {
        delete brush;
        return 0;
    }
    brush->SetName(name);
    return 1;
}

void CBrushSet::DeleteBrush(int i)
{
    if (!GetBrush(i))
        return;
    m_brushes.RemoveAt(i, true);
    if (m_brushes.GetCount() == 0)
        m_selected = 0;
    else
        SelectBrush(i);
}

void CBrushSet::RemoveAllBrushes()
{
    m_brushes.RemoveAll(true);
    m_selected = 0;
}

void CBrushSet::RenameBrush(int i, const char* name)
{
    if (CNamedBrush* brush = GetBrush(i))
        brush->SetName(name);
}

void CBrushSet::SetName(const char* name)
{
    CopyName(m_name, name);
}

void CBrushSet::SetThumbnail(const CThumbnail* picture)
{
    if (m_thumbnail && picture)
        m_thumbnail->CopyFrom(*picture);
}

void CBrushSet::SelectBrush(int i)
{
    const int count = GetBrushCount();
    // A set read from a file may hold no brush: then there is nothing to select.
    if (count <= 0)
        return;
    i = std::clamp(i, 0, count - 1);
    m_selected = i;
    IBrushSetHost* host = g_brushSetHostService.Require();
    if (!host)
        return;
    const CNamedBrush* brush = GetBrush(i);
    if (CBrushDescriptor* current = host->GetCurrentBrush())
        if (brush->GetDescriptor())
            current->CopyParametersFrom(*brush->GetDescriptor());
    host->OnCurrentBrushChanged();
}

void CBrushSet::StoreCurrentBrush()
{
    CNamedBrush* entry = GetBrush(m_selected);
    if (!entry)
        return;
    IBrushSetHost* host = g_brushSetHostService.Require();
    CBrushDescriptor* current = host ? host->GetCurrentBrush() : nullptr;
    if (!current)
        return;
    if (m_savedSize > -1)
        current->SetParam(BRUSH_PARAM_SIZE, m_savedSize);
    m_savedSize = -1;
    // An entry made without its descriptor gets a fresh one to take the brush.
    if (!entry->GetDescriptor() && !entry->CopyFrom(*entry))
        return;
    entry->GetDescriptor()->CopyParametersFrom(*current);
}

void CBrushSet::SetSavedSize(int size)
{
    // The first size saved survives later presets; only -1 forgets it.
    if (m_savedSize <= -1)
        m_savedSize = size;
    else if (size == -1)
        m_savedSize = -1;
}

int CBrushSet::ReadBrushes(int file)
{
    std::int32_t count = 0;
    if (!FileReadInt32(file, &count, ORDER_LITTLE_ENDIAN) || count < 0)
        return 0;
    const std::int32_t fit = RecordsThatFit(file, count, NAMED_BRUSH_RECORD_BYTES);
    for (std::int32_t i = 0; i < fit; ++i)
    {
        CNamedBrush* brush = CNamedBrush::Read(file);
        if (!brush)
            return 0;
        if (!m_brushes.Append(brush))
        {
            delete brush;
            return 0;
        }
    }
    return fit == count;
}

int CBrushSet::Write(int file) const
{
    if (!m_thumbnail)
        return 0;
    if (!FileWrite(file, m_name, sizeof(m_name)) || !m_thumbnail->Write(file) ||
        !FileWriteInt32(file, GetBrushCount(), ORDER_LITTLE_ENDIAN))
        return 0;
    for (int i = 0; i < GetBrushCount(); ++i)
        if (!GetBrush(i)->Write(file))
            return 0;
    return 1;
}

// ---- CBrushSetManager ----

CBrushSetManager::~CBrushSetManager()
{
    SaveOnExit();
    RemoveAllSets();
}

void CBrushSetManager::Load()
{
    const std::string brushes = BrushesFilePath(IDS_BRUSHES_FILE);
    const std::string factory = BrushesFilePath(IDS_DEFAULT_BRUSHES_FILE);
    int file = NO_FILE;
    // A damaged "Brushes.brs" that opens is used as far as it reads.
    if (FileOpen(&file, brushes.c_str(), OPEN_READ) ||
        FileOpen(&file, factory.c_str(), OPEN_READ))
    {
        ReadSets(file);
        FileClose(file);
    }
    m_modified = 0;
}

int CBrushSetManager::ReadSets(int file)
{
    if (!FileSeek(file, 0, SEEK_FROM_START))
        return 0;
    std::int32_t count = 0;
    if (!FileReadInt32(file, &count, ORDER_LITTLE_ENDIAN) || count < 0)
        return 0;
    // Each set record takes at least its head; a count the file cannot hold is damage.
    const std::int32_t fit = RecordsThatFit(file, count, BRUSH_SET_RECORD_HEAD_BYTES);
    for (std::int32_t i = 0; i < fit; ++i)
    {
        char bytes[BRUSH_SET_NAME_BYTES];
        if (!FileRead(file, bytes, sizeof(bytes)))
            return 0;
        char name[BRUSH_SET_NAME_BYTES + 1];
        ReadNameField(bytes, name);
        CThumbnail* picture = CThumbnail::Read(file);
        if (!picture || !picture->IsValid())
        {
            delete picture;
            return 0;
        }
        auto* set = new CBrushSet(name, picture);
        delete picture;
        if (!set || !set->GetThumbnail() || !set->GetThumbnail()->IsValid())
        {
            delete set;
            return 0;
        }
        const int complete = set->ReadBrushes(file);
        AppendSet(set);
        if (!complete)
            return 0;
    }
    return fit == count;
}

int CBrushSetManager::WriteSets(int file) const
{
    if (!FileWriteInt32(file, GetCount(), ORDER_LITTLE_ENDIAN))
        return 0;
    int total = 0;
    for (int i = 0; i < GetCount(); ++i)
        total += GetSet(i)->GetBrushCount();
    BeginProgress(IDS_SAVING_BRUSH_CHANGES, total, 1);
    int result = 1;
    for (int i = 0; i < GetCount() && result; ++i)
        result = GetSet(i)->Write(file);
    EndProgress();
    return result;
}

int CBrushSetManager::SaveOnExit()
{
    if (!m_modified || !ReadSettingBool(IDS_KEY_SAVE_BRUSHES_ON_EXIT, 1))
        return 1;
    const std::string path = BrushesFilePath(IDS_BRUSHES_FILE);
    // Through a temporary beside the file: a save that fails keeps the user's sets whole.
    if (!ReplaceFileThrough(path.c_str(), [&](int file) { return WriteSets(file); }))
    {
        char reason[256];
        GetFileErrorText(reason, sizeof(reason), IDS_FILE_NOT_WRITTEN);
        ReportWriteFailure(path.c_str(), reason);
        return 0;
    }
    SetFileTypeInfo(path.c_str(), FILE_FORMAT_BRUSHES);
    m_modified = 0;
    return 1;
}

void CBrushSetManager::AppendSet(CBrushSet* set)
{
    if (!set)
        return;
    m_modified = 1;
    if (!Append(set))
        delete set;
}

void CBrushSetManager::RemoveAllSets()
{
    m_modified = 1;
    RemoveAll(true);
    m_firstVisibleSet = 0;
}

void CBrushSetManager::DuplicateSet(int i, const char* name)
{
    const CBrushSet* source = GetSet(i);
    if (!source)
        return;
    m_modified = 1;
    auto* copy = new CBrushSet(name, source->GetThumbnail());
    if (!copy)
        return;
    for (int b = 0; b < source->GetBrushCount(); ++b)
    {
        auto* brush = new CNamedBrush(nullptr, nullptr);
        if (!brush || !brush->CopyFrom(*source->GetBrush(b)))
        {
            delete brush;
            continue;
        }
        copy->AppendBrush(brush);
    }
    AppendSet(copy);
}

void CBrushSetManager::DeleteSet(int i)
{
    if (!GetSet(i))
        return;
    m_modified = 1;
    RemoveAt(i, true);
    SelectSet(i);
}

void CBrushSetManager::MoveSet(int from, int to)
{
    if (from == to)
        return;
    CBrushSet* moved = GetSet(from);
    const CBrushSet* after = GetSet(to);
    if (!moved || !after)
        return;
    m_modified = 1;
    RemoveAt(from, false);
    const int p = IndexOf(after) + 1;
    if (p < GetCount() ? !InsertAt(moved, p) : !Append(moved))
    {
        // Not lost: the set goes back at the end rather than out of the list.
        if (!Append(moved))
            delete moved;
    }
    SelectSet(p);
}

void CBrushSetManager::RenameSet(int i, const char* name)
{
    if (CBrushSet* set = GetSet(i))
    {
        m_modified = 1;
        set->SetName(name);
    }
}

void CBrushSetManager::SetSetThumbnail(int i, const CThumbnail* picture)
{
    if (CBrushSet* set = GetSet(i))
    {
        m_modified = 1;
        set->SetThumbnail(picture);
    }
}

CBrushSet* CBrushSetManager::GetSet(int i) const
{
    if (i < 0 || i >= GetCount())
        return nullptr;
    return GetObjectAt<CBrushSet>(i);
}

void CBrushSetManager::GetSetName(int i, char* out) const
{
    const CBrushSet* set = GetSet(i);
    std::memcpy(out, set ? set->GetName() : "", set ? BRUSH_SET_NAME_BYTES : 1);
}

CThumbnail* CBrushSetManager::GetSetThumbnail(int i) const
{
    const CBrushSet* set = GetSet(i);
    return set ? set->GetThumbnail() : nullptr;
}

void CBrushSetManager::SelectSet(int i)
{
    if (GetCount() <= 0)
        return;
    m_currentSet = std::clamp(i, 0, GetCount() - 1);
    GetSet(m_currentSet)->ReselectBrush();
}

// Without the set or the brush nothing changes, so nothing is marked.
void CBrushSetManager::AddBrush(const char* name)
{
    if (CBrushSet* set = GetCurrentSet())
        if (set->AddBrush(name))
            m_modified = 1;
}

void CBrushSetManager::DeleteBrush(int i)
{
    CBrushSet* set = GetCurrentSet();
    if (set && set->GetBrush(i))
    {
        m_modified = 1;
        set->DeleteBrush(i);
    }
}

void CBrushSetManager::RenameBrush(int i, const char* name)
{
    CBrushSet* set = GetCurrentSet();
    if (set && set->GetBrush(i))
    {
        m_modified = 1;
        set->RenameBrush(i, name);
    }
}

void CBrushSetManager::SelectBrush(int i)
{
    if (CBrushSet* set = GetCurrentSet())
        set->SelectBrush(i);
}

void CBrushSetManager::ReselectBrush()
{
    if (CBrushSet* set = GetCurrentSet())
        set->ReselectBrush();
}

void CBrushSetManager::StoreCurrentBrush()
{
    if (CBrushSet* set = GetCurrentSet())
        set->StoreCurrentBrush();
}

void CBrushSetManager::SetSavedSize(int size)
{
    if (CBrushSet* set = GetCurrentSet())
        set->SetSavedSize(size);
}

int CBrushSetManager::GetBrushCount() const
{
    const CBrushSet* set = GetCurrentSet();
    return set ? set->GetBrushCount() : 0;
}

int CBrushSetManager::GetSelectedBrushIndex() const
{
    const CBrushSet* set = GetCurrentSet();
    return set ? set->GetSelectedIndex() : 0;
}

void CBrushSetManager::GetBrushName(int i, char* out) const
{
    if (const CBrushSet* set = GetCurrentSet())
        set->GetBrushName(i, out);
    else
        out[0] = '\0';
}

void CBrushSetManager::SetModified(int flag)
{
    IBrushSetHost* host = g_brushSetHostService.Get();
    // The palettes restoring their settings during the start change nothing.
    if (host && host->IsStarting())
        return;
    m_modified = flag;
}

CThumbnail* CBrushSetManager::CopyCurrentThumbnail() const
{
    auto* copy = new CThumbnail;
    if (!copy)
        return nullptr;
    const CBrushSet* set = GetCurrentSet();
    if (!set || !set->GetThumbnail() || !copy->CopyFrom(*set->GetThumbnail()))
        copy->Clear();
    return copy;
}
