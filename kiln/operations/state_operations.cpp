#include "kiln/operations/state_operations.h"

#include "kiln/color/color_modes.h"
#include "kiln/operations/history_object.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/tiled_image.h"

#include <algorithm>

namespace
{

// Sets one per-channel bit of the current state for the record's channel alone; an index
// beyond the channels clears it everywhere.
int SetOnlyChannelBit(CTileJob* job, int bit)
{
    CTileChannelSet* state = job->GetState();
    if (!state)
        return 0;
    int channel = job->GetIntParam(0);
    for (int c = 0; c < state->GetChannelCount(); ++c)
        state->SetChannelBit(bit, c, c == channel);
    return 1;
}

} // namespace

int CGroupBeginOperation::Execute(CTileJob* job, int, int*)
{
    CTileStateStack* stack = job->GetTileStack();
    if (!stack)
        return 0;
    return job->GetRecordData()[0] == 0 ? stack->PushCopy() : stack->PushShared();
}

int CUndoOperation::Execute(CTileJob* job, int, int*)
{
    CTileStateStack* stack = job->GetTileStack();
    if (!stack)
        return 0;
    stack->Undo();
    return 1;
}

void CUndoOperation::OnTileChanged(CTileJob*)
{
}

int CRedoOperation::Execute(CTileJob* job, int, int*)
{
    CTileStateStack* stack = job->GetTileStack();
    if (!stack)
        return 0;
    stack->Redo();
    return 1;
}

void CRedoOperation::OnTileChanged(CTileJob*)
{
}

int CSetTextureOperation::Execute(CTileJob* job, int, int*)
{
    IHistoryObject* object = job->GetObject();
    if (!object)
        return 0;
    object->SetTexture(job->GetRecordData());
    return 1;
}

int CSetTextureOperation::IsInterruptible()
{
    return 0;
}

int CReleaseStateOperation::Execute(CTileJob* job, int, int*)
{
    CTileStateStack* stack = job->GetTileStack();
    if (!stack)
        return 0;
    stack->ReleasePrevious();
    return 1;
}

int CPlaceholderOperation::Execute(CTileJob*, int, int*)
{
    return 1;
}

int CSetChannelBitOperation::Execute(CTileJob* job, int, int*)
{
    CTileStateStack* stack = job->GetTileStack();
    if (!stack)
        return 0;
    int channel = job->GetIntParam(0);
    // A mask holds 32 channels; an index outside them names no channel.
    if (channel < 0 || channel >= MAX_TILE_CHANNELS)
        return 1;
    stack->GetState(0)->SetChannelBit(m_bit, channel, job->GetIntParam(1) != 0);
    return 1;
}

int COnlyChannelBit1Operation::Execute(CTileJob* job, int, int*)
{
    return SetOnlyChannelBit(job, 1);
}

int CSelectOnlyChannelOperation::Execute(CTileJob* job, int, int*)
{
    return SetOnlyChannelBit(job, 2);
}

int CSetChannelColorOperation::Execute(CTileJob* job, int, int*)
{
    CTileChannelSet* state = job->GetState();
    if (!state)
        return 0;
    int channel = job->GetIntParam(0);
    if (channel < 0 || channel >= state->GetChannelCount())
        return 1;
    int n = 1;
    if (state->GetColorMode() == COLOR_MODE_RGB)
        n = 3;
    else if (state->GetColorMode() == COLOR_MODE_CMYK)
        n = 4;
    CColor color;
    for (int i = 0; i < n; ++i)
        color.SetChannel(i, static_cast<std::uint16_t>(job->GetIntParam(i + 1)));
    state->SetChannelColor(channel, color);
    return 1;
}

int CSetChannelFlagOperation::Execute(CTileJob* job, int, int*)
{
    CTileChannelSet* state = job->GetState();
    if (!state)
        return 0;
    int channel = job->GetIntParam(0);
    if (channel < 0 || channel >= state->GetChannelCount())
        return 1;
    state->SetChannelFlag(channel, static_cast<std::uint8_t>(job->GetIntParam(1) & 255));
    return 1;
}

void CAddChannelOperation::AccumulateChannels(int*, int*, int* channelCount,
                                              int* maximumChannelCount, const std::uint8_t*)
{
    *channelCount = std::min(*channelCount + 1, MAX_TILE_CHANNELS);
    *maximumChannelCount = std::max(*maximumChannelCount, *channelCount);
}

int CAddChannelOperation::Execute(CTileJob* job, int, int*)
{
    CTileChannelSet* state = job->GetState();
    if (!state || !state->AddChannel())
        return 0;
    int index = state->GetChannelCount() - 1;
    if (state->EnsurePlane(index) &&
        state->GetPlane(index)->Fill(static_cast<std::uint8_t>(job->GetIntParam(0) & 255)))
        return 1;
    // The record runs again later; the half-added channel must not stay behind.
    state->RemoveChannel(index);
    return 0;
}

void CRemoveChannelOperation::AccumulateChannels(int*, int* maskPresent, int* channelCount, int*,
                                                 const std::uint8_t* record)
{
    if (ReadRecordInt(record, 0) < 0)
        *maskPresent = 0;
    else
        *channelCount = std::max(*channelCount - 1, 0);
}

int CRemoveChannelOperation::Execute(CTileJob* job, int, int*)
{
    CTileStateStack* stack = job->GetTileStack();
    if (!stack)
        return 0;
    CTileChannelSet* state = stack->GetState(0);
    int channel = job->GetIntParam(0);
    if (channel >= state->GetChannelCount())
        return 1;
    return state->RemoveChannel(channel < 0 ? -1 : channel);
}

int CSetChannelMasksOperation::Execute(CTileJob* job, int, int*)
{
    CTileStateStack* stack = job->GetTileStack();
    if (!stack)
        return 0;
    std::uint32_t bits[CHANNEL_BIT_WORDS];
    for (int i = 0; i < CHANNEL_BIT_WORDS; ++i)
        bits[i] = static_cast<std::uint32_t>(job->GetIntParam(i));
    stack->GetState(0)->SetChannelBits(bits);
    return 1;
}
