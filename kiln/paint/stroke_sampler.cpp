#include "kiln/paint/stroke_sampler.h"

#include <win32.h>

#include <algorithm>
#include <cmath>

#include "kiln/document/object_layer.h"
#include "kiln/foundation/memory.h"
#include "kiln/paint/tablet.h"

namespace
{

class CPlatformStrokeInput final : public IStrokeInput
{
public:
    std::int32_t GetMilliseconds() override
    {
        // Counted from the first look, so that the value stays far from wrapping.
        DWORD now = GetTickCount();
        if (!m_started)
        {
            m_start = now;
            m_started = true;
        }
        return static_cast<std::int32_t>(now - m_start);
    }
    CIntPoint GetCursorPos() override
    {
        POINT p{};
        ::GetCursorPos(&p);
        return CIntPoint(p.x, p.y);
    }
    int IsShiftDown() override { return (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0; }
    int IsLeftButtonDown() override { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; }
    int IsCapsLockOn() override { return (GetKeyState(VK_CAPITAL) & 0x0001) != 0; }

private:
    DWORD m_start = 0;
    bool m_started = false;
};

CPlatformStrokeInput g_platformStrokeInput;
IStrokeInput* g_strokeInput = nullptr;

template <typename T>
T* AllocArray(int count)
{
    return static_cast<T*>(MemAlloc(sizeof(T) * static_cast<std::size_t>(count)));
}

} // namespace

IStrokeInput* GetPlatformStrokeInput()
{
    return &g_platformStrokeInput;
}

IStrokeInput* GetStrokeInput()
{
    return g_strokeInput ? g_strokeInput : &g_platformStrokeInput;
}

void SetStrokeInput(IStrokeInput* input)
{
    g_strokeInput = input;
}

CStrokeSampler::CStrokeSampler()
    : m_window(nullptr), m_object(nullptr), m_level(0), m_capacity(0), m_points(nullptr),
      m_pressures(nullptr), m_speeds(nullptr), m_horizontals(nullptr), m_verticals(nullptr),
      m_lastPressure(0), m_speedSmoothed(0.0), m_lastTime(0), m_speedScale(255), m_xAxis(1.0, 0.0),
      m_yAxis(0.0, 1.0), m_readIndex(0), m_writeIndex(0), m_firstDirection(0), m_axisLock(0)
{
}

CStrokeSampler::~CStrokeSampler()
{
    FreeArrays();
}

void CStrokeSampler::FreeArrays()
{
    MemFree(m_points);
    MemFree(m_pressures);
    MemFree(m_speeds);
    MemFree(m_horizontals);
    MemFree(m_verticals);
    m_points = nullptr;
    m_pressures = nullptr;
    m_speeds = nullptr;
    m_horizontals = nullptr;
    m_verticals = nullptr;
    m_capacity = 0;
}

int CStrokeSampler::Create(int capacity)
{
    FreeArrays();
    if (capacity < 2)
        return 0;
    m_points = AllocArray<CRealPoint>(capacity);
    m_pressures = AllocArray<std::int32_t>(capacity);
    m_speeds = AllocArray<std::uint8_t>(capacity);
    m_horizontals = AllocArray<std::int32_t>(capacity);
    m_verticals = AllocArray<std::int32_t>(capacity);
    if (!m_points || !m_pressures || !m_speeds || !m_horizontals || !m_verticals)
    {
        FreeArrays();
        return 0;
    }
    m_capacity = capacity;
    m_readIndex = m_writeIndex = 0;
    return 1;
}

void CStrokeSampler::SetSpeedScale(int scale)
{
    m_speedScale = std::max(scale, 1);
}

CRealPoint CStrokeSampler::ViewToSample(CIntPoint viewPoint) const
{
    CIntPoint p = m_window->ViewPointToImage(viewPoint);
    p.x -= m_footprint.x / 2;
    p.y -= m_footprint.y / 2;
    if (m_object)
        p = m_object->DocumentToLocal(p, m_level);
    return CRealPoint(p);
}

CIntPoint CStrokeSampler::SampleToView(CRealPoint samplePoint) const
{
    CIntPoint centre(static_cast<std::int32_t>(std::trunc(samplePoint.x + m_footprint.x / 2)),
                     static_cast<std::int32_t>(std::trunc(samplePoint.y + m_footprint.y / 2)));
    if (m_object)
        centre = m_object->LocalToDocument(centre, m_level);
    return m_window->ImagePointToView(centre);
}

void CStrokeSampler::Begin(CStrokeSample* first, CIntPoint viewPoint, IStrokeWindow* window,
                           CObjectLayer* object, int level, CIntPoint footprint)
{
    m_window = window;
    m_object = object;
    m_level = level;
    m_footprint = footprint;
    m_lastPoint = ViewToSample(viewPoint);
    m_lastPressure = GetTabletPressure();
    m_speedSmoothed = 0.0;
    m_lastTime = GetStrokeInput()->GetMilliseconds();
    m_direction = CRealPoint(0.0, 0.0);
    m_readIndex = m_writeIndex = 0;
    m_firstDirection = 1;
    m_axisLock = 0;
    first->m_point = m_lastPoint;
    first->m_pressure = m_lastPressure;
    first->m_speed = 0;
    first->m_horizontal = 0;
    first->m_vertical = 0;
}

void CStrokeSampler::AddSample(int axisLockAllowed)
{
    if (!m_window || m_capacity == 0)
        return;
    IStrokeInput* input = GetStrokeInput();
    CRealPoint p = ViewToSample(m_window->GetCursorInClient());
    if (CRealPoint::Equals(p, m_lastPoint))
        return;
    if (axisLockAllowed && input->IsShiftDown())
    {
        if (m_axisLock == 0)
        {
            // A tie locks to vertical movement.
            m_axisLock = std::fabs(p.x - m_lastPoint.x) > std::fabs(p.y - m_lastPoint.y) ? 1 : 2;
            m_lockAnchor = m_lastPoint;
        }
        if (m_axisLock == 1)
            p.y = m_lockAnchor.y;
        else
            p.x = m_lockAnchor.x;
    }
    else
    {
        m_axisLock = 0;
    }
    if (CRealPoint::Equals(p, m_lastPoint))
        return;

    std::int32_t pressure = GetTabletPressure();
    std::int32_t now = input->GetMilliseconds();
    std::int32_t next = (m_writeIndex + 1) % m_capacity;

    CRealPoint delta = CRealPoint::Subtract(p, m_lastPoint);
    double distance = CRealPoint::Length(delta);
    std::int32_t dt = now - m_lastTime;
    if (dt > 0)
    {
        double v = distance * 255.0 / m_speedScale / dt * 1000.0;
        m_speedSmoothed = 0.75 * m_speedSmoothed + 0.25 * v;
    }
    std::uint8_t speed = static_cast<std::uint8_t>(std::trunc(std::min(m_speedSmoothed, 255.0)));

    CRealPoint u = CRealPoint::DivideScalar(delta, distance);
    if (m_firstDirection)
    {
        m_direction = u;
        m_firstDirection = 0;
    }
    else
    {
        CRealPoint d = CRealPoint::Add(CRealPoint::MultiplyScalar(m_direction, 0.9),
                                       CRealPoint::MultiplyScalar(u, 0.1));
        // Never shorter than 0.8: both parts are unit vectors.
        m_direction = CRealPoint::DivideScalar(d, CRealPoint::Length(d));
    }
    std::int32_t horizontal =
        static_cast<std::int32_t>(std::trunc(100.0 * CRealPoint::Dot(m_direction, m_xAxis)));
    std::int32_t vertical =
        static_cast<std::int32_t>(std::trunc(100.0 * CRealPoint::Dot(m_direction, m_yAxis)));

    if (next == m_readIndex)
        return;
    m_points[m_writeIndex] = p;
    m_pressures[m_writeIndex] = pressure;
    m_speeds[m_writeIndex] = speed;
    m_horizontals[m_writeIndex] = horizontal;
    m_verticals[m_writeIndex] = vertical;
    m_writeIndex = next;
    m_lastPoint = p;
    m_lastTime = now;
    m_lastPressure = pressure;
}

int CStrokeSampler::Pop(CStrokeSample* out)
{
    if (IsEmpty())
        return 0;
    out->m_point = m_points[m_readIndex];
    out->m_pressure = m_pressures[m_readIndex];
    out->m_speed = m_speeds[m_readIndex];
    out->m_horizontal = m_horizontals[m_readIndex];
    out->m_vertical = m_verticals[m_readIndex];
    m_readIndex = (m_readIndex + 1) % m_capacity;
    return 1;
}
