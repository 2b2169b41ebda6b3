#include "kiln/app/batch_convert.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "kiln/color/color_modes.h"
#include "kiln/document/composition.h"
#include "kiln/document/document_output.h"
#include "kiln/document/object_layer.h"
#include "kiln/formats/file_dialogs.h"
#include "kiln/formats/file_identity.h"
#include "kiln/formats/file_types.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/progress.h"
#include "kiln/foundation/settings.h"
#include "kiln/resources/command_ids.h"
#include "kiln/resources/string_table.h"

namespace fs = std::filesystem;

CBatchConvertOptions g_batchConvertOptions;

namespace
{

// The report box lists this many files at most.
constexpr std::size_t REPORT_LINES = 20;

// The formats of the items, in id order.
constexpr int BATCH_FORMATS[] = {FILE_FORMAT_LRG,       FILE_FORMAT_TIFF,  FILE_FORMAT_PICT,
                                 FILE_FORMAT_PHOTOSHOP, FILE_FORMAT_JPEG,  FILE_FORMAT_EPS,
                                 FILE_FORMAT_SCITEX,    FILE_FORMAT_TARGA, FILE_FORMAT_BMP,
                                 FILE_FORMAT_GIF,       FILE_FORMAT_PNG};
static_assert(std::size(BATCH_FORMATS) == ID_FILE_BATCH_PNG - ID_FILE_BATCH_LRG + 1);

std::string Formatted(UINT textId, ...)
{
    char format[256] = "";
    LoadResString(textId, format, sizeof format);
    char text[1024] = "";
    va_list arguments;
    va_start(arguments, textId);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

std::string NameOf(const std::string& path)
{
    return fs::path(path).filename().string();
}

// The error boxes of one file, as one line.
class CFileMessages final : public IErrorCollector
{
public:
    void CollectError(const char* text) override
    {
        std::string line = text ? text : "";
        std::replace(line.begin(), line.end(), '\n', ' ');
        if (line.empty())
            return;
        if (!m_text.empty())
            m_text += " ";
        m_text += line;
    }
    std::string Take()
    {
        std::string text;
        text.swap(m_text);
        return text;
    }

private:
    std::string m_text;
};

struct CSource
{
    std::string m_path;
    int m_format = 0;
};

bool IsBatchSource(const std::string& path, int* format)
{
    return FormatFromFileName(path.c_str(), format) &&
           (IsOpenableFormat(*format) || *format == FILE_FORMAT_PXD);
}

template <class TIterator>
void CollectSources(TIterator it, std::vector<CSource>* sources)
{
    std::error_code error;
    for (const TIterator end; it != end; it.increment(error))
    {
        if (error)
            break;
        std::error_code kind;
        if (!it->is_regular_file(kind))
            continue;
        CSource source;
        source.m_path = it->path().lexically_normal().string();
        if (IsBatchSource(source.m_path, &source.m_format))
            sources->push_back(source);
    }
}

// The image files of the folder (and of its sub-folders), in name order.
std::vector<CSource> ListSources(const std::string& folder, bool subfolders)
{
    std::vector<CSource> sources;
    std::error_code error;
    const auto options = fs::directory_options::skip_permission_denied;
    if (subfolders)
        CollectSources(fs::recursive_directory_iterator(folder, options, error), &sources);
    else
        CollectSources(fs::directory_iterator(folder, options, error), &sources);
    std::sort(sources.begin(), sources.end(),
              [](const CSource& a, const CSource& b) { return a.m_path < b.m_path; });
    return sources;
}

std::string OutputPathOf(const std::string& source, const char* outputFolder, int format)
{
    const fs::path path(source);
    const fs::path folder = outputFolder ? fs::path(outputFolder) : path.parent_path();
    fs::path output = folder / path.stem();
    output += "." + GetFileTypeExtension(format);
    return output.lexically_normal().string();
}

bool Exists(const std::string& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// The file of the list an output would replace, by name or as the same file under another
// name; null when none.
const std::string* FindGuarded(const std::string& output, const std::vector<std::string>& files,
                               bool outputExists)
{
    for (const std::string& file : files)
        if (file == output || (outputExists && IsSameFile(output.c_str(), file.c_str())))
            return &file;
    return nullptr;
}

// The modes tried for an image the format cannot hold as it is, the nearest first.
int ChooseColorMode(int format, int mode)
{
    static const int RGB_ORDER[] = {COLOR_MODE_RGB, COLOR_MODE_CMYK, COLOR_MODE_INDEXED,
                                    COLOR_MODE_GRAY};
    static const int CMYK_ORDER[] = {COLOR_MODE_CMYK, COLOR_MODE_RGB, COLOR_MODE_INDEXED,
                                     COLOR_MODE_GRAY};
    static const int GRAY_ORDER[] = {COLOR_MODE_GRAY, COLOR_MODE_RGB, COLOR_MODE_CMYK,
                                     COLOR_MODE_INDEXED};
    static const int INDEXED_ORDER[] = {COLOR_MODE_INDEXED, COLOR_MODE_RGB, COLOR_MODE_CMYK,
                                        COLOR_MODE_GRAY};
    const int* order = nullptr;
    switch (mode)
    {
    case COLOR_MODE_RGB:
        order = RGB_ORDER;
        break;
    case COLOR_MODE_CMYK:
        order = CMYK_ORDER;
        break;
    case COLOR_MODE_GRAY:
        order = GRAY_ORDER;
        break;
    case COLOR_MODE_INDEXED:
        order = INDEXED_ORDER;
        break;
    default:
        return -1;
    }
    for (int i = 0; i < 4; ++i)
        if (FormatSupportsImage(format, order[i], GetModeChannelCount(order[i]), 0))
            return order[i];
    return -1;
}

// The indexed conversions work on Direct-mode objects.
int LeaveKilnMode(CComposition* c, int* cancelled)
{
    if (!c->IsKilnMode())
        return 1;
    if (!ConvertToDirectMode(c, cancelled))
        return 0;
    CObjectList* old = nullptr;
    const int ok = c->SwitchToDirectObjects(&old);
    if (old)
    {
        old->RemoveAll(true);
        delete old;
    }
    return ok;
}

// 1 when the composition is in the mode afterwards.
int ConvertComposition(CComposition* c, int target, int* cancelled)
{
    const int mode = c->GetColorMode();
    if (mode == target)
        return 1;
    IProgress* progress = g_progressService.Get();
    if (mode == COLOR_MODE_INDEXED || target == COLOR_MODE_INDEXED)
    {
        if (!LeaveKilnMode(c, cancelled))
            return 0;
        const int ok = mode == COLOR_MODE_INDEXED
                           ? c->ConvertFromIndexed(target, progress, cancelled)
                           : c->ConvertToIndexed(progress, cancelled);
        return ok && !*cancelled && c->GetColorMode() == target;
    }
    return c->ConvertColorMode(target);
}

// One plain object covering the canvas, in a mode and with channels the format holds: it is
// written as it is. A PXD document is always flattened.
bool WritesObjectAsIs(const CComposition* c, int sourceFormat, int format)
{
    if (sourceFormat == FILE_FORMAT_PXD || c->GetObjectCount() != 1 || !c->GetCompositeImage())
        return false;
    const CObjectLayer* object = c->GetObject(0);
    return object->IsVisible() && object->GetOpacity() == 255 && object->GetBlendMode() == 0 &&
           !object->HasMask(0) && object->GetPositionAtLevel(0) == CIntPoint(0, 0) &&
           object->GetSize() == c->GetCompositeImage()->GetSize() &&
           object->GetColorMode() == c->GetColorMode() &&
           FormatSupportsImage(format, object->GetColorMode(), object->GetChannelCount(), 0);
}

struct CCompositionOwner
{
    explicit CCompositionOwner(CComposition* c) : m_composition(c) {}
    ~CCompositionOwner() { delete m_composition; }
    CCompositionOwner(const CCompositionOwner&) = delete;
    CCompositionOwner& operator=(const CCompositionOwner&) = delete;
    CComposition* m_composition;
};

class CBatchRun
{
public:
    CBatchRun(CApplicationBase* app, const char* outputFolder, int format,
              const CBatchConvertOptions& options, CBatchResult* result)
        : m_app(app), m_outputFolder(outputFolder), m_format(format), m_options(options),
          m_result(result)
    {
    }

    void Run(const std::vector<CSource>& sources)
    {
        for (const CSource& source : sources)
            m_sources.push_back(source.m_path);
        IErrorCollector* previous = SetErrorCollector(&m_messages);
        const int shown = BeginProgress(IDS_CONVERTING_FOLDER, static_cast<int>(sources.size()), 0);
        for (const CSource& source : sources)
        {
            if (PollUserCancel())
            {
                m_result->m_cancelled = 1;
                break;
            }
            m_messages.Take();
            Convert(source);
            if (m_result->m_cancelled)
                break;
            StepProgress();
        }
        if (shown)
            EndProgress();
        SetErrorCollector(previous);
    }

private:
    void Note(const CSource& source, const std::string& text)
    {
        m_result->m_notes.push_back({source.m_path, text});
    }
    // The file's own messages when it gave any, else the fallback.
    void NoteMessages(const CSource& source, UINT fallbackId)
    {
        const std::string name = NameOf(source.m_path);
        const std::string messages = m_messages.Take();
        Note(source, messages.empty()
                         ? Formatted(fallbackId, name.c_str())
                         : Formatted(IDS_FILE_AND_MESSAGE, name.c_str(), messages.c_str()));
    }

    // A stop during the file: its output is not kept unless the file was there before.
    void Stop(const std::string& output, bool existed)
    {
        m_result->m_cancelled = 1;
        std::error_code error;
        if (!existed)
            fs::remove(output, error);
    }

    void Convert(const CSource& source)
    {
        const std::string name = NameOf(source.m_path);
        const std::string output = OutputPathOf(source.m_path, m_outputFolder, m_format);
        const bool existed = Exists(output);
        const std::string* guarded = FindGuarded(output, m_sources, existed);
        if (!guarded)
            guarded = FindGuarded(output, m_result->m_written, existed);
        if (guarded)
        {
            Note(source, Formatted(IDS_WOULD_WRITE_OVER, name.c_str(), NameOf(*guarded).c_str()));
            return;
        }
        if (existed && !m_options.m_replaceOtherFiles)
        {
            Note(source, Formatted(IDS_OUTPUT_IS_THERE, name.c_str(), NameOf(output).c_str()));
            return;
        }

        int reported = 0;
        CCompositionOwner owner(
            m_app->LoadComposition(source.m_path.c_str(), source.m_format, &reported));
        CComposition* c = owner.m_composition;
        if (!c)
        {
            if (PollUserCancel())
                m_result->m_cancelled = 1;
            else
                NoteMessages(source, IDS_CANNOT_READ);
            return;
        }

        int cancelled = 0;
        const int mode = c->GetColorMode();
        if (!FormatSupportsImage(m_format, mode, GetModeChannelCount(mode), 0))
        {
            const int target = m_options.m_convertColorMode ? ChooseColorMode(m_format, mode) : -1;
            if (target < 0 || !ConvertComposition(c, target, &cancelled))
            {
                if (cancelled)
                    Stop(output, existed);
                else
                    NoteMessages(source, IDS_CANNOT_STORE);
                return;
            }
        }

        const int ok =
            m_options.m_writeSingleObjectAsIs && WritesObjectAsIs(c, source.m_format, m_format)
                ? ExportBottomObject(c, m_format, output.c_str(), &cancelled)
                : SaveDocumentForBatch(c, m_format, output.c_str(), &cancelled);
        if (cancelled)
        {
            Stop(output, existed);
            return;
        }
        // A write that says it worked but left no file produced nothing.
        if (!ok || !Exists(output))
        {
            NoteMessages(source, IDS_NOTHING_WRITTEN);
            return;
        }
        ++m_result->m_converted;
        m_result->m_written.push_back(output);
    }

    CApplicationBase* m_app;
    const char* m_outputFolder;
    int m_format;
    const CBatchConvertOptions& m_options;
    CBatchResult* m_result;
    std::vector<std::string> m_sources;
    CFileMessages m_messages;
};

} // namespace

void InitBatchConvertDefaults()
{
    g_batchConvertOptions = CBatchConvertOptions();
}

int BatchConvertFormat(int commandId)
{
    if (commandId < ID_FILE_BATCH_LRG || commandId > ID_FILE_BATCH_PNG)
        return 0;
    return BATCH_FORMATS[commandId - ID_FILE_BATCH_LRG];
}

CBatchResult ConvertFolder(CApplicationBase* app, const char* folder, const char* outputFolder,
                           int format, const CBatchConvertOptions& options)
{
    CBatchResult result;
    if (!app || !folder || !*folder)
        return result;
    const std::vector<CSource> sources = ListSources(folder, options.m_includeSubfolders != 0);
    result.m_candidates = static_cast<int>(sources.size());
    CBatchRun(app, outputFolder, format, options, &result).Run(sources);
    return result;
}

void ShowBatchReport(const CBatchResult& result)
{
    if (result.m_notes.empty())
        return;
    std::string text = Formatted(IDS_NOT_CONVERTED);
    for (std::size_t i = 0; i < result.m_notes.size() && i < REPORT_LINES; ++i)
        text += "\n" + result.m_notes[i].m_text;
    if (result.m_notes.size() > REPORT_LINES)
        text += "\n" +
                Formatted(IDS_MORE_NOTES, static_cast<int>(result.m_notes.size() - REPORT_LINES));
    char caption[256] = "";
    LoadResString(IDS_KILN_ERROR, caption, sizeof caption);
    MessageBoxA(GetActiveWindow(), text.c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
}

int OnBatchConvertCommand(CApplication* app, int commandId)
{
    const int format = BatchConvertFormat(commandId);
    if (!format)
        return 0;
    const CBatchConvertOptions options = g_batchConvertOptions;
    char folder[SETTING_VALUE_LENGTH + 1] = "";
    ReadSettingString(IDS_KEY_IMAGE_FOLDER, folder);
    if (!ChooseFolder(IDS_CONVERT_FOLDER_TITLE, 0, folder))
        return 1;
    char destination[SETTING_VALUE_LENGTH + 1] = "";
    if (!options.m_outputBesideSources)
    {
        std::memcpy(destination, folder, sizeof destination);
        if (!ChooseFolder(IDS_CONVERT_INTO_TITLE, 0, destination))
            return 1;
    }
    // No command may start while the batch reads and writes.
    app->LockMenus(&g_batchConvertOptions);
    const CBatchResult result = ConvertFolder(
        app, folder, options.m_outputBesideSources ? nullptr : destination, format, options);
    app->UnlockMenus(&g_batchConvertOptions);
    if (options.m_showReport)
        ShowBatchReport(result);
    return 1;
}

namespace
{

void RunBatch(CApplication& app, int id)
{
    OnBatchConvertCommand(&app, id);
}

// LRG files are written by the document's own LRG writer, not the write dispatcher.
bool Writable(const CBatchMenuState&, int id)
{
    const int format = BatchConvertFormat(id);
    return format == FILE_FORMAT_LRG || HasImageWriter(format);
}

const CBatchCommandRow BATCH_ROWS[] = {
    {ID_FILE_BATCH_LRG, RunBatch, Writable, true},
    {ID_FILE_BATCH_TIFF, RunBatch, Writable, true},
    {ID_FILE_BATCH_PICT, RunBatch, Writable, true},
    {ID_FILE_BATCH_PHOTOSHOP, RunBatch, Writable, true},
    {ID_FILE_BATCH_JPEG, RunBatch, Writable, true},
    {ID_FILE_BATCH_EPS, RunBatch, Writable, true},
    {ID_FILE_BATCH_SCITEX, RunBatch, Writable, true},
    {ID_FILE_BATCH_TARGA, RunBatch, Writable, true},
    {ID_FILE_BATCH_BMP, RunBatch, Writable, true},
    {ID_FILE_BATCH_GIF, RunBatch, Writable, true},
    {ID_FILE_BATCH_PNG, RunBatch, Writable, true},
};

} // namespace

const CBatchCommandRow* GetBatchMenuRows(std::size_t* count)
{
    if (count)
        *count = std::size(BATCH_ROWS);
    return BATCH_ROWS;
}

void DisableBatchMenu()
{
    GreyCommandRows(BATCH_ROWS, std::size(BATCH_ROWS));
}

void UpdateBatchMenu()
{
    EnableCommandRows(BATCH_ROWS, std::size(BATCH_ROWS), CBatchMenuState());
}

int CBatchMenuHandler::HandleCommand(CApplication* app, int commandId)
{
    return app ? RunCommandRow(BATCH_ROWS, std::size(BATCH_ROWS), *app, commandId) : 0;
}

void CBatchMenuHandler::DisableMenu(CApplication* /*app*/)
{
    DisableBatchMenu();
}

void CBatchMenuHandler::UpdateMenu(CApplication* /*app*/)
{
    UpdateBatchMenu();
}
