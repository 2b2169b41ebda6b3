#include "kiln/tiles/state_stack.h"

#include "kiln/color/color_modes.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/memory.h"

#include <algorithm>
#include <cstdio>

namespace
{

// The states and their stamps share one block: a stack exists for every tile position of every
// level, so each separate heap block would cost its header and rounding that many times.
std::size_t StateArrayBytes(int n)
{
    return (sizeof(CTileChannelSet*) + sizeof(std::int32_t)) * static_cast<std::size_t>(n);
}

CTileChannelSet** AllocStateArrays(int n, std::int32_t** stamps)
{
    auto* states = static_cast<CTileChannelSet**>(AllocTileRecord(StateArrayBytes(n)));
    *stamps = states ? reinterpret_cast<std::int32_t*>(states + n) : nullptr;
    return states;
}

void FreeStateArrays(CTileChannelSet** states, int n)
{
    if (states)
        FreeTileRecord(states, StateArrayBytes(n));
}

} // namespace

CTileStateStack::CTileStateStack(int channelCount, int colorMode, int capacity)
    : CTileStateStack(capacity, new CTileChannelSet(channelCount, colorMode))
{
}

CTileStateStack::CTileStateStack(int capacity, CTileChannelSet* state)
    : m_states(nullptr), m_stamps(nullptr), m_spare(nullptr), m_spareStamp(-1), m_count(1),
      m_capacity(std::max(capacity, 1)), m_parked(0)
{
    m_states = AllocStateArrays(m_capacity, &m_stamps);
    if (!m_states)
    {
        delete state;
        return;
    }
    if (state && !state->IsValid())
    {
        delete state;
        state = nullptr;
    }
    m_states[0] = state;
}

CTileStateStack::~CTileStateStack()
{
    if (m_states)
        for (int i = 0; i < m_capacity; ++i)
            delete m_states[i];
    delete m_spare;
    FreeStateArrays(m_states, m_capacity);
}

void CTileStateStack::DeleteEntry(int index)
{
    delete m_states[index];
    m_states[index] = nullptr;
}

int CTileStateStack::PushCopy()
{
    if (m_capacity < 2)
        return 1;
    DiscardRedo();
    if (m_count < m_capacity)
    {
        CTileChannelSet* copy = m_states[0]->Clone();
        if (!copy)
            return 0;
        for (int i = m_count; i >= 1; --i)
        {
            m_states[i] = m_states[i - 1];
            m_stamps[i] = m_stamps[i - 1];
        }
        m_states[0] = copy;
        ++m_count;
        return 1;
    }
    int last = m_count - 1;
    CTileChannelSet* oldest = m_states[last];
    CTileChannelSet* current = m_states[0];
    if (oldest && oldest->GetChannelCount() == current->GetChannelCount())
    {
        // The oldest set is reused, planes and all, for the new current state.
        if (!oldest->CopyChannels(*current))
            return 0;
        oldest->CopyHeader(*current);
        for (int i = last; i >= 1; --i)
        {
            m_states[i] = m_states[i - 1];
            m_stamps[i] = m_stamps[i - 1];
        }
        m_states[0] = oldest;
        return 1;
    }
    auto* fresh = new CTileChannelSet(current->GetChannelCount(), current->GetColorMode());
    if (!fresh || !fresh->IsValid() || !fresh->EnsureAllPlanes())
    {
        delete fresh;
        return 0;
    }
    DeleteEntry(last);
    for (int i = last; i >= 1; --i)
    {
        m_states[i] = m_states[i - 1];
        m_stamps[i] = m_stamps[i - 1];
    }
    m_states[0] = fresh;
    // The former current state, now at index 1, is what the new one starts as.
    if (!fresh->CopyChannels(*m_states[1]))
        return 0;
    fresh->CopyHeader(*m_states[1]);
    return 1;
}

int CTileStateStack::PushShared()
{
    if (m_capacity < 2)
        return 1;
    DiscardRedo();
    if (m_count < m_capacity)
        ++m_count;
    DeleteEntry(m_count - 1);
    for (int i = m_count - 1; i >= 2; --i)
    {
        m_states[i] = m_states[i - 1];
        m_stamps[i] = m_stamps[i - 1];
    }
    m_states[1] = nullptr;
    m_stamps[1] = m_stamps[0];
    return 1;
}

bool CTileStateStack::NeedsPreviousCopy() const
{
    return m_parked < m_count - 1 && !m_states[1];
}

int CTileStateStack::EnsurePreviousCopy()
{
    if (m_parked >= m_count - 1 || m_states[1])
        return 1;
    m_states[0]->ClearCoveragePlane();
    CTileChannelSet* copy = m_states[0]->Clone();
    if (!copy)
        return 0;
    m_states[1] = copy;
    return 1;
}

void CTileStateStack::ReleasePrevious()
{
    if (m_count > 1 && m_parked < m_count - 1 && m_states[1])
        m_states[1]->DeletePlanes();
}

void CTileStateStack::Undo()
{
    if (m_parked >= m_count - 1)
        return;
    int n = m_count - m_parked - 1;
    std::int32_t stamp = m_stamps[0];
    for (int i = 0; i < n; ++i)
        m_stamps[i] = m_stamps[i + 1];
    m_stamps[n] = stamp;
    if (m_states[1])
    {
        CTileChannelSet* current = m_states[0];
        for (int i = 0; i < n; ++i)
            m_states[i] = m_states[i + 1];
        m_states[n] = current;
    }
    else
    {
        for (int i = 1; i < n; ++i)
            m_states[i] = m_states[i + 1];
        m_states[n] = nullptr;
    }
    ++m_parked;
}

void CTileStateStack::Redo()
{
    if (m_parked <= 0)
        return;
    int i = m_count - m_parked;
    std::int32_t stamp = m_stamps[i];
    for (int j = i; j >= 1; --j)
        m_stamps[j] = m_stamps[j - 1];
    m_stamps[0] = stamp;
    if (m_states[i])
    {
        CTileChannelSet* state = m_states[i];
        for (int j = i; j >= 1; --j)
            m_states[j] = m_states[j - 1];
        m_states[0] = state;
    }
    else
    {
        for (int j = i; j >= 2; --j)
            m_states[j] = m_states[j - 1];
        m_states[1] = nullptr;
    }
    --m_parked;
}

void CTileStateStack::DiscardRedo()
{
    for (int i = m_count - m_parked; i < m_count; ++i)
        DeleteEntry(i);
    m_count -= m_parked;
    m_parked = 0;
}

void CTileStateStack::DropHistory()
{
    for (int i = 1; i < m_capacity; ++i)
    {
        DeleteEntry(i);
        m_stamps[i] = 0;
    }
    m_count = 1;
    m_parked = 0;
}

void CTileStateStack::Rewind(int stamp)
{
    while (stamp < m_stamps[0] && m_parked < m_count - 1)
        Undo();
    if (m_spareStamp >= stamp)
        ClearSpare();
    DiscardRedo();
}

int CTileStateStack::SetCapacity(int n)
{
    if (n == m_capacity)
        return 1;
    if (n < 1)
        return 0;
    std::int32_t* stamps = nullptr;
    auto* states = AllocStateArrays(n, &stamps);
    if (!states)
        return 0;
    // Redo states beyond the new end would leave the parked count pointing past the stack.
    if (n < m_count)
        DiscardRedo();
    int keep = std::min(m_capacity, n);
    for (int i = 0; i < keep; ++i)
    {
        states[i] = m_states[i];
        stamps[i] = m_stamps[i];
    }
    for (int i = n; i < m_capacity; ++i)
        delete m_states[i];
    FreeStateArrays(m_states, m_capacity);
    m_states = states;
    m_stamps = stamps;
    m_capacity = n;
    m_count = std::min(static_cast<int>(m_count), n);
    return 1;
}

int CTileStateStack::GetStamp(int index) const
{
    return index >= 0 && index < m_capacity ? m_stamps[index] : 0;
}

void CTileStateStack::SetStamp(int index, int v)
{
    if (index >= 0 && index < m_capacity)
        m_stamps[index] = v;
}

void CTileStateStack::ClearStamps()
{
    for (int i = 0; i < m_capacity; ++i)
        m_stamps[i] = 0;
}

int CTileStateStack::SaveSpare(int stamp)
{
    CTileChannelSet* current = m_states[0];
    if (!m_spare || m_spare->GetChannelCount() != current->GetChannelCount())
    {
        delete m_spare;
        m_spare = new CTileChannelSet(current->GetChannelCount(), current->GetColorMode());
        if (!m_spare || !m_spare->IsValid() || !m_spare->EnsureAllPlanes())
        {
            delete m_spare;
            m_spare = nullptr;
            return 0;
        }
    }
    if (!m_spare->CopyChannels(*current))
        return 0;
    m_spareStamp = stamp;
    m_spare->CopyHeader(*current);
    return 1;
}

void CTileStateStack::ResetSpare(int stamp)
{
    m_spareStamp = stamp;
    delete m_spare;
    m_spare = nullptr;
}

void CTileStateStack::ClearSpare()
{
    ResetSpare(-1);
}

CTile* CTileStateStack::GetSparePlane(int c) const
{
    return m_spare ? m_spare->GetPlane(c) : nullptr;
}

CTileChannelSet* CTileStateStack::GetEntry(int index) const
{
    return index >= 0 && index < m_capacity ? m_states[index] : nullptr;
}

CTileChannelSet* CTileStateStack::GetState(int s) const
{
    int i = std::clamp(s, 0, m_capacity - 1);
    while (i > 0 && !m_states[i])
        --i;
    return m_states[i];
}

int CTileStateStack::DetachFromFile()
{
    int ok = 1;
    for (int i = 0; i < m_capacity; ++i)
        if (m_states[i] && !m_states[i]->DetachFromFile())
            ok = 0;
    return ok;
}

int CTileStateStack::AverageColors(CIntPoint point, CColor* current, CColor* previous,
                                   int sampleSize, const CColorTable* colorTable) const
{
    if (!m_states[0]->AverageColorAt(point, current, sampleSize, colorTable))
        return 0;
    if (GetUndoCount() > 0)
        return GetState(1)->AverageColorAt(point, previous, sampleSize, colorTable);
    *previous = *current;
    return 1;
}

int CTileStateStack::GetChannelName(char* out, int size, int c) const
{
    int mode = m_states[0]->GetColorMode();
    if (c >= 0 && c < GetModeChannelCount(mode))
        return ::GetChannelName(mode, c, out, size);
    return std::snprintf(out, static_cast<std::size_t>(size), "# %d", c + 1);
}

int CTileStateStack::CountPlanes() const
{
    int total = m_spare ? m_spare->GetPlaneCount() : 0;
    int last = 0;
    for (int i = 0; i < m_count; ++i)
    {
        if (m_states[i])
            last = m_states[i]->GetPlaneCount();
        total += last;
    }
    return total;
}

int CTileStateStack::PlanesForPush() const
{
    return m_count < m_capacity ? m_states[0]->GetPlaneCount() : 0;
}

int CTileStateStack::PlanesForPushWithSpare() const
{
    return PlanesForPush() + (m_spare ? 0 : m_states[0]->GetPlaneCount());
}

int CTileStateStack::PlanesForPushWithMask() const
{
    return PlanesForPush() + (m_states[0]->GetMaskPlane() ? 0 : 1);
}

int CTileStateStack::GetColorChannelCount(int s) const
{
    return GetModeChannelCount(GetState(s)->GetColorMode());
}

bool CTileStateStack::AreColorChannelsShown(int s) const
{
    CTileChannelSet* state = GetState(s);
    int n = std::min(GetModeChannelCount(state->GetColorMode()), state->GetChannelCount());
    for (int c = 0; c < n; ++c)
        if (!state->TestChannelBit3(c))
            return false;
    return true;
}

int CTileStateStack::Write(int file)
{
    if (!FileWriteInt32(file, m_capacity, ORDER_LITTLE_ENDIAN) ||
        !FileWriteInt32(file, m_stamps[0], ORDER_LITTLE_ENDIAN) ||
        !FileWriteInt32(file, m_states[0] ? 1 : 0, ORDER_LITTLE_ENDIAN))
        return 0;
    if (m_states[0] && !m_states[0]->Write(file))
        return 0;
    if (!FileWriteInt32(file, m_spareStamp, ORDER_LITTLE_ENDIAN) ||
        !FileWriteInt32(file, m_spare ? 1 : 0, ORDER_LITTLE_ENDIAN))
        return 0;
    if (m_spare && !m_spare->Write(file))
        return 0;
    return 1;
}

namespace
{

bool ReadFlag(int file, bool* present)
{
    std::int32_t flag = 0;
    if (!FileReadInt32(file, &flag, ORDER_LITTLE_ENDIAN) || (flag != 0 && flag != 1))
        return false;
    *present = flag == 1;
    return true;
}

} // namespace

CTileStateStack* CTileStateStack::Read(int file)
{
    std::int32_t capacity = 0;
    std::int32_t stamp = 0;
    bool present = false;
    if (!FileReadInt32(file, &capacity, ORDER_LITTLE_ENDIAN))
        return nullptr;
    if (capacity < 1 || capacity > MAX_STATE_STACK_CAPACITY)
        return nullptr;
    if (!FileReadInt32(file, &stamp, ORDER_LITTLE_ENDIAN) || !ReadFlag(file, &present))
        return nullptr;
    // A stack always has a current state.
    if (!present)
        return nullptr;
    CTileChannelSet* current = CTileChannelSet::Read(file);
    if (!current)
        return nullptr;
    auto* stack = new CTileStateStack(capacity, current);
    if (!stack)
    {
        delete current;
        return nullptr;
    }
    if (!stack->IsValid())
    {
        delete stack;
        return nullptr;
    }
    stack->m_stamps[0] = stamp;
    std::int32_t spareStamp = -1;
    bool sparePresent = false;
    if (!FileReadInt32(file, &spareStamp, ORDER_LITTLE_ENDIAN) || !ReadFlag(file, &sparePresent))
    {
        delete stack;
        return nullptr;
    }
    stack->m_spareStamp = spareStamp;
    if (sparePresent && !(stack->m_spare = CTileChannelSet::Read(file)))
    {
        delete stack;
        return nullptr;
    }
    return stack;
}
