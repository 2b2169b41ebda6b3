#include "kiln/paint/gradient_set.h"

#include "kiln/document/gradient.h"
#include "kiln/formats/dispatch.h"
#include "kiln/formats/file_types.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/file_messages.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/progress.h"
#include "kiln/resources/string_ids.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{

CGradientSet* g_gradientSet = nullptr;

std::string GradientFilePath(UINT nameId)
{
    char folder[1024];
    char name[256];
    GetGradientFolder(folder);
    LoadResString(nameId, name, sizeof name);
    return std::string(folder) + name;
}

// 1 with *set the file's set or a new empty one when it does not open; 0 (and the message
// with the file's name) when it opens but does not read whole.
int ReadSetFile(UINT nameId, CGradientSet** set)
{
    *set = nullptr;
    const std::string path = GradientFilePath(nameId);
    int file = NO_FILE;
    if (!FileOpen(&file, path.c_str(), OPEN_READ))
    {
        *set = new CGradientSet;
        return 1;
    }
    *set = ReadGradientSet(file);
    FileClose(file);
    if (*set)
        return 1;
    char name[256];
    LoadResString(nameId, name, sizeof name);
    ShowErrorBox(IDS_CANNOT_READ_RESOURCE_FILE, name);
    return 0;
}

class CGradientSetCurrent final : public ICurrentGradient
{
public:
    const CGradient* GetCurrentGradient() override
    {
        return g_gradientSet ? g_gradientSet->GetGradient(g_gradientSet->GetCurrentIndex())
                             : nullptr;
    }
};
CGradientSetCurrent g_gradientSetCurrent;

} // namespace

CGradientSet::~CGradientSet()
{
    RemoveAll(true);
}

int CGradientSet::AddGradient(CGradient* gradient)
{
    if (!gradient || !Append(gradient))
        return 0;
    m_current = GetCount() - 1;
    return 1;
}

void CGradientSet::DeleteGradient(int i)
{
    if (!RemoveAt(i, true))
        return;
    if (i == m_current && m_current == GetCount())
        m_current = std::max(0, i - 1);
}

void CGradientSet::RemoveAllGradients()
{
    RemoveAll(true);
    m_current = 0;
}

CGradient* CGradientSet::GetGradient(int i) const
{
    if (i < 0 || i >= GetCount())
        return nullptr;
    return static_cast<CGradient*>(static_cast<CBaseObject*>(GetAt(i)));
}

void CGradientSet::SetCurrentIndex(int i)
{
    m_current = std::max(0, std::min(i, GetCount() - 1));
}

void CGradientSet::MakeDefaultName(char* out) const
{
    char base[32];
    LoadResString(IDS_GRADIENT_DEFAULT_NAME, base, sizeof base);
    std::snprintf(out, 64, "%s%d", base, GetCount() + 1);
}

int CGradientSet::WriteGradients(int file)
{
    BeginProgress(IDS_WRITING_FILE, GetCount(), 0);
    int ok = FileWriteInt32(file, GetCount(), ORDER_LITTLE_ENDIAN);
    for (int i = 0; i < GetCount() && ok; ++i)
    {
        const CGradient* gradient = GetGradient(i);
        ok = gradient && gradient->Write(file);
        StepProgress();
    }
    EndProgress();
    return ok;
}

int CGradientSet::Save()
{
    const std::string path = GradientFilePath(IDS_GRADIENTS_FILE);
    // Through a temporary beside the file: a save that fails keeps the user's gradients whole.
    if (!ReplaceFileThrough(path.c_str(), [this](int file) { return WriteGradients(file); }))
    {
        char reason[256];
        GetFileErrorText(reason, sizeof(reason), IDS_FILE_NOT_WRITTEN);
        ReportWriteFailure(path.c_str(), reason);
        return 0;
    }
    SetFileTypeInfo(path.c_str(), FILE_FORMAT_GRADIENTS);
    return 1;
}

CGradientSet* ReadGradientSet(int file)
{
    std::int32_t count = 0;
    if (!FileReadInt32(file, &count, ORDER_LITTLE_ENDIAN) || count < 0)
        return nullptr;
    // The records must all be there: a count the file cannot hold is damage, found before
    // anything is read.
    std::int64_t position = 0;
    std::int64_t length = 0;
    if (!FileTell(file, &position) || !FileGetLength(file, &length) ||
        static_cast<std::int64_t>(count) * GRADIENT_FILE_RECORD_BYTES > length - position)
        return nullptr;
    auto* set = new CGradientSet;
    if (!set)
        return nullptr;
    for (int i = 0; i < count; ++i)
    {
        CGradient* gradient = CGradient::Read(file);
        if (!set->AddGradient(gradient))
        {
            delete gradient;
            delete set;
            return nullptr;
        }
    }
    return set;
}

CGradientSet* LoadGradientSet()
{
    CGradientSet* set = nullptr;
    if (ReadSetFile(IDS_GRADIENTS_FILE, &set))
        return set;
    // Said why; the user's gradients are not lost (the file stays), kiln starts without them.
    return new CGradientSet;
}

CGradientSet* ReadDefaultGradientSet()
{
    CGradientSet* set = nullptr;
    ReadSetFile(IDS_DEFAULT_GRADIENTS_FILE, &set);
    return set;
}

int ReplaceWithDefaultGradientSet(CGradientSet** set)
{
    CGradientSet* replacement = ReadDefaultGradientSet();
    if (!replacement)
        return 0;
    delete *set;
    *set = replacement;
    return 1;
}

CGradientSet* GetGradientSet()
{
    return g_gradientSet;
}

void SetGradientSet(CGradientSet* set)
{
    g_gradientSet = set;
}

void InstallGradientServices()
{
    g_currentGradientService.Install(&g_gradientSetCurrent);
}

void RemoveGradientServices()
{
    g_currentGradientService.Remove();
}
