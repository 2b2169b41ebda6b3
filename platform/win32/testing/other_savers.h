// Saves of other processes, for tests of what a save may clean up: the temporary a save leaves
// when its process is killed before the rename, and one of a save still under way in a process
// that goes on running.
#pragma once

#include <string>

#include <sys/types.h>

namespace w32test
{

// Starts a child process that begins a save of `target` (the platform's replacement temporary,
// with `content` in it) and is killed before it could finish. Returns the temporary it left;
// empty when the child could not run.
std::string LeaveTemporaryOfKilledSave(const std::string& target,
                                       const std::string& content = "half a file");

// A child process that has begun a save of `target` and waits, alive, until the object goes
// (or Finish is called); it never completes the save.
class CLiveSaver
{
public:
    explicit CLiveSaver(const std::string& target);
    ~CLiveSaver();
    CLiveSaver(const CLiveSaver&) = delete;
    CLiveSaver& operator=(const CLiveSaver&) = delete;

    // Empty when the child could not run.
    const std::string& Temporary() const { return m_temporary; }
    // Ends the child and waits until it is gone.
    void Finish();

private:
    pid_t m_child = -1;
    int m_release = -1;
    std::string m_temporary;
};

} // namespace w32test
