// The progress meter and the user's stop request as the operation engine and the image objects
// use them. The foundation's nested progress (BeginProgress, StepProgress, EndProgress) and
// PollUserCancel come with the meter window of a later subsystem; the application's start points
// these hooks at them. Unset, a step shows nothing and nobody asks to stop.
#pragma once

struct CEngineProgressHooks
{
    int (*m_beginProgress)(unsigned titleId, long total, int noCancel);
    void (*m_stepProgress)();
    void (*m_endProgress)();
    int (*m_pollUserCancel)();
};

extern CEngineProgressHooks g_engineProgressHooks;

inline int EngineBeginProgress(unsigned titleId, long total, int noCancel)
{
    return g_engineProgressHooks.m_beginProgress
               ? g_engineProgressHooks.m_beginProgress(titleId, total, noCancel)
               : 1;
}
inline void EngineStepProgress()
{
    if (g_engineProgressHooks.m_stepProgress)
        g_engineProgressHooks.m_stepProgress();
}
inline void EngineEndProgress()
{
    if (g_engineProgressHooks.m_endProgress)
        g_engineProgressHooks.m_endProgress();
}
inline int EnginePollUserCancel()
{
    return g_engineProgressHooks.m_pollUserCancel ? g_engineProgressHooks.m_pollUserCancel() : 0;
}
