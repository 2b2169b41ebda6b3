// The stroke sampler: while a painting button is held it turns pointer movement into stroke
// samples (position in the target object's pixels, tablet pressure, speed and smoothed
// direction) and keeps them in a ring so that painting may lag behind the pointer without
// losing movement. The dispatcher feeds it one sample per call between dabs and drains it.
#pragma once

#include <cstdint>

#include "kiln/foundation/base_object.h"
#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/real_geometry.h"

class CObjectLayer;

// The value handed between sampler, dispatcher and dab core.
struct CStrokeSample
{
    // Pixels of the target object at the working level, already moved by minus half the dab
    // footprint: the dab's top-left corner.
    CRealPoint m_point;
    // Tablet pressure above the axis minimum; 0 without a tablet.
    std::int32_t m_pressure = 0;
    // 0-255.
    std::int32_t m_speed = 0;
    // Components of the smoothed stroke direction times 100, truncated (-100..100).
    std::int32_t m_horizontal = 0;
    std::int32_t m_vertical = 0;
};

// What the sampler needs of the window a stroke is painted in: the mapping between client
// points and document points at the view level, and the pointer.
class IStrokeWindow
{
public:
    virtual CIntPoint ViewPointToImage(CIntPoint view) const = 0;
    virtual CIntPoint ImagePointToView(CIntPoint image) const = 0;
    // The pointer in the window's client coordinates.
    virtual CIntPoint GetCursorInClient() const = 0;

protected:
    ~IStrokeWindow() = default;
};

// The clock, the pointer and the keys a stroke polls. The platform's unless a test installs
// its own.
class IStrokeInput
{
public:
    // Milliseconds of the process clock (1000 a second).
    virtual std::int32_t GetMilliseconds() = 0;
    // The pointer in screen coordinates.
    virtual CIntPoint GetCursorPos() = 0;
    virtual int IsShiftDown() = 0;
    virtual int IsLeftButtonDown() = 0;
    virtual int IsCapsLockOn() = 0;

protected:
    ~IStrokeInput() = default;
};

// The platform's clock (GetTickCount), pointer (GetCursorPos) and keys (GetAsyncKeyState,
// GetKeyState).
IStrokeInput* GetPlatformStrokeInput();
// The input strokes poll: the platform's until SetStrokeInput; null restores it. Not owned.
IStrokeInput* GetStrokeInput();
void SetStrokeInput(IStrokeInput* input);

constexpr int STROKE_SAMPLER_CAPACITY = 256;

class CStrokeSampler : public CCountedAllocation
{
public:
    CStrokeSampler();
    virtual ~CStrokeSampler();

    // 0 when a ring array cannot be allocated (the sampler is then unusable).
    int Create(int capacity);

    // Starts a stroke at the view point; *first receives its first sample.
    void Begin(CStrokeSample* first, CIntPoint viewPoint, IStrokeWindow* window,
               CObjectLayer* object, int level, CIntPoint footprint);
    // Reads the pointer and stores a sample when it moved (Shift locks an axis when allowed).
    void AddSample(int axisLockAllowed);
    // 0 when empty; else the oldest sample.
    int Pop(CStrokeSample* out);
    int IsEmpty() const { return m_readIndex == m_writeIndex; }
    int GetSpeedScale() const { return m_speedScale; }
    // Values below 1 become 1.
    void SetSpeedScale(int scale);
    void ClearAxisLock() { m_axisLock = 0; }
    int GetAxisLock() const { return m_axisLock; }

    // The client point at the dab's centre of a sample point.
    CIntPoint SampleToView(CRealPoint samplePoint) const;
    // A client point as a sample point (the dab's top-left corner in object pixels).
    CRealPoint ViewToSample(CIntPoint viewPoint) const;

    int GetCapacity() const { return m_capacity; }
    CRealPoint GetLastPoint() const { return m_lastPoint; }
    CRealPoint GetDirection() const { return m_direction; }
    double GetSmoothedSpeed() const { return m_speedSmoothed; }

private:
    void FreeArrays();

    IStrokeWindow* m_window;
    CObjectLayer* m_object;
    std::int32_t m_level;
    CIntPoint m_footprint;
    std::int32_t m_capacity;
    CRealPoint* m_points;
    std::int32_t* m_pressures;
    std::uint8_t* m_speeds;
    std::int32_t* m_horizontals;
    std::int32_t* m_verticals;
    CRealPoint m_lastPoint;
    std::int32_t m_lastPressure;
    CRealPoint m_direction;
    double m_speedSmoothed;
    std::int32_t m_lastTime;
    std::int32_t m_speedScale;
    CRealPoint m_xAxis;
    CRealPoint m_yAxis;
    std::int32_t m_readIndex;
    std::int32_t m_writeIndex;
    std::int32_t m_firstDirection;
    CRealPoint m_lockAnchor;
    std::int32_t m_axisLock;
};
