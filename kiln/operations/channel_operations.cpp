#include "kiln/operations/channel_operations.h"

#include "kiln/color/color_modes.h"
#include "kiln/tiles/tile.h"

int CChannelOperation::NeedsSpareState()
{
    return 1;
}

int CChannelOperation::Execute(CTileJob* job, int, int*)
{
    int channels[4];
    for (int i = 0; i < m_channelParameters; ++i)
        channels[i] = job->GetIntParam(i);
    if (!job->KeepSpareState())
        return 0;
    int passes = channels[m_targetParameter] == -1 ? GetModeChannelCount(job->GetColorMode()) : 1;
    for (int pass = 0; pass < passes; ++pass)
    {
        // planes[0] is the target, then the sources in parameter order.
        CTile* planes[4] = {};
        int k = 1;
        for (int i = 0; i < m_channelParameters; ++i)
        {
            int c = channels[i] == -1 ? pass : channels[i];
            CTile* plane = job->GetChannelTile(c);
            if (!plane)
                return 0;
            if (i == m_targetParameter)
                planes[0] = plane;
            else
                planes[k++] = plane;
        }
        // Sources are the current planes, so a pass sees what the earlier passes wrote. With a
        // fixed target, a source that is the target itself is read as it was before the record:
        // the kernels write the target first (channel 2 = channel 1 + channel 2 would otherwise
        // add channel 1 to itself).
        CTile* copies[4] = {};
        bool ok = true;
        if (passes == 1)
        {
            for (int i = 1; i < m_channelParameters && ok; ++i)
            {
                if (planes[i] != planes[0])
                    continue;
                copies[i] = new CTile;
                ok = copies[i] && copies[i]->CopyFrom(planes[0]);
                planes[i] = copies[i];
            }
        }
        if (ok)
            ok = CallKernel(planes, job) != 0;
        for (CTile* copy : copies)
            if (copy)
                copy->Delete(1);
        if (!ok)
            return 0;
    }
    return 1;
}

int COneChannelOperation::CallKernel(CTile* const* planes, CTileJob* job)
{
    if (!m_kernel || !m_kernel(planes[0], job))
        return 0;
    planes[0]->MarkDirty();
    return 1;
}

int CTwoChannelOperation::CallKernel(CTile* const* planes, CTileJob* job)
{
    return m_kernel && m_kernel(planes[0], planes[1], job);
}

int CThreeChannelOperation::CallKernel(CTile* const* planes, CTileJob* job)
{
    return m_kernel && m_kernel(planes[0], planes[1], planes[2], job);
}

int CFourChannelOperation::CallKernel(CTile* const* planes, CTileJob* job)
{
    return m_kernel && m_kernel(planes[0], planes[1], planes[2], planes[3], job);
}
