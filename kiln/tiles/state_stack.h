// CTileStateStack: the current state of one tile and its undo and redo states, each a channel
// set stamped with the history position it belongs to.
#pragma once

#include "kiln/tiles/channel_set.h"

#include <cstdint>

class CColorTable;

// The largest capacity a stored stack may name; undo depths are far smaller.
constexpr int MAX_STATE_STACK_CAPACITY = 1024;

class CTileStateStack : public CCountedAllocation
{
public:
    static void* operator new(std::size_t size) noexcept { return AllocTileRecord(size); }
    static void operator delete(void* block, std::size_t size) noexcept
    {
        FreeTileRecord(block, size);
    }

    CTileStateStack(int channelCount, int colorMode, int capacity);
    // Takes over the set.
    CTileStateStack(int capacity, CTileChannelSet* state);
    ~CTileStateStack();
    CTileStateStack(const CTileStateStack&) = delete;
    CTileStateStack& operator=(const CTileStateStack&) = delete;

    bool IsValid() const { return m_states && m_stamps && m_states[0]; }

    int PushCopy();
    int PushShared();
    bool NeedsPreviousCopy() const;
    int EnsurePreviousCopy();
    void ReleasePrevious();
    void Undo();
    void Redo();
    int GetUndoCount() const { return m_count - m_parked - 1; }
    void DiscardRedo();
    void DropHistory();
    void Rewind(int stamp);
    int GetCapacity() const { return m_capacity; }
    // 0, leaving the stack unchanged, when the new arrays cannot be had.
    int SetCapacity(int n);
    int GetParkedCount() const { return m_parked; }
    int GetCount() const { return m_count; }

    int GetCurrentStamp() const { return m_stamps[0]; }
    int GetStamp(int index) const;
    void SetCurrentStamp(int v) { m_stamps[0] = v; }
    void SetStamp(int index, int v);
    void ClearStamps();

    int SaveSpare(int stamp);
    void ResetSpare(int stamp);
    void ClearSpare();
    CTileChannelSet* GetSpare() const { return m_spare; }
    int GetSpareStamp() const { return m_spareStamp; }
    void SetSpareStamp(int stamp) { m_spareStamp = stamp; }
    CTile* GetSparePlane(int c) const;

    // The entry at index s, or when it is empty the nearest stored one below it.
    CTileChannelSet* GetState(int s) const;
    // The entry itself, empty or not.
    CTileChannelSet* GetEntry(int index) const;

    int DetachFromFile();
    int AverageColors(CIntPoint point, CColor* current, CColor* previous, int sampleSize,
                      const CColorTable* colorTable) const;
    int GetChannelName(char* out, int size, int c) const;
    int CountPlanes() const;
    int PlanesForPush() const;
    int PlanesForPushWithSpare() const;
    int PlanesForPushWithMask() const;

    int Write(int file);
    static CTileStateStack* Read(int file);

    // Per-state forwards; the last argument is the state index.
    int GetColorMode(int s = 0) const { return GetState(s)->GetColorMode(); }
    int GetChannelCount(int s = 0) const { return GetState(s)->GetChannelCount(); }
    int GetColorChannelCount(int s = 0) const;
    CTile* GetPlane(int c, int s = 0) const { return GetState(s)->GetPlane(c); }
    CTile* GetMaskPlane(int s = 0) const { return GetState(s)->GetMaskPlane(); }
    void GetChannelColor(int c, CColor* color, int s = 0) const
    {
        GetState(s)->GetChannelColor(c, color);
    }
    std::uint8_t GetChannelFlag(int c, int s = 0) const { return GetState(s)->GetChannelFlag(c); }
    void GetChannelBits(std::uint32_t bits[CHANNEL_BIT_WORDS], int s = 0) const
    {
        GetState(s)->GetChannelBits(bits);
    }
    void SetChannelBits(const std::uint32_t bits[CHANNEL_BIT_WORDS], int s = 0)
    {
        GetState(s)->SetChannelBits(bits);
    }
    bool IsChannelSelected(int c, int s = 0) const { return GetState(s)->IsChannelSelected(c); }
    bool AreColorChannelsSelected(int s = 0) const
    {
        return GetState(s)->AreColorChannelsSelected();
    }
    bool AreColorChannelsShown(int s = 0) const;
    bool TestChannelBit0(int c, int s = 0) const { return GetState(s)->TestChannelBit0(c); }
    bool TestChannelBit1(int c, int s = 0) const { return GetState(s)->TestChannelBit1(c); }
    bool TestChannelMask3(int c, int s = 0) const { return GetState(s)->TestChannelBit3(c); }
    bool TestChannelBit4(int c, int s = 0) const { return GetState(s)->TestChannelBit4(c); }
    bool TestChannelBit4ForMode(int c, int s = 0) const
    {
        return GetState(s)->TestChannelBit4ForMode(c);
    }
    bool TestChannelBit5(int c, int s = 0) const { return GetState(s)->TestChannelBit5(c); }
    int CountBit0(int s = 0) const { return GetState(s)->CountBit0(); }
    int CountBit1(int s = 0) const { return GetState(s)->CountBit1(); }
    int GetSelectedChannelCount(int s = 0) const { return GetState(s)->CountSelected(); }
    int CountBit3(int s = 0) const { return GetState(s)->CountBit3(); }
    void SetChannelBit0(int c, bool on, int s = 0) { GetState(s)->SetChannelBit0(c, on); }
    void SetChannelBit1(int c, bool on, int s = 0) { GetState(s)->SetChannelBit1(c, on); }
    void SetChannelSelected(int c, bool on, int s = 0) { GetState(s)->SetChannelSelected(c, on); }
    void SetChannelBit3(int c, bool on, int s = 0) { GetState(s)->SetChannelBit3(c, on); }
    void SetChannelBit4(int c, bool on, int s = 0) { GetState(s)->SetChannelBit4(c, on); }
    void SetChannelBit5(int c, bool on, int s = 0) { GetState(s)->SetChannelBit5(c, on); }
    void SetChannelColor(int c, const CColor& color, int s = 0)
    {
        GetState(s)->SetChannelColor(c, color);
    }
    void SetChannelFlag(int c, std::uint8_t flag, int s = 0)
    {
        GetState(s)->SetChannelFlag(c, flag);
    }
    int FillPlane(int c, std::uint8_t value, int s = 0) { return GetState(s)->FillPlane(c, value); }
    int AddChannel(int s = 0) { return GetState(s)->AddChannel(); }
    int RemoveChannel(int c, int s = 0) { return GetState(s)->RemoveChannel(c); }
    int EnsureMaskPlane(std::uint8_t value, int s = 0)
    {
        return GetState(s)->EnsureMaskPlane(value);
    }
    int EnsurePlane(int c, int s = 0) { return GetState(s)->EnsurePlane(c); }
    int EnsureAllPlanes(int s = 0) { return GetState(s)->EnsureAllPlanes(); }
    void DeleteMask(int s = 0) { GetState(s)->DeleteMask(); }
    void DeletePlanes(int s = 0) { GetState(s)->DeletePlanes(); }

private:
    void DeleteEntry(int index);

    CTileChannelSet** m_states;
    std::int32_t* m_stamps;
    CTileChannelSet* m_spare;
    std::int32_t m_spareStamp;
    std::int32_t m_count;
    std::int32_t m_capacity;
    std::int32_t m_parked;
};
