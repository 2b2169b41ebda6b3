// Image documents with a selection shell that records what the Select commands and the Objects
// palette's commands ask of the windows, palettes and dialogs.
#pragma once

#include "kiln/testing/image_document_fixture.h"

#include "kiln/document/selection_shell.h"
#include "kiln/kernels/color_range.h"

#include <cstring>
#include <map>

class CRecordingSelectionShell final : public ISelectionShell
{
public:
    void SelectTool(int tool) override { m_tool = tool; }
    void SyncPathsToolButtons() override { Log("pen buttons"); }
    int GetMaskSettings(int colorMode, std::uint8_t* record) override
    {
        m_maskSettingsMode = colorMode;
        if (!m_hasMaskPalette)
            return 0;
        std::memcpy(record, m_maskRecord, COLOR_RANGE_RECORD_BYTES);
        return 1;
    }
    CIntRect GetOutlinedObjectsBounds(CDocumentWindow*) override { return m_outlined; }
    void InvalidateImageRect(CDocumentWindow* window, const CIntRect& rect) override
    {
        m_invalidated.emplace_back(window, rect);
    }
    CIntPoint ScreenPointToImage(CDocumentWindow* window, CIntPoint screen) override
    {
        return screen - m_screenOrigin[window];
    }
    CImageDocument* GetWindowDocument(CDocumentWindow* window) override
    {
        return m_documents.count(window) ? m_documents[window] : nullptr;
    }
    void ShowNewObjectDialog(int* colorMode, double resolution, int unit) override
    {
        m_newObjectMode = *colorMode;
        m_newObjectResolution = resolution;
        m_newObjectUnit = unit;
        Log("new object dialog");
    }

    void Log(const char* call) { m_calls.emplace_back(call); }
    bool Called(const char* call) const
    {
        return std::find(m_calls.begin(), m_calls.end(), call) != m_calls.end();
    }

    int m_tool = -1;
    bool m_hasMaskPalette = false;
    std::uint8_t m_maskRecord[COLOR_RANGE_RECORD_BYTES] = {};
    int m_maskSettingsMode = -1;
    CIntRect m_outlined;
    std::vector<std::pair<CDocumentWindow*, CIntRect>> m_invalidated;
    std::map<CDocumentWindow*, CIntPoint> m_screenOrigin;
    std::map<CDocumentWindow*, CImageDocument*> m_documents;
    int m_newObjectMode = -1;
    double m_newObjectResolution = 0;
    int m_newObjectUnit = -1;
    std::vector<std::string> m_calls;
};

class CSelectionDocumentFixture : public CImageDocumentFixture
{
protected:
    void SetUp() override
    {
        CImageDocumentFixture::SetUp();
        m_previousSelection = g_selectionShellService.Get();
        g_selectionShellService.Install(&m_selection);
    }
    void TearDown() override
    {
        g_selectionShellService.Install(m_previousSelection);
        CImageDocumentFixture::TearDown();
    }

    CRecordingSelectionShell m_selection;
    ISelectionShell* m_previousSelection = nullptr;
};
