// A stand-in document window for the background jobs: a composite of a given size whose stale
// tiles the test names, objects whose tiles need a given number of executions each, a zoom
// that maps client and image pixels by powers of two, and a log of everything the jobs ask of
// the user interface.
#pragma once

#include "kiln/app/render_job.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kiln_test
{

struct FakeRender
{
    CIntRect rect;
    int level;
    int budget;
};

class CFakeJobWindow : public IJobWindow
{
public:
    struct Object
    {
        CIntPoint grid;
        // Executions each tile still needs, row-major.
        std::vector<int> work;
        int releases = 0;
    };

    // An object whose every tile needs `perTile` executions.
    void AddObject(CIntPoint grid, int perTile)
    {
        m_objects.push_back({grid, std::vector<int>(grid.x * grid.y, perTile), 0});
    }

    int IsKilnMode() override { return m_kiln; }
    void BeginWorkCount() override { ++m_workCounts; }
    int GetObjectCount() override { return static_cast<int>(m_objects.size()); }
    CIntPoint GetObjectTileGrid(int object) override { return m_objects[object].grid; }
    int CountTileUpdate(int object, CIntPoint tile, int* total) override
    {
        const Object& o = m_objects[object];
        *total += o.work[tile.y * o.grid.x + tile.x];
        return !m_failCount;
    }
    int UpdateTile(int object, CIntPoint tile, int, int* cancelled, IProgressJob* job,
                   int* budget) override
    {
        *cancelled = 0;
        m_updates.push_back({object, tile.y * m_objects[object].grid.x + tile.x});
        if (m_failUpdate)
            return 0;
        int& left = m_objects[object].work[tile.y * m_objects[object].grid.x + tile.x];
        while (left > 0 && (*budget == -1 || *budget > 0))
        {
            --left;
            job->Step();
            if (*budget > 0)
                --*budget;
        }
        return 1;
    }
    void ReleaseObjectHistory(int object) override
    {
        ++m_objects[object].releases;
        m_log.push_back("release " + std::to_string(object));
    }
    int GetViewLevel() override { return m_viewLevel; }
    int GetOverviewLevel() override { return m_overviewLevel; }
    CIntPoint GetViewLevelSize() override { return m_size; }
    int IsCompositeTileStale(CIntPoint tile) override
    {
        return m_stale.count({tile.x, tile.y}) ? 1 : 0;
    }

    CIntRect GetClientRect() override { return m_client; }
    int GetZoom() override { return m_zoom; }
    CIntRect ViewRectToImage(const CIntRect& r) override
    {
        return m_zoom >= 0 ? CIntRect::ShiftRight(r, m_zoom) : CIntRect::ShiftLeft(r, -m_zoom);
    }
    CIntRect ImageRectToView(const CIntRect& r) override
    {
        return m_zoom >= 0 ? CIntRect::ShiftLeft(r, m_zoom) : CIntRect::ShiftRight(r, -m_zoom);
    }
    int RenderRectAtLevel(const CIntRect& rect, int level, int* budget, int, int,
                          int* cancelled) override
    {
        m_renders.push_back({rect, level, *budget});
        if (*budget != -1)
            *budget = std::max(0, *budget - m_renderCost);
        *cancelled = m_cancelRender;
        return m_renderResult;
    }
    int PrepareRectAtLevel(const CIntRect&, int, int* counter) override
    {
        *counter += m_prepareWork;
        ++m_prepares;
        return 1;
    }
    void IntersectClip(const CIntRect& rect) override { m_clips.push_back(rect); }
    void SetProgressText(const char* text) override { m_texts.emplace_back(text); }

    int HasStatusBar() override { return m_statusBar; }
    void BeginProgressBar(int total) override { m_barTotals.push_back(total); }
    void StepProgressBar() override { ++m_barSteps; }
    void RepaintStatusBar() override { m_log.push_back("status bar"); }

    void RefreshChannelsPalette() override { m_log.push_back("channels"); }
    void RebuildObjectOutlines() override { m_log.push_back("view"); }
    void RefreshObjectsPalette() override { m_log.push_back("objects"); }
    void RefreshMenus() override { m_log.push_back("menu"); }
    void RefreshMemorySize() override { m_log.push_back("document"); }

    int m_kiln = 0;
    int m_viewLevel = 0;
    int m_overviewLevel = 0;
    CIntPoint m_size{512, 512};
    std::set<std::pair<int, int>> m_stale;
    CIntRect m_client{0, 0, 512, 512};
    int m_zoom = 0;
    int m_renderCost = 0;
    int m_renderResult = 1;
    int m_cancelRender = 0;
    int m_prepareWork = 0;
    int m_failCount = 0;
    int m_failUpdate = 0;
    int m_statusBar = 0;

    std::vector<Object> m_objects;
    int m_workCounts = 0;
    int m_prepares = 0;
    std::vector<std::pair<int, int>> m_updates;
    std::vector<FakeRender> m_renders;
    std::vector<CIntRect> m_clips;
    std::vector<std::string> m_texts;
    std::vector<std::string> m_log;
    std::vector<int> m_barTotals;
    int m_barSteps = 0;
};

} // namespace kiln_test
