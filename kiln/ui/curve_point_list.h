// A tone curve as a doubly linked list of nodes in increasing x, joined by cubic Bezier
// segments whose handles are computed so that the curve runs smoothly through every node.
// Graph coordinates run from (0, 0) at the top left to the graph's size; y grows downward.
#pragma once

#include "kiln/foundation/int_geometry.h"
#include "kiln/kernels/lut_set.h"

#include <cstdint>

// The most nodes a curve read from a file may hold; the editors make at most five.
constexpr std::int32_t CURVE_MAX_NODES = 1024;

class CCurveNode
{
public:
    double x = 0.0;
    double y = 0.0;
    double inDx = 0.0, inDy = 0.0;   // control offset towards the previous node
    double outDx = 0.0, outDy = 0.0; // control offset towards the next node
    CCurveNode* previous = nullptr;
    CCurveNode* next = nullptr;

    CCurveNode() = default;
    CCurveNode(double px, double py) : x(px), y(py) {}

    // Handles from the neighbours; an end node gets zero handles.
    void Smooth();
    // The point at t (0..1) of the segment to the next node; the node itself without one.
    void PointAt(double t, double* px, double* py) const;
    // Samples of the segment to the next node: max(10, trunc(distance) / 5).
    int SegmentSteps() const;
    // The segment's value at x; false when no sample of the segment reaches x.
    bool SegmentValueAt(double x, double* value) const;
};

class CCurvePointList : public ICurveFunction
{
public:
    // An empty curve over the graph from origin to farCorner (dialog coordinates).
    CCurvePointList(CIntPoint origin, CIntPoint farCorner);
    ~CCurvePointList();
    CCurvePointList(const CCurvePointList&) = delete;
    CCurvePointList& operator=(const CCurvePointList&) = delete;

    int Width() const { return m_far.x - m_origin.x; }
    int Height() const { return m_far.y - m_origin.y; }
    CIntPoint GetOrigin() const { return m_origin; }
    int GetCount() const { return m_count; }
    CCurveNode* First() const { return m_first; }
    CCurveNode* Last() const { return m_last; }
    CCurveNode* Current() const { return m_current; }
    void SetCurrent(CCurveNode* node) { m_current = node; }

    // Takes ownership of node and links it after the current node (first when there is none);
    // the new node becomes current. With recompute, it and its neighbours get new handles.
    void Insert(CCurveNode* node, bool recompute);
    // The two end nodes alone: (0, height) and (width, 0).
    void ResetEnds();
    // New handles for every node.
    void Smooth();
    // Removes and frees the current node; its previous node (else its next) becomes current.
    void RemoveCurrent();
    void Clear();

    // The node whose catch area holds x; null for none. First match from the first node.
    CCurveNode* HitNode(double x, double margin) const;
    // The node whose half-way zone holds x; null for none.
    CCurveNode* HitZone(double x) const;
    // The node before the first node whose x is at least x (the first node when that is it).
    CCurveNode* FindInsertAfter(double x) const;
    // Where node may be dragged: x between its neighbours less margin, y over the graph.
    CIntRect DragBounds(const CCurveNode* node, double margin) const;
    // Limits point to DragBounds for an end node; other nodes leave it as it is.
    void ClampEndNode(const CCurveNode* node, CIntPoint* point, double margin) const;

    CCurveNode* NodeAt(int index) const;
    // -1 when node is not in this list.
    int IndexOf(const CCurveNode* node) const;

    // The curve's height at x: the first node's y left of it, the last node's right of it;
    // nonzero on success (0 for an empty curve or when no segment reaches x).
    int Evaluate(double x, double* y) const override;
    // Evaluate's height, 0 when it fails.
    double ValueAt(double x) const;

    // The curve payload of a ".crv" file, big-endian: node count, then x and y of each node.
    // Read replaces the nodes only when the whole record is sound (count 2..CURVE_MAX_NODES,
    // nodes inside the graph in increasing x); 1 on success, 0 on failure, the curve unchanged.
    int Read(int file);
    int Write(int file) const;

    // Drag shapes of the curve editor's modes.
    void ShiftAll(CIntPoint delta);
    void RaiseLast(CIntPoint delta);
    void OpposeQuarterNodes(CIntPoint delta);
    void RaiseInnerNodes(CIntPoint delta);

private:
    CIntPoint m_origin;
    CIntPoint m_far;
    CCurveNode* m_first = nullptr;
    CCurveNode* m_last = nullptr;
    CCurveNode* m_current = nullptr;
    int m_count = 0;
};
