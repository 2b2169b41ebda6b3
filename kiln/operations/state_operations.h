// Operations that change a tile's undo states or the structure of its channels rather than its
// pixels: the checkpoint and its two variants used around full-resolution replays, undo and
// redo, the stroke texture, the per-channel bits, colours and opacities, and adding and removing
// channels. Each applies its one change to every tile that replays it.
#pragma once

#include "kiln/operations/tile_operation.h"

// 4: one byte, 0 keeps a copy of the current state, anything else an entry without a copy.
class CGroupBeginOperation : public CTileOperation
{
public:
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
};

// 5 and 6: the state that becomes current keeps the stamp it was made with.
class CUndoOperation : public CTileOperation
{
public:
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
    void OnTileChanged(CTileJob* job) override;
};

class CRedoOperation : public CTileOperation
{
public:
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
    void OnTileChanged(CTileJob* job) override;
};

// 11: the 62-byte texture record goes into the object; it always runs to its end.
class CSetTextureOperation : public CTileOperation
{
public:
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
    int IsInterruptible() override;
};

// 14: the planes of the previous state are released.
class CReleaseStateOperation : public CTileOperation
{
public:
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
};

// 15: nothing.
class CPlaceholderOperation : public CTileOperation
{
public:
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
};

// 51-56: p0 channel, p1 on or off, for one of the six per-channel bit masks. A channel below 0
// or beyond the 32 a mask holds changes nothing.
class CSetChannelBitOperation : public CTileOperation
{
public:
    explicit CSetChannelBitOperation(int bit) : m_bit(bit) {}
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;

private:
    int m_bit;
};

class CSetChannelBit0Operation : public CSetChannelBitOperation
{
public:
    CSetChannelBit0Operation() : CSetChannelBitOperation(0) {}
};
class CSetChannelBit1Operation : public CSetChannelBitOperation
{
public:
    CSetChannelBit1Operation() : CSetChannelBitOperation(1) {}
};
class CSetChannelSelectedOperation : public CSetChannelBitOperation
{
public:
    CSetChannelSelectedOperation() : CSetChannelBitOperation(2) {}
};
class CSetChannelBit3Operation : public CSetChannelBitOperation
{
public:
    CSetChannelBit3Operation() : CSetChannelBitOperation(3) {}
};
class CSetChannelBit4Operation : public CSetChannelBitOperation
{
public:
    CSetChannelBit4Operation() : CSetChannelBitOperation(4) {}
};
class CSetChannelBit5Operation : public CSetChannelBitOperation
{
public:
    CSetChannelBit5Operation() : CSetChannelBitOperation(5) {}
};

// 57: bit 1 set for channel p0 alone.
class COnlyChannelBit1Operation : public CTileOperation
{
public:
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
};

// 58: channel p0 selected alone; an index beyond the channels selects none.
class CSelectOnlyChannelOperation : public CTileOperation
{
public:
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
};

// 78: p0 channel, then its display colour's components for the state's colour mode.
class CSetChannelColorOperation : public CTileOperation
{
public:
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
};

// 79: p0 channel, p1 overlay opacity (low byte).
class CSetChannelFlagOperation : public CTileOperation
{
public:
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
};

// 80: a channel filled with the low byte of p0, at most 32.
class CAddChannelOperation : public CTileOperation
{
public:
    void AccumulateChannels(int* colorMode, int* maskPresent, int* channelCount,
                            int* maximumChannelCount, const std::uint8_t* record) override;
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
};

// 81: channel p0 removed, the later ones moving down; a negative p0 removes the mask plane.
class CRemoveChannelOperation : public CTileOperation
{
public:
    void AccumulateChannels(int* colorMode, int* maskPresent, int* channelCount,
                            int* maximumChannelCount, const std::uint8_t* record) override;
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
};

// 82: p0 .. p5, the six per-channel bit masks.
class CSetChannelMasksOperation : public CTileOperation
{
public:
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;
};
