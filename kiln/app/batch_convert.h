// Batch conversion: every image file of a chosen folder read as a composition and written
// again in one format, beside its source or into a second folder, with the progress in the
// meter. A file that cannot be converted is noted and the batch goes on; the notes are shown
// once at the end. No source file is ever written over.
#pragma once

#include <string>
#include <vector>

#include "kiln/app/application.h"
#include "kiln/app/command_rows.h"

// The batch's options. No dialog sets them; InitBatchConvertDefaults gives their defaults.
struct CBatchConvertOptions
{
    // 1: each output goes beside its source; 0: a second folder choice says where.
    int m_outputBesideSources = 1;
    // The files of the folders below the chosen one too.
    int m_includeSubfolders = 0;
    // A colour mode the format cannot hold is converted to one it can; 0: such a file is noted.
    int m_convertColorMode = 1;
    // A composition of one plain object that suits the format is written from that object
    // without compositing.
    int m_writeSingleObjectAsIs = 1;
    // A file at an output's name that is no source of the batch is replaced; 0: it is kept
    // and the source noted.
    int m_replaceOtherFiles = 0;
    // The notes are shown at the end.
    int m_showReport = 1;
};

extern CBatchConvertOptions g_batchConvertOptions;

// Sets the six option flags to their defaults (start-up).
void InitBatchConvertDefaults();

// The FileFormatId an item converts to; 0 for any other id.
int BatchConvertFormat(int commandId);

// One file of a batch that was not converted, and why (a line of the report).
struct CBatchNote
{
    std::string m_source;
    std::string m_text;
};

struct CBatchResult
{
    int m_candidates = 0;
    int m_converted = 0;
    int m_cancelled = 0;
    std::vector<CBatchNote> m_notes;
    std::vector<std::string> m_written;
};

// The batch without its dialogs: every image file of folder (an outside format or a PXD
// document) read through app->LoadComposition and written as format into outputFolder (null:
// beside each source), in name order, inside one progress level. Error boxes shown on the way
// become notes. The meter's Stop ends the batch after the file at hand, whose output is then
// not kept.
CBatchResult ConvertFolder(CApplicationBase* app, const char* folder, const char* outputFolder,
                           int format, const CBatchConvertOptions& options);

// The report box of a batch; nothing when every file was converted.
void ShowBatchReport(const CBatchResult& result);

// The handler in the router's seventh place: for ID_FILE_BATCH_LRG .. ID_FILE_BATCH_PNG the
// folder choice (and the destination's, when outputs do not go beside their sources), the batch
// and its report; 1 for those ids, 0 for every other.
int OnBatchConvertCommand(CApplication* app, int commandId);
// Greys the batch items.
void DisableBatchMenu();
// Enables each batch item whose format this build can write.
void UpdateBatchMenu();

// The Batch Convert items' enabling depends only on the build's writers.
struct CBatchMenuState
{
};
// The Batch Convert rows: what the batch handler dispatches through and greys and enables from.
using CBatchCommandRow = CCommandRow<CBatchMenuState>;
const CBatchCommandRow* GetBatchMenuRows(std::size_t* count);

class CBatchMenuHandler final : public CMenuHandler
{
public:
    int HandleCommand(CApplication* app, int commandId) override;
    void DisableMenu(CApplication* app) override;
    void UpdateMenu(CApplication* app) override;
};
