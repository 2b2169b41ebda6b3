// Stand-ins for the file formats of the Kiln work mode: an LRG writer that notes its targets
// and an opener that makes a blank Kiln-mode object for every LRG file.
#pragma once

#include "kiln/color/color_modes.h"
#include "kiln/document/kiln_mode_files.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/pxd_file.h"

#include <string>
#include <vector>

class CScriptedKilnFiles final : public IKilnModeFiles
{
public:
    int WriteObjectsAsLrgFiles(CObjectLayer* const*, const char* const* targets, int count, int,
                               int, double, const CColorTable*, int* cancelled) override
    {
        for (int i = 0; i < count; ++i)
            m_written.emplace_back(targets[i]);
        *cancelled = m_cancel;
        return m_writeOk;
    }
    int WriteDocumentAsLrg(CComposition*, const char*, int, int*, int) override { return 0; }
    int m_writeOk = 1;
    int m_cancel = 0;
    std::vector<std::string> m_written;
};

// Opens every LRG "file" as a new blank Kiln-mode object of a fixed size; refuses from the
// n-th open on.
class COpeningSourceFiles final : public IPxdSourceFiles
{
public:
    int RelinkPxdSources(CPxdRecord*, const char*) override { return 1; }
    CObjectLayer* OpenImageFileAsObject(const char*, int formatId, int undoDepth, int,
                                        int kilnMode) override
    {
        if (m_opened++ >= m_refuseFrom || formatId != FILE_FORMAT_LRG || !kilnMode)
            return nullptr;
        auto* object = new CObjectLayer(64, 48, COLOR_MODE_RGB, MakeWhiteColor(COLOR_MODE_RGB),
                                        3, undoDepth, 1);
        return object;
    }
    int m_opened = 0;
    int m_refuseFrom = 1000;
};
