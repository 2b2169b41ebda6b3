#include "kiln/document/image_document.h"

#include "kiln/document/composition.h"

CServiceSlot<IDocumentWindows> g_documentWindowsService("document windows");
CServiceSlot<IDocumentShell> g_documentShellService("document shell");

namespace
{
int g_untitledCounter = 0;
}

int CImageDocument::GetUntitledCounter() { return g_untitledCounter; }
void CImageDocument::SetUntitledCounter(int value) { g_untitledCounter = value; }

CImageDocument::CImageDocument(CComposition* composition, CIntPoint windowSize,
                               const char* filePath, int format)
    : m_composition(composition), m_filePath(nullptr), m_fileFormat(format),
      m_firstActivation(1), m_untitledNumber(0), m_memorySize(0), m_windowSize(windowSize),
      m_window(nullptr)
{
    (void)filePath;
}

CImageDocument::~CImageDocument() { delete m_composition; }

void CImageDocument::Activate(int) {}
int CImageDocument::QueryClose() { return 1; }
int CImageDocument::GetColorMode() const { return m_composition->GetColorMode(); }
int CImageDocument::GetMaskMode() const { return m_composition->GetMaskMode(); }
int CImageDocument::IsKilnMode() const { return m_composition->IsKilnMode(); }
void CImageDocument::GetFilePath(char* out) const { out[0] = 0; }
int CImageDocument::HasFilePath() const { return m_filePath && m_filePath[0]; }
void CImageDocument::GetDisplayName(char* out) const { out[0] = 0; }
int CImageDocument::IsActive() const { return 0; }
int CImageDocument::GetFitLevel() const { return 0; }
void CImageDocument::FormatTitle(char* out, int) const { out[0] = 0; }
void CImageDocument::FormatMemorySize(char* out) const { out[0] = 0; }
void CImageDocument::RefreshMemorySize() {}
int CImageDocument::CommitTransforms() { return 1; }
void CImageDocument::RestartRenderJob() {}
int CImageDocument::ApplyGcrUcr(int, int, int, int, int) { return 1; }
