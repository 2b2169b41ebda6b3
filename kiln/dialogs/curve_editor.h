// The graph of the Curves dialog: one smooth curve per channel entry in a 160 x 160 graph drawn
// inside the dialog, edited with the mouse in one of five modes, by the dialog's node boxes or
// from an eyedropper sample, and sampled into the entry's 256-entry table after every change.
// It also reads and writes the ".crv" curve file.
#pragma once

#include <win32.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "kiln/foundation/int_geometry.h"
#include "kiln/ui/curve_point_list.h"

class CChannelLutSet;
class CColor;
class CDocumentWindow;

// Editing modes; mode 6 (an arc) has no button and is refused in files.
constexpr int CURVE_MODE_FREE = 1;
constexpr int CURVE_MODE_THREE_POINT = 2;
constexpr int CURVE_MODE_SHIFT = 3;
constexpr int CURVE_MODE_SLOPE = 4;
constexpr int CURVE_MODE_S_CURVE = 5;
constexpr int CURVE_MODE_ARC = 6;

// Pick modes of the eyedropper buttons.
constexpr int CURVE_PICK_NONE = 0;
constexpr int CURVE_PICK_BLACK = 1;
constexpr int CURVE_PICK_WHITE = 3;

constexpr int CURVE_GRAPH_SIZE = 160;
// The most curves a file or an editor holds: a composite entry and one per table of a
// recorded table block.
constexpr int CURVE_MAX_ENTRIES = 33;
// The whole-curve modes move nodes past the graph's top and bottom (the tables clip them); this
// far and no further, so that what the editor writes a file can hold and read back.
constexpr int CURVE_HEIGHT_SLACK = 16 * CURVE_GRAPH_SIZE;
// The box nodes of mode 2 and the quarter nodes of mode 5.
constexpr int CURVE_BOX_NODES = 5;

// Cursors the graph shows.
constexpr int CURVE_CURSOR_ARROW = 1;
constexpr int CURVE_CURSOR_CROSS = 21;
constexpr int CURVE_CURSOR_GRAB = 33;

// A curve file as read: its mode and each record's whole-number nodes.
struct CCurveFileContents
{
    std::int32_t m_mode = 0;
    std::vector<std::vector<CIntPoint>> m_curves;
};

// Reads a whole ".crv" file from an open handle and checks it: mode 1-5, 1..CURVE_MAX_ENTRIES
// curves, each of 2..CURVE_MAX_NODES nodes in increasing x inside the graph (heights within the
// graph in modes 1 and 2, within CURVE_HEIGHT_SLACK of it otherwise), five nodes each in modes
// 2 and 5. 1 when everything was read and sound; 0 otherwise, with *contents left as it was.
int ReadCurveFileContents(int file, CCurveFileContents* contents);
// Writes the mode, the curve count and every record; 1 when every write succeeded.
int WriteCurveFileContents(int file, const CCurveFileContents& contents);
// Whether the contents are what ReadCurveFileContents accepts.
bool IsCurveFileContentsSound(const CCurveFileContents& contents);
// Whether one curve's nodes are sound for a mode's file.
bool IsCurveSoundForMode(int mode, const std::vector<CIntPoint>& nodes);

class CCurveEditor
{
public:
    // n entries (1..CURVE_MAX_ENTRIES), each with the two-node diagonal, mode 1 and identity
    // tables. dialog may be null (nothing is drawn, no box written); window is the document
    // window the preview and the tables go to; colorMode is its composition's, and composite
    // tells whether entry 0 stands for every channel.
    CCurveEditor(HWND dialog, CIntPoint origin, CIntPoint size, int n, const int inputIds[5],
                 const int outputIds[5], bool paletteMode, CDocumentWindow* window,
                 int colorMode, bool composite);
    ~CCurveEditor();
    CCurveEditor(const CCurveEditor&) = delete;
    CCurveEditor& operator=(const CCurveEditor&) = delete;

    bool IsValid() const;

    void SelectEntry(int entry);
    void ChangeMode(int mode);
    void SetPickMode(int pickMode) { m_pickMode = pickMode; }
    int GetMode() const { return m_mode; }
    int GetPickMode() const { return m_pickMode; }
    int GetEntry() const { return m_entry; }
    int GetEntryCount() const { return static_cast<int>(m_curves.size()); }
    bool IsPaletteMode() const { return m_paletteMode; }

    // The pointer at a dialog point: the cursor and the readout.
    void OnMouseMove(CIntPoint point);
    // A press at a dialog point; true when it lies in the graph (edges included), after the
    // mode's drag ran until the button was released.
    bool OnButtonDown(CIntPoint point);
    // Node i of the current curve to the percentages (-1 keeps a coordinate); false when the
    // node does not exist or the place breaks the spacing rules.
    bool SetNodeFromPercent(int node, long inputPercent, long outputPercent);
    void RefreshTableAndPreview();
    // The graph cleared, the handles recomputed and the current curve drawn.
    void Redraw();
    // The boxes of the first five nodes.
    void ShowNodeBoxes();

    // The file at an open handle; Read replaces the curves only when the whole file is sound.
    bool Read(int file);
    bool Write(int file) const;

    void SetEndsFromSample(int colorMode, const CColor& color);
    void ShowSampleMark(int colorMode, const CColor& color, int pressed);
    bool IsSampleMarkShown() const { return m_markShown; }
    CIntPoint GetSampleMark() const { return m_mark; }

    // The tables on the document window, recorded as one step per selected object.
    int ApplyToDocument();

    const CChannelLutSet& GetTables() const { return *m_tables; }
    const CCurvePointList& GetCurve(int entry) const { return *m_curves[entry]; }
    CCurvePointList& GetCurve(int entry) { return *m_curves[entry]; }
    // The readout's texts as last drawn ("" when blank).
    const char* GetInputReadout() const { return m_readoutText[0]; }
    const char* GetOutputReadout() const { return m_readoutText[1]; }
    int GetCursor() const { return m_cursor; }
    void SetReadoutBoxes(const RECT& input, const RECT& output);
    // Draws the readout's texts again (after the dialog was painted over them).
    void RepaintReadout();

private:
    CCurvePointList& Current() { return *m_curves[m_entry]; }
    CIntPoint ToGraph(CIntPoint point) const { return point - m_origin; }
    bool InGraph(CIntPoint p) const;
    void SetCursor(int cursor);
    void ShowReadout(CIntPoint p);
    void BlankReadout();
    void DrawReadoutBox(int box, const char* text);
    void DrawCurve();
    void DrawMark();
    void ResetCurves();
    // The mode's starting curve.
    void ResetCurve(CCurvePointList& curve) const;
    static std::vector<CIntPoint> NodesOf(const CCurvePointList& curve);
    void RebuildTable(int entry);
    void MoveNode(CCurveNode* node, CIntPoint p);
    void KeepHeights(CCurvePointList& curve);
    void UpdateNodeBox(int index, CIntPoint p);
    void DragFreeNode(CIntPoint p);
    void DragBoxNode(CIntPoint p);
    void DragWholeCurve(CIntPoint p);
    void ApplyModeDrag(CIntPoint delta);
    void MoveFirstTo(CCurvePointList& curve, double v);
    void MoveLastTo(CCurvePointList& curve, double v);
    CIntPoint PointerInGraph() const;

    HWND m_dialog;
    CIntPoint m_origin;
    CIntPoint m_size;
    std::vector<std::unique_ptr<CCurvePointList>> m_curves;
    std::unique_ptr<CChannelLutSet> m_tables;
    int m_entry = 0;
    int m_mode = CURVE_MODE_FREE;
    int m_pickMode = CURVE_PICK_NONE;
    CCurveNode* m_selected = nullptr;
    bool m_paletteMode;
    CDocumentWindow* m_window;
    int m_colorMode;
    bool m_composite;
    int m_inputIds[5];
    int m_outputIds[5];
    RECT m_readout[2]{};
    char m_readoutText[2][16] = {"", ""};
    int m_cursor = CURVE_CURSOR_ARROW;
    bool m_markShown = false;
    CIntPoint m_mark;
};
