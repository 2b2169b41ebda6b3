// A device context's path: figures of lines and cubic Beziers recorded in device coordinates
// between BeginPath and EndPath, and what the drawing functions call to add to it.
#pragma once

#include <cstdint>
#include <vector>

#include <win32.h>

namespace w32
{

class DeviceContext;
class CRealizedFont;
struct TextRun;

struct DcPath
{
    enum class PathState
    {
        None,
        Open,   // between BeginPath and EndPath: drawing records here
        Closed, // after EndPath: ready for GetPath, FillPath, StrokePath ...
    };
    PathState state = PathState::None;
    std::vector<POINT> points; // device coordinates
    std::vector<BYTE> types;   // PT_* with PT_CLOSEFIGURE
    // The next line or curve starts a figure with a PT_MOVETO at the current position.
    bool newFigure = true;

    void Clear()
    {
        state = PathState::None;
        points.clear();
        types.clear();
        newFigure = true;
    }
};

// True while drawing on the DC goes into its path instead of onto its surface.
bool PathRecording(DeviceContext* dc);

// A line or Bezier from the current position (a figure is started there when needed).
void PathLineTo(DeviceContext* dc, POINT device);
void PathBezierTo(DeviceContext* dc, POINT control1, POINT control2, POINT end);
// A figure of its own through device points, closed or open.
void PathAddFigure(DeviceContext* dc, const std::vector<POINT>& device, bool closed);
// A figure of its own: a start point and Bezier segments of three points each.
void PathAddBezierFigure(DeviceContext* dc, const std::vector<POINT>& device, bool closed);
// An elliptical arc inside a device box (right and bottom excluded) as Bezier segments, from
// `startAngle` turning `sweep` radians counterclockwise on screen (negative: clockwise).
// `connect` joins it to the figure with a line; otherwise it starts a figure.
void PathAddArc(DeviceContext* dc, const RECT& box, double startAngle, double sweep,
                bool connect);
void PathCloseFigure(DeviceContext* dc);
// The glyph outlines of a laid-out run whose baseline starts at device (originX, originY).
void PathAddRun(DeviceContext* dc, CRealizedFont& font, const TextRun& run, int originX,
                int originY);

// What the path side uses of the shape side (shapes.cpp): device polylines through the DC's
// pen, as Polyline and Polygon draw them.
void StrokeDeviceFigures(DeviceContext* dc, const std::vector<std::vector<POINT>>& figures,
                         const std::vector<bool>& closed);

} // namespace w32
