// The editor dialogs' shell for their own tests: no application and no document windows. It
// hands out the document and window the test sets, counts and records what the dialogs ask,
// and runs a preview callback once a preview begins or updates, as the window would.
#pragma once

#include <vector>

#include "kiln/dialogs/color_dialog_shell.h"
#include "kiln/dialogs/editor_dialog_shell.h"

namespace kiln_test
{

class CEditorDialogShellStandIn : public IEditorDialogShell
{
public:
    // ---- document windows ----
    CImageDocument* GetWindowDocument(CDocumentWindow* window) override
    {
        return window && window == m_window ? m_document : nullptr;
    }
    CDocumentWindow* GetActiveDocumentWindow() override { return m_window; }

    // ---- live preview and lookup-table adjustments ----
    void BeginLivePreview(CDocumentWindow* window, DialogPreviewCallback callback) override
    {
        ++m_previewBegins;
        m_previewCallback = callback;
        if (callback)
            callback(window);
    }
    void UpdateLivePreview(CDocumentWindow* window) override
    {
        ++m_previewUpdates;
        if (m_previewCallback)
            m_previewCallback(window);
    }
    void EndLivePreview(CDocumentWindow*, int cancel) override
    {
        m_previewEnds.push_back(cancel);
        m_previewCallback = nullptr;
    }
    int ApplyChannelTables(CDocumentWindow*, const CChannelLutSet&) override
    {
        ++m_channelTableApplies;
        return m_applyResult;
    }
    int ComputeHistogram(CDocumentWindow*, long* histogram, int channel, int*) override
    {
        m_histogramChannels.push_back(channel);
        for (int i = 0; i < 256; ++i)
            histogram[i] += m_histogram[i];
        return m_histogramResult;
    }
    int HasCompositeChannel(CDocumentWindow*) override { return m_composite; }
    int GetAdjustmentChannelCount(CDocumentWindow*) override { return m_channelCount; }
    void RefreshAfterChange(CDocumentWindow*, int, int) override { ++m_refreshes; }
    void UpdateWindowNow(CDocumentWindow*) override {}
    int IsLivePreviewEnabled() override { return m_livePreviewEnabled; }
    CPreviewBox* GetPreviewBox() override { return m_previewBox; }

    // ---- the modeless dialog ----
    void EnterDialogState(HWND dialog, DLGPROC) override
    {
        if (!m_dialog)
            m_dialog = dialog;
        ++m_dialogStateEnters;
    }
    void LeaveDialogState(HWND dialog) override
    {
        if (m_dialog == dialog)
            m_dialog = nullptr;
        ++m_dialogStateLeaves;
    }
    void UpdateMenus() override { ++m_menuUpdates; }

    // ---- the image size model, New Image, Resize Image and the object dialogs ----

    // ---- Levels ----
    bool GetLevelsChannelSelection(CDocumentWindow*, CChannelSelection* selection) override
    {
        *selection = m_channelSelection;
        return m_channelSelection.m_selectedObjects > 0;
    }
    int ComputeLevelsHistograms(CDocumentWindow*, const int* channels, int count,
                                long* const* histograms, int* cancelled) override
    {
        *cancelled = m_histogramCancelled;
        for (int k = 0; k < count; ++k)
        {
            m_histogramChannels.push_back(channels[k]);
            for (int i = 0; i < 256; ++i)
                histograms[k][i] += m_channelHistograms[channels[k] & 3][i];
        }
        return m_histogramResult;
    }
    void (*GetEyedropperCursorHook())(int* cursor) override { return m_cursorHook; }
    void SetEyedropperCursorHook(void (*hook)(int* cursor)) override { m_cursorHook = hook; }
    void BeginAdjustmentEdit(CDocumentWindow*) override { ++m_adjustmentEdits; }
    CChannelSelection m_channelSelection{0, 1, 3, 7};
    long m_channelHistograms[4][256] = {};
    int m_histogramCancelled = 0;
    void (*m_cursorHook)(int* cursor) = nullptr;
    int m_adjustmentEdits = 0;

    // ---- the curve editor and Curves ----

    // ---- the parameter dialog, Selective Color and Channel Options ----

    // ---- the channel operations, Rotate, Fill and Feather ----

    // ---- the preference and sensitivity dialogs ----

    // ---- Custom Colors, the Color Index Table and Palette Options ----

    // What the test sets.
    CImageDocument* m_document = nullptr;
    CDocumentWindow* m_window = nullptr;
    CPreviewBox* m_previewBox = nullptr;
    int m_livePreviewEnabled = 0;
    int m_composite = 1;
    int m_channelCount = 4;
    int m_applyResult = 1;
    int m_histogramResult = 1;
    long m_histogram[256] = {};

    // What the dialogs asked.
    DialogPreviewCallback m_previewCallback = nullptr;
    int m_previewBegins = 0;
    int m_previewUpdates = 0;
    std::vector<int> m_previewEnds;
    int m_channelTableApplies = 0;
    std::vector<int> m_histogramChannels;
    int m_refreshes = 0;
    HWND m_dialog = nullptr;
    int m_dialogStateEnters = 0;
    int m_dialogStateLeaves = 0;
    int m_menuUpdates = 0;
};

} // namespace kiln_test
