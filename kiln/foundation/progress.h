// Progress and the user's stop request: the one interface every long operation of kiln reports
// through, the nested progress that implements it over the meter window, and the functions
// long loops call.
#pragma once

#include "kiln/foundation/service_slot.h"

constexpr int MAX_PROGRESS_LEVELS = 3;

class IProgress
{
public:
    // Opens a level of `total` steps under `title`; 0 when it cannot be shown.
    virtual int Begin(const char* title, int total, int noCancel) = 0;
    // One step of the innermost level.
    virtual void Step() = 0;
    // Closes the innermost level.
    virtual void End() = 0;
    // 1 when the user asked to stop.
    virtual int PollCancel() = 0;

protected:
    ~IProgress() = default;
};

// Where the nested progress shows itself: the meter window of the UI toolkit.
class IProgressMeter
{
public:
    // Makes the meter when there is none; 1 when one exists afterwards.
    virtual int Open(int noCancel) = 0;
    // Shows count of total, with `title` in place of the shown one when setTitle is set; 1 when
    // the user stopped. A missing meter is no stop.
    virtual int Update(const char* title, int count, int total, bool setTitle, int noCancel) = 0;
    virtual void Close() = 0;

protected:
    ~IProgressMeter() = default;
};

// The busy state of the application shell (the busy cursor), begun with the outermost level
// and ended with it.
class IBusyCursor
{
public:
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;

protected:
    ~IBusyCursor() = default;
};

// Nested progress three levels deep: the meter shows the innermost level's title and bar, and
// only the end of the outermost closes it.
class CNestedProgress final : public IProgress
{
public:
    // A fourth nested level is ignored; 0 when no meter window can be made.
    int Begin(const char* title, int total, int noCancel) override;
    // A step beyond the level's total does nothing.
    void Step() override;
    void End() override;
    // A stop seen by the meter during the current operation, or an Escape key waiting in the
    // queue (left there). Other waiting keys are thrown away.
    int PollCancel() override;

    // The innermost open level, -1 when none is open.
    int GetLevel() const { return m_level; }
    // The steps taken at an open level.
    int GetCount(int level) const { return m_counts[level]; }
    // A stop was seen since the outermost level began.
    int IsCancelled() const { return m_cancelled; }

private:
    // A stop seen once stays seen until the outermost level ends; a later level's update must
    // not clear it.
    void NoteStop(int stopped);

    int m_level = -1;
    char m_titles[MAX_PROGRESS_LEVELS][256] = {};
    int m_totals[MAX_PROGRESS_LEVELS] = {};
    int m_counts[MAX_PROGRESS_LEVELS] = {};
    int m_cancelled = 0;
    int m_noCancel = 0;
};

// The program's one nested progress, which the composition root installs.
CNestedProgress& GetNestedProgress();

// The progress that BeginProgress and the rest report to (the nested progress in the program),
// the meter and the busy cursor of the nested progress.
extern CServiceSlot<IProgress> g_progressService;
extern CServiceSlot<IProgressMeter> g_progressMeterService;
extern CServiceSlot<IBusyCursor> g_busyCursorService;

// Opens a level titled by a string-table text; see BeginProgressText.
int BeginProgress(unsigned titleId, int total, int noCancel);
int BeginProgressText(const char* title, int total, int noCancel);
void StepProgress();
void EndProgress();
// 1 when the user asked to stop; also 1, after the internal-error message, while no progress is
// installed, so that a loop that asks ends.
int PollUserCancel();
