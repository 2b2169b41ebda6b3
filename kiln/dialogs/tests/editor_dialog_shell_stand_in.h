// The editor dialogs' shell for their own tests: no application and no document windows. It
// hands out the document and window the test sets, counts and records what the dialogs ask,
// and runs a preview callback once a preview begins or updates, as the window would.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kiln/color/color_table.h"
#include "kiln/dialogs/editor_dialog_shell.h"
#include "kiln/document/composition.h"
#include "kiln/foundation/color_values.h"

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
    void GetBackgroundColor(int colorMode, const CColorTable*, CColor* color) override
    {
        m_backgroundModes.push_back(colorMode);
        *color = m_background;
    }
    int BuildSwatchesColorTable(CColorTable* table) override
    {
        for (int i = 0; i < 256; ++i)
            table->SetEntry(i, static_cast<std::uint8_t>(i), 0, static_cast<std::uint8_t>(255 - i));
        return 1;
    }
    int GetUndoLevels() override { return m_undoLevels; }
    int GetLockImage() override { return m_lockImage; }
    // Keeps the composition, as the document would.
    int OpenNewDocument(CComposition* composition) override
    {
        m_newCompositions.emplace_back(composition);
        return m_openResult;
    }
    CIntPoint GetRulerOrigin(CDocumentWindow*) override { return m_rulerOrigin; }
    void ResizeObjectTo(CDocumentWindow*, CIntPoint size, CObjectLayer* object) override
    {
        m_resizedTo.push_back(size);
        m_resizedObject = object;
    }
    void DrawObjectOutlines(CDocumentWindow*) override { ++m_outlineDraws; }
    void ResetObjectOutlines(CDocumentWindow*) override { ++m_outlineResets; }
    void InvalidateImageRect(CDocumentWindow*, const CIntRect& rect) override
    {
        m_invalidated.push_back(rect);
    }
    void InvalidateAllAndRefresh(CDocumentWindow*) override { ++m_allRefreshes; }
    void DrawRulers(CDocumentWindow*) override { ++m_rulerDraws; }
    void InvalidateObjectsList() override { ++m_objectListInvalidations; }

    CColor m_background;
    int m_undoLevels = 4;
    int m_lockImage = 0;
    int m_openResult = 1;
    CIntPoint m_rulerOrigin;
    std::vector<int> m_backgroundModes;
    std::vector<std::unique_ptr<CComposition>> m_newCompositions;
    std::vector<CIntPoint> m_resizedTo;
    CObjectLayer* m_resizedObject = nullptr;
    int m_outlineDraws = 0;
    int m_outlineResets = 0;
    std::vector<CIntRect> m_invalidated;
    int m_allRefreshes = 0;
    int m_rulerDraws = 0;
    int m_objectListInvalidations = 0;

    // ---- Levels ----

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
