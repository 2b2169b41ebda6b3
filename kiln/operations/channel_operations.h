// Channel arithmetic (operations 60-63 and 70-77): whole planes of the channels a record names,
// handed to a channel kernel; the selection mask and the selected channels play no part. A
// channel index of -1 stands for every colour channel of the tile's mode in turn.
#pragma once

#include "kiln/operations/tile_operation.h"

class CTile;

// Kernels: the target plane first, then the sources in parameter order; 1 or 0.
using ChannelKernel1Fn = int (*)(CTile* target, CTileJob* job);
using ChannelKernel2Fn = int (*)(CTile* target, CTile* source, CTileJob* job);
using ChannelKernel3Fn = int (*)(CTile* target, CTile* sourceA, CTile* sourceB, CTileJob* job);
using ChannelKernel4Fn = int (*)(CTile* target, CTile* sourceA, CTile* sourceB, CTile* sourceC,
                                 CTileJob* job);

// The pre-record state of every channel is kept before anything changes, so a failure can be
// undone by the replay.
class CChannelOperation : public CTileOperation
{
public:
    int NeedsSpareState() override;
    int Execute(CTileJob* job, int interruptible, int* cancelled) override;

protected:
    // Parameters that name channels, and which of them is the target.
    CChannelOperation(int channelParameters, int targetParameter)
        : m_channelParameters(channelParameters), m_targetParameter(targetParameter)
    {
    }
    virtual int CallKernel(CTile* const* planes, CTileJob* job) = 0;

private:
    int m_channelParameters;
    int m_targetParameter;
};

// 60-62: p0 channel.
class COneChannelOperation : public CChannelOperation
{
public:
    explicit COneChannelOperation(ChannelKernel1Fn kernel)
        : CChannelOperation(1, 0), m_kernel(kernel)
    {
    }

protected:
    int CallKernel(CTile* const* planes, CTileJob* job) override;

private:
    ChannelKernel1Fn m_kernel;
};

// 63: p0 source, p1 target.
class CTwoChannelOperation : public CChannelOperation
{
public:
    explicit CTwoChannelOperation(ChannelKernel2Fn kernel)
        : CChannelOperation(2, 1), m_kernel(kernel)
    {
    }

protected:
    int CallKernel(CTile* const* planes, CTileJob* job) override;

private:
    ChannelKernel2Fn m_kernel;
};

// 70-76: p0 source A, p1 source B, p2 target.
class CThreeChannelOperation : public CChannelOperation
{
public:
    explicit CThreeChannelOperation(ChannelKernel3Fn kernel)
        : CChannelOperation(3, 2), m_kernel(kernel)
    {
    }

protected:
    int CallKernel(CTile* const* planes, CTileJob* job) override;

private:
    ChannelKernel3Fn m_kernel;
};

// 77: p0 source A, p1 source B, p2 source C (the mixing mask), p3 target.
class CFourChannelOperation : public CChannelOperation
{
public:
    explicit CFourChannelOperation(ChannelKernel4Fn kernel)
        : CChannelOperation(4, 3), m_kernel(kernel)
    {
    }

protected:
    int CallKernel(CTile* const* planes, CTileJob* job) override;

private:
    ChannelKernel4Fn m_kernel;
};
