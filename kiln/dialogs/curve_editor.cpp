#include "kiln/dialogs/curve_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "kiln/color/color_conversion.h"
#include "kiln/color/color_modes.h"
#include "kiln/dialogs/editor_dialog_shell.h"
#include "kiln/foundation/color_values.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/kernels/lut_set.h"
#include "kiln/palettes/preview_box.h"
#include "kiln/ui/dialog_items.h"
#include "kiln/ui/shared_draw.h"
#include "kiln/ui/window_helpers.h"

namespace
{

constexpr double FREE_MARGIN = 8.0;
constexpr double END_CLAMP_MARGIN = 6.0;
constexpr double NODE_SPACING = 6.0;

bool IsBoxMode(int mode)
{
    return mode == CURVE_MODE_THREE_POINT || mode == CURVE_MODE_S_CURVE;
}

bool InBounds(const CIntRect& bounds, CIntPoint p)
{
    return p.x >= bounds.left && p.x <= bounds.right && p.y >= bounds.top && p.y <= bounds.bottom;
}

int Percent(double x)
{
    return static_cast<int>(std::trunc(x * 100.0 / CURVE_GRAPH_SIZE));
}

// The sample's channel as a byte value; -1 beyond 255.
int SampleValue(const CColor& color, int channel)
{
    const int v = color.GetChannel(channel);
    return v > 255 ? -1 : v;
}

int GreyValue(int colorMode, const CColor& color)
{
    CColor grey;
    ConvertColor(colorMode, color, COLOR_MODE_GRAY, &grey);
    return grey.GetChannel(0);
}

} // namespace

// ---- the curve file ------------------------------------------------------------------------

bool IsCurveSoundForMode(int mode, const std::vector<CIntPoint>& nodes)
{
    // Modes 1 and 2 keep every node inside the graph; the whole-curve modes move them past it.
    const int slack = mode <= CURVE_MODE_THREE_POINT ? 0 : CURVE_HEIGHT_SLACK;
    const std::size_t n = nodes.size();
    if (n < 2 || n > static_cast<std::size_t>(CURVE_MAX_NODES))
        return false;
    if (IsBoxMode(mode) && n != static_cast<std::size_t>(CURVE_BOX_NODES))
        return false;
    for (std::size_t i = 0; i < n; ++i)
    {
        const CIntPoint p = nodes[i];
        if (p.x < 0 || p.x > CURVE_GRAPH_SIZE || p.y < -slack || p.y > CURVE_GRAPH_SIZE + slack)
            return false;
        if (i > 0 && p.x <= nodes[i - 1].x)
            return false;
    }
    return true;
}

bool IsCurveFileContentsSound(const CCurveFileContents& contents)
{
    const int mode = contents.m_mode;
    if (mode < CURVE_MODE_FREE || mode > CURVE_MODE_S_CURVE)
        return false;
    const std::size_t count = contents.m_curves.size();
    if (count < 1 || count > static_cast<std::size_t>(CURVE_MAX_ENTRIES))
        return false;
    for (const std::vector<CIntPoint>& nodes : contents.m_curves)
        if (!IsCurveSoundForMode(mode, nodes))
            return false;
    return true;
}

int ReadCurveFileContents(int file, CCurveFileContents* contents)
{
    CCurveFileContents read;
    std::int32_t count = 0;
    if (!FileReadInt32(file, &read.m_mode, ORDER_BIG_ENDIAN) ||
        !FileReadInt32(file, &count, ORDER_BIG_ENDIAN))
        return 0;
    if (read.m_mode < CURVE_MODE_FREE || read.m_mode > CURVE_MODE_S_CURVE || count < 1 ||
        count > CURVE_MAX_ENTRIES)
        return 0;
    for (std::int32_t k = 0; k < count; ++k)
    {
        std::int32_t nodes = 0;
        if (!FileReadInt32(file, &nodes, ORDER_BIG_ENDIAN) || nodes < 2 || nodes > CURVE_MAX_NODES)
            return 0;
        std::vector<std::int32_t> values(static_cast<std::size_t>(nodes) * 2);
        if (!FileReadInt32Array(file, values.data(), static_cast<long>(values.size()),
                                ORDER_BIG_ENDIAN))
            return 0;
        std::vector<CIntPoint> curve;
        for (std::int32_t i = 0; i < nodes; ++i)
            curve.emplace_back(values[2 * i], values[2 * i + 1]);
        read.m_curves.push_back(std::move(curve));
    }
    if (!IsCurveFileContentsSound(read))
        return 0;
    *contents = std::move(read);
    return 1;
}

int WriteCurveFileContents(int file, const CCurveFileContents& contents)
{
    if (!FileWriteInt32(file, contents.m_mode, ORDER_BIG_ENDIAN) ||
        !FileWriteInt32(file, static_cast<std::int32_t>(contents.m_curves.size()),
                        ORDER_BIG_ENDIAN))
        return 0;
    for (const std::vector<CIntPoint>& nodes : contents.m_curves)
    {
        if (!FileWriteInt32(file, static_cast<std::int32_t>(nodes.size()), ORDER_BIG_ENDIAN))
            return 0;
        for (const CIntPoint& p : nodes)
            if (!FileWriteInt32(file, p.x, ORDER_BIG_ENDIAN) ||
                !FileWriteInt32(file, p.y, ORDER_BIG_ENDIAN))
                return 0;
    }
    return 1;
}

// ---- the editor ----------------------------------------------------------------------------

CCurveEditor::CCurveEditor(HWND dialog, CIntPoint origin, CIntPoint size, int n,
                           const int inputIds[5], const int outputIds[5], bool paletteMode,
                           CDocumentWindow* window, int colorMode, bool composite)
    : m_dialog(dialog), m_origin(origin), m_size(size), m_paletteMode(paletteMode),
      m_window(window), m_colorMode(colorMode), m_composite(composite)
{
    for (int i = 0; i < 5; ++i)
    {
        m_inputIds[i] = inputIds[i];
        m_outputIds[i] = outputIds[i];
    }
    if (n < 1 || n > CURVE_MAX_ENTRIES)
        return;
    for (int k = 0; k < n; ++k)
    {
        m_curves.push_back(std::make_unique<CCurvePointList>(origin, origin + size));
        m_curves.back()->ResetEnds();
    }
    m_tables = std::make_unique<CChannelLutSet>(n);
    if (m_tables->IsValid())
        m_tables->SetIdentity();
}

CCurveEditor::~CCurveEditor() = default;

bool CCurveEditor::IsValid() const
{
    return !m_curves.empty() && m_tables && m_tables->IsValid();
}

void CCurveEditor::SetReadoutBoxes(const RECT& input, const RECT& output)
{
    m_readout[0] = input;
    m_readout[1] = output;
}

bool CCurveEditor::InGraph(CIntPoint p) const
{
    return p.x >= 0 && p.x <= m_size.x && p.y >= 0 && p.y <= m_size.y;
}

void CCurveEditor::SetCursor(int cursor)
{
    m_cursor = cursor;
    GetEditorDialogShell()->SetDialogCursor(cursor);
}

void CCurveEditor::DrawReadoutBox(int box, const char* text)
{
    if (std::strcmp(m_readoutText[box], text) == 0)
        return;
    std::snprintf(m_readoutText[box], sizeof m_readoutText[box], "%s", text);
    if (m_dialog)
        DrawTextInBox(m_dialog, m_readout[box],
                      POINT{m_readout[box].left + 2, m_readout[box].top + 1}, text);
}

void CCurveEditor::RepaintReadout()
{
    if (!m_dialog)
        return;
    for (int box = 0; box < 2; ++box)
        DrawTextInBox(m_dialog, m_readout[box],
                      POINT{m_readout[box].left + 2, m_readout[box].top + 1}, m_readoutText[box]);
}

void CCurveEditor::ShowReadout(CIntPoint p)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", p.x * 100 / CURVE_GRAPH_SIZE);
    DrawReadoutBox(0, text);
    std::snprintf(text, sizeof text, "%d", 100 - p.y * 100 / CURVE_GRAPH_SIZE);
    DrawReadoutBox(1, text);
}

void CCurveEditor::BlankReadout()
{
    DrawReadoutBox(0, "");
    DrawReadoutBox(1, "");
}

void CCurveEditor::OnMouseMove(CIntPoint point)
{
    const CIntPoint p = ToGraph(point);
    if (!InGraph(p))
    {
        SetCursor(CURVE_CURSOR_ARROW);
        BlankReadout();
        return;
    }
    int cursor = CURVE_CURSOR_GRAB;
    if (m_mode == CURVE_MODE_FREE)
        cursor = Current().HitNode(p.x, FREE_MARGIN) ? CURVE_CURSOR_GRAB : CURVE_CURSOR_CROSS;
    else if (m_mode == CURVE_MODE_THREE_POINT)
        cursor = Current().HitZone(p.x) ? CURVE_CURSOR_GRAB : CURVE_CURSOR_CROSS;
    else if (m_mode < CURVE_MODE_FREE || m_mode > CURVE_MODE_ARC)
        cursor = CURVE_CURSOR_ARROW;
    SetCursor(cursor);
    ShowReadout(p);
}

CIntPoint CCurveEditor::PointerInGraph() const
{
    POINT p{};
    GetCursorPos(&p);
    if (m_dialog)
        ScreenToClient(m_dialog, &p);
    return ToGraph(CIntPoint(p.x, p.y));
}

bool CCurveEditor::OnButtonDown(CIntPoint point)
{
    const CIntPoint p = ToGraph(point);
    if (!InGraph(p) || !IsValid())
        return false;
    SetCursor(CURVE_CURSOR_CROSS);
    switch (m_mode)
    {
    case CURVE_MODE_FREE:
        DragFreeNode(p);
        break;
    case CURVE_MODE_THREE_POINT:
        DragBoxNode(p);
        break;
    case CURVE_MODE_SHIFT:
    case CURVE_MODE_SLOPE:
    case CURVE_MODE_S_CURVE:
        DragWholeCurve(p);
        break;
    default:
        // The arc has no button; a press in it does nothing.
        return true;
    }
    RefreshTableAndPreview();
    return true;
}

void CCurveEditor::MoveNode(CCurveNode* node, CIntPoint p)
{
    node->x = p.x;
    node->y = p.y;
    Current().Smooth();
    Redraw();
}

void CCurveEditor::DragFreeNode(CIntPoint p)
{
    CCurvePointList& curve = Current();
    CCurveNode* node = curve.HitNode(p.x, FREE_MARGIN);
    // A press at or past an end node takes that node: a node inserted before the first or
    // after the last would become an end node out of order.
    if (!node && p.x <= curve.First()->x)
        node = curve.First();
    if (!node && p.x >= curve.Last()->x)
        node = curve.Last();
    if (node)
    {
        m_selected = node;
        MoveNode(node, p);
    }
    else
    {
        curve.SetCurrent(curve.FindInsertAfter(p.x));
        m_selected = new CCurveNode(p.x, p.y);
        curve.Insert(m_selected, true);
        Redraw();
    }
    const CIntPoint pressed = p;
    const CIntRect bounds = curve.DragBounds(m_selected, FREE_MARGIN);
    const bool end = m_selected == curve.First() || m_selected == curve.Last();
    CIntPoint last = p;
    bool movedBack = false;
    while (IsLeftButtonDown())
    {
        CIntPoint q = PointerInGraph();
        if (end)
            curve.ClampEndNode(m_selected, &q, FREE_MARGIN);
        if (q != last)
        {
            if (InBounds(bounds, q))
            {
                MoveNode(m_selected, q);
                movedBack = false;
            }
            else if (!movedBack)
            {
                MoveNode(m_selected, pressed);
                movedBack = true;
            }
            last = q;
        }
        if (InGraph(q))
            ShowReadout(q);
        else
            BlankReadout();
    }
    if (!InBounds(bounds, last) && !end)
    {
        curve.SetCurrent(m_selected);
        curve.RemoveCurrent();
        curve.Smooth();
        Redraw();
    }
    m_selected = nullptr;
}

void CCurveEditor::UpdateNodeBox(int index, CIntPoint p)
{
    if (!m_dialog || index < 0 || index >= CURVE_BOX_NODES)
        return;
    const long input = p.x * 100 / CURVE_GRAPH_SIZE;
    const long output = 100 - p.y * 100 / CURVE_GRAPH_SIZE;
    if (GetDialogItemLong(m_dialog, m_inputIds[index]) != input)
    {
        SetDialogItemInt(m_dialog, m_inputIds[index], static_cast<int>(input));
        SelectDialogItemText(m_dialog, m_inputIds[index]);
    }
    else if (GetDialogItemLong(m_dialog, m_outputIds[index]) != output)
    {
        SetDialogItemInt(m_dialog, m_outputIds[index], static_cast<int>(output));
        SelectDialogItemText(m_dialog, m_outputIds[index]);
    }
}

void CCurveEditor::DragBoxNode(CIntPoint p)
{
    CCurvePointList& curve = Current();
    CCurveNode* node = curve.HitZone(p.x);
    if (!node)
        return;
    const int index = curve.IndexOf(node);
    auto alongOneAxis = [node](CIntPoint* q) {
        if (IsAltDown())
            q->y = static_cast<int>(node->y);
        else
            q->x = static_cast<int>(node->x);
    };
    alongOneAxis(&p);
    UpdateNodeBox(index, p);
    MoveNode(node, p);
    const CIntRect bounds = curve.DragBounds(node, FREE_MARGIN);
    const bool end = node == curve.First() || node == curve.Last();
    CIntPoint last = p;
    while (IsLeftButtonDown())
    {
        CIntPoint q = PointerInGraph();
        if (end)
            curve.ClampEndNode(node, &q, END_CLAMP_MARGIN);
        alongOneAxis(&q);
        if (q == last)
            continue;
        q.x = std::clamp(q.x, bounds.left, std::max(bounds.left, bounds.right));
        q.y = std::clamp(q.y, bounds.top, bounds.bottom);
        if (q == last)
            continue;
        UpdateNodeBox(index, q);
        MoveNode(node, q);
        last = q;
    }
}

void CCurveEditor::KeepHeights(CCurvePointList& curve)
{
    for (CCurveNode* node = curve.First(); node; node = node->next)
        node->y = std::clamp(node->y, static_cast<double>(-CURVE_HEIGHT_SLACK),
                             static_cast<double>(CURVE_GRAPH_SIZE + CURVE_HEIGHT_SLACK));
}

void CCurveEditor::ApplyModeDrag(CIntPoint delta)
{
    CCurvePointList& curve = Current();
    switch (m_mode)
    {
    case CURVE_MODE_SHIFT:
        curve.ShiftAll(delta);
        break;
    case CURVE_MODE_SLOPE:
        curve.RaiseLast(delta);
        break;
    case CURVE_MODE_S_CURVE:
        curve.OpposeQuarterNodes(delta);
        break;
    case CURVE_MODE_ARC:
        curve.RaiseInnerNodes(delta);
        break;
    default:
        return;
    }
    KeepHeights(curve);
    curve.Smooth();
    Redraw();
}

void CCurveEditor::DragWholeCurve(CIntPoint p)
{
    CIntPoint last = p;
    while (IsLeftButtonDown())
    {
        const CIntPoint q = PointerInGraph();
        if (q != last)
        {
            ApplyModeDrag(q - last);
            last = q;
        }
        if (InGraph(q))
            ShowReadout(q);
        else
            BlankReadout();
    }
}

void CCurveEditor::ResetCurve(CCurvePointList& curve) const
{
    curve.ResetEnds();
    if (IsBoxMode(m_mode))
    {
        curve.SetCurrent(curve.First());
        curve.Insert(new CCurveNode(40, 120), false);
        curve.Insert(new CCurveNode(80, 80), false);
        curve.Insert(new CCurveNode(120, 40), false);
    }
    curve.Smooth();
}

void CCurveEditor::ResetCurves()
{
    for (auto& curve : m_curves)
        ResetCurve(*curve);
}

std::vector<CIntPoint> CCurveEditor::NodesOf(const CCurvePointList& curve)
{
    std::vector<CIntPoint> nodes;
    for (const CCurveNode* node = curve.First(); node; node = node->next)
        nodes.emplace_back(static_cast<int>(std::trunc(node->x)),
                           static_cast<int>(std::trunc(node->y)));
    return nodes;
}

void CCurveEditor::ChangeMode(int mode)
{
    if (!IsValid())
        return;
    m_mode = mode;
    ResetCurves();
    if (mode == CURVE_MODE_THREE_POINT)
        ShowNodeBoxes();
    m_selected = nullptr;
    m_tables->SetIdentity();
    RefreshTableAndPreview();
    Redraw();
}

void CCurveEditor::ShowNodeBoxes()
{
    if (!m_dialog || !IsValid())
        return;
    int i = 0;
    for (CCurveNode* node = Current().First(); node && i < CURVE_BOX_NODES; node = node->next, ++i)
    {
        SetDialogItemInt(m_dialog, m_inputIds[i], Percent(node->x));
        SetDialogItemInt(m_dialog, m_outputIds[i],
                         static_cast<int>(std::trunc(100.0 - node->y * 100.0 / CURVE_GRAPH_SIZE)));
    }
}

bool CCurveEditor::SetNodeFromPercent(int index, long inputPercent, long outputPercent)
{
    if (!IsValid())
        return false;
    CCurvePointList& curve = Current();
    CCurveNode* node = curve.NodeAt(index);
    if (!node)
        return false;
    const double x = inputPercent == -1
                         ? std::trunc(node->x)
                         : std::trunc(static_cast<double>(inputPercent) * CURVE_GRAPH_SIZE / 100.0);
    const double y =
        outputPercent == -1
            ? std::trunc(node->y)
            : std::trunc(CURVE_GRAPH_SIZE - static_cast<double>(outputPercent) * CURVE_GRAPH_SIZE / 100.0);
    const double low = node->previous ? node->previous->x + NODE_SPACING : 0.0;
    const double high = node->next ? node->next->x - NODE_SPACING : CURVE_GRAPH_SIZE;
    if (x < low || x > high || y < 0.0 || y > CURVE_GRAPH_SIZE)
        return false;
    node->x = x;
    node->y = y;
    curve.Smooth();
    m_selected = node;
    Redraw();
    return true;
}

void CCurveEditor::RebuildTable(int entry)
{
    m_tables->SetFromCurve(static_cast<double>(m_size.x), entry, *m_curves[entry]);
}

void CCurveEditor::RefreshTableAndPreview()
{
    if (!IsValid())
        return;
    RebuildTable(m_entry);
    IEditorDialogShell* shell = GetEditorDialogShell();
    if (m_paletteMode)
    {
        if (CPreviewBox* box = shell->GetPreviewBox())
            box->Refresh();
    }
    else if (m_window)
        shell->UpdateLivePreview(m_window);
}

void CCurveEditor::SelectEntry(int entry)
{
    if (entry == m_entry || entry < 0 || entry >= GetEntryCount())
        return;
    m_selected = nullptr;
    m_entry = entry;
    ShowNodeBoxes();
    Redraw();
}

void CCurveEditor::DrawCurve()
{
    const CCurvePointList& curve = Current();
    const CCurveNode* first = curve.First();
    const CCurveNode* last = curve.Last();
    if (!first)
        return;
    auto height = [this](double y) {
        return m_origin.y + std::clamp(static_cast<int>(std::lround(y)), 0, m_size.y);
    };
    auto across = [this](double x) { return m_origin.x + static_cast<int>(std::lround(x)); };
    SharedMoveTo(CIntPoint(m_origin.x - 1, height(first->y)));
    SharedLineTo(CIntPoint(across(first->x), height(first->y)));
    SharedMoveTo(CIntPoint(across(last->x), height(last->y)));
    SharedLineTo(CIntPoint(m_origin.x + m_size.x + 1, height(last->y)));
    for (const CCurveNode* node = first; node->next; node = node->next)
    {
        const int steps = node->SegmentSteps();
        const int end = across(node->next->x);
        int previousX = across(node->x);
        SharedMoveTo(CIntPoint(previousX, height(node->y)));
        for (int i = 1; i <= steps; ++i)
        {
            double px = 0.0, py = 0.0;
            node->PointAt(static_cast<double>(i) / steps, &px, &py);
            const int x = std::clamp(across(px), previousX, std::max(previousX, end));
            SharedLineTo(CIntPoint(x, height(py)));
            previousX = x;
        }
    }
    HDC dc = GetSharedDC();
    for (const CCurveNode* node = first; node; node = node->next)
        PatBlt(dc, across(node->x) - 1, height(node->y) - 1, 3, 3, BLACKNESS);
}

void CCurveEditor::DrawMark()
{
    if (!m_markShown)
        return;
    SharedXorEllipse(CIntRect(m_mark.x - 3, m_mark.y - 3, m_mark.x + 4, m_mark.y + 4));
}

void CCurveEditor::Redraw()
{
    if (!IsValid())
        return;
    for (auto& curve : m_curves)
        curve->Smooth();
    if (!m_dialog)
        return;
    BeginSharedDraw(m_dialog);
    SharedWhiteRect(CIntRect(m_origin.x - 1, m_origin.y - 1, m_origin.x + m_size.x + 2,
                             m_origin.y + m_size.y + 2));
    SharedDottedGrid(CIntRect(m_origin.x, m_origin.y, m_origin.x + m_size.x, m_origin.y + m_size.y),
                     4);
    DrawCurve();
    DrawMark();
    EndSharedDraw();
}

void CCurveEditor::MoveFirstTo(CCurvePointList& curve, double v)
{
    CCurveNode* first = curve.First();
    double x = v * CURVE_GRAPH_SIZE / 255.0;
    if (first->next)
        x = std::min(x, first->next->x - NODE_SPACING);
    first->x = std::max(x, 0.0);
    first->y = CURVE_GRAPH_SIZE;
    curve.Smooth();
}

void CCurveEditor::MoveLastTo(CCurvePointList& curve, double v)
{
    CCurveNode* last = curve.Last();
    double x = v * CURVE_GRAPH_SIZE / 255.0;
    if (last->previous)
        x = std::max(x, last->previous->x + NODE_SPACING);
    last->x = std::min(x, static_cast<double>(CURVE_GRAPH_SIZE));
    last->y = 0.0;
    curve.Smooth();
}

void CCurveEditor::SetEndsFromSample(int colorMode, const CColor& color)
{
    if (!IsValid())
        return;
    const int n = GetEntryCount();
    if (m_composite)
    {
        for (int k = 1; k < n; ++k)
        {
            if (colorMode == COLOR_MODE_CMYK && k == n - 1)
                continue;
            const int v = std::min(static_cast<int>(color.GetChannel(k - 1)), 255);
            const bool first = (m_pickMode == CURVE_PICK_BLACK && colorMode == COLOR_MODE_RGB) ||
                               (m_pickMode == CURVE_PICK_WHITE && colorMode == COLOR_MODE_CMYK);
            if (first)
                MoveFirstTo(*m_curves[k], v);
            else
                MoveLastTo(*m_curves[k], v);
            RebuildTable(k);
        }
    }
    else
    {
        const int v = std::min(GreyValue(colorMode, color), 255);
        const bool first =
            (m_pickMode == CURVE_PICK_BLACK &&
             (colorMode == COLOR_MODE_RGB || colorMode == COLOR_MODE_GRAY)) ||
            (m_pickMode == CURVE_PICK_WHITE && colorMode == COLOR_MODE_CMYK);
        if (first)
            MoveFirstTo(Current(), v);
        else
            MoveLastTo(Current(), v);
    }
    Redraw();
    RefreshTableAndPreview();
}

void CCurveEditor::ShowSampleMark(int colorMode, const CColor& color, int pressed)
{
    if (!IsValid())
        return;
    int v = 0;
    const std::uint8_t* table = m_tables->GetTable(m_entry);
    if (!m_composite)
        v = SampleValue(color, m_entry);
    else if (m_entry >= 1)
        v = SampleValue(color, m_entry - 1);
    else
    {
        if (colorMode == COLOR_MODE_CMYK)
            return;
        v = GreyValue(colorMode, color);
        if (v > 255)
            v = -1;
    }
    if (v < 0)
        return;
    if (m_markShown)
    {
        m_markShown = false;
        Redraw();
    }
    if (!pressed)
    {
        BlankReadout();
        return;
    }
    m_mark = CIntPoint(m_origin.x + v * CURVE_GRAPH_SIZE / 255 + 1,
                       m_origin.y + (255 - table[v]) * CURVE_GRAPH_SIZE / 255 + 1);
    m_markShown = true;
    if (m_dialog)
    {
        BeginSharedDraw(m_dialog);
        DrawMark();
        EndSharedDraw();
    }
    ShowReadout(m_mark - m_origin - CIntPoint(1, 1));
}

bool CCurveEditor::Read(int file)
{
    if (!IsValid())
        return false;
    CCurveFileContents contents;
    if (!ReadCurveFileContents(file, &contents))
        return false;
    const int read = std::min(static_cast<int>(contents.m_curves.size()), GetEntryCount());
    for (int k = 0; k < read; ++k)
    {
        CCurvePointList& curve = *m_curves[k];
        curve.Clear();
        for (const CIntPoint& p : contents.m_curves[k])
            curve.Insert(new CCurveNode(p.x, p.y), true);
        curve.Smooth();
    }
    m_mode = contents.m_mode;
    m_selected = nullptr;
    // An entry the file does not reach keeps its curve unless the loaded mode cannot edit it
    // (modes 2 and 5 address five nodes, modes 1 and 2 keep them inside the graph); such a
    // curve would also make a file that is refused. It starts again as the mode starts.
    for (int k = read; k < GetEntryCount(); ++k)
        if (!IsCurveSoundForMode(m_mode, NodesOf(*m_curves[k])))
        {
            ResetCurve(*m_curves[k]);
            RebuildTable(k);
        }
    Redraw();
    for (int k = 0; k < read; ++k)
        RebuildTable(k);
    if (m_mode == CURVE_MODE_THREE_POINT)
        ShowNodeBoxes();
    RefreshTableAndPreview();
    return true;
}

bool CCurveEditor::Write(int file) const
{
    if (!IsValid())
        return false;
    CCurveFileContents contents;
    contents.m_mode = m_mode;
    for (const auto& curve : m_curves)
        contents.m_curves.push_back(NodesOf(*curve));
    return WriteCurveFileContents(file, contents) != 0;
}

int CCurveEditor::ApplyToDocument()
{
    if (!IsValid() || !m_window)
        return 0;
    return GetEditorDialogShell()->ApplyChannelTables(m_window, *m_tables);
}
