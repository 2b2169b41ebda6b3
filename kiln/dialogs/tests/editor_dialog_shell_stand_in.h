// The editor dialogs' shell for their own tests: no application and no document windows. It
// hands out the document and window the test sets, counts and records what the dialogs ask,
// and runs a preview callback once a preview begins or updates, as the window would.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kiln/dialogs/color_dialog_shell.h"
#include "kiln/dialogs/editor_dialog_shell.h"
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

    // ---- the point pickers ----
    CursorHook GetEyedropperCursorHook() override { return m_cursorHook; }
    void SetEyedropperCursorHook(CursorHook hook) override { m_cursorHook = hook; }
    CursorHook m_cursorHook = nullptr;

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
    void BeginAdjustmentEdit(CDocumentWindow*) override { ++m_adjustmentEdits; }
    CChannelSelection m_channelSelection{0, 1, 3, 7};
    long m_channelHistograms[4][256] = {};
    int m_histogramCancelled = 0;
    int m_adjustmentEdits = 0;

    // ---- the curve editor and Curves ----
    void SetDialogCursor(int cursor) override { m_cursors.push_back(cursor); }
    int RecordPreviewChannelTables(CObjectLayer*, const CChannelLutSet&) override
    {
        ++m_previewTableRecords;
        return 1;
    }
    std::vector<int> m_cursors;
    int m_previewTableRecords = 0;

    // ---- the parameter dialog, Selective Color and Channel Options ----
    void RedrawDocumentWindow(CDocumentWindow*) override { ++m_documentRedraws; }
    void GetPickerColor(int colorMode, CColor* color) override
    {
        m_pickerModes.push_back(colorMode);
        *color = m_pickerColor;
    }
    CColor m_pickerColor;
    int m_documentRedraws = 0;
    std::vector<int> m_pickerModes;

    // ---- the channel operations, Rotate, Fill and Feather ----
    void GetChannelOpsSource(CDocumentWindow*, int* colorMode, int* channels) override
    {
        *colorMode = m_channelOpsColorMode;
        *channels = m_channelOpsChannels;
    }
    void SetChannelsRefreshPending(CDocumentWindow*) override { ++m_channelsRefreshes; }
    void GetFillColor(int fillMode, int colorMode, const class CColorTable*,
                      class CColor*) override
    {
        m_fillModesAsked.push_back(fillMode);
        m_fillColorModesAsked.push_back(colorMode);
    }
    // What the test sets and what the dialogs asked.
    int m_channelOpsColorMode = 0;
    int m_channelOpsChannels = 3;
    int m_channelsRefreshes = 0;
    std::vector<int> m_fillModesAsked;
    std::vector<int> m_fillColorModesAsked;

    // ---- the preference and sensitivity dialogs ----
    void SetBilinear(int flag) override { m_bilinear = flag; }
    void SetLockImage(int flag) override { m_storedLockImage = flag; }
    void SetAtmFontsOnly(int flag) override { m_atmFontsOnly = flag; }
    void SetRulerUnit(int unit) override { m_rulerUnit = unit; }
    void SetUsePreviewBox(int flag) override { m_usePreviewBox = flag; }
    int GetScreenBitsPerPixel() override { return m_screenBits; }
    void RecompositeDocumentWindows() override { ++m_recomposites; }
    void SetUndoLevels(int levels) override { m_undoLevelCalls.push_back(levels); }
    void MarkBrushSetsModified() override { ++m_brushSetsMarked; }
    // Set by the test; -1 until the dialog hands a preference over.
    int m_screenBits = 32;
    int m_bilinear = -1;
    int m_storedLockImage = -1;
    int m_atmFontsOnly = -1;
    int m_rulerUnit = -1;
    int m_usePreviewBox = -1;
    int m_recomposites = 0;
    std::vector<int> m_undoLevelCalls;
    int m_brushSetsMarked = 0;

    // ---- Custom Colors, the Color Index Table and Palette Options ----
    void RedrawAfterColorTableChange(CImageDocument* document) override
    {
        m_colorTableRedraws.push_back(document);
    }
    std::vector<CImageDocument*> m_colorTableRedraws;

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
