#include "platform/win32/testing/other_savers.h"

#include <win32.h>

#include <csignal>
#include <cstring>

#include <sys/wait.h>
#include <unistd.h>

namespace w32test
{

namespace
{

// In the child: begins the save and reports the temporary's name through the pipe.
void BeginSaveAndReport(const std::string& target, const std::string& content, int report)
{
    std::string temporary;
    int fd = w32::OpenReplacement(target.c_str(), &temporary);
    if (fd < 0)
        _exit(1);
    if (write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size()))
        _exit(1);
    close(fd);
    temporary += '\n';
    if (write(report, temporary.data(), temporary.size()) != static_cast<ssize_t>(temporary.size()))
        _exit(1);
}

std::string ReadReport(int fd)
{
    std::string text;
    char c;
    while (read(fd, &c, 1) == 1 && c != '\n')
        text += c;
    return text;
}

} // namespace

std::string LeaveTemporaryOfKilledSave(const std::string& target, const std::string& content)
{
    int pipes[2];
    if (pipe(pipes) != 0)
        return std::string();
    pid_t child = fork();
    if (child < 0)
    {
        close(pipes[0]);
        close(pipes[1]);
        return std::string();
    }
    if (child == 0)
    {
        close(pipes[0]);
        BeginSaveAndReport(target, content, pipes[1]);
        // Killed between writing and renaming, as a crash or the user's kill would.
        raise(SIGKILL);
        _exit(1);
    }
    close(pipes[1]);
    std::string temporary = ReadReport(pipes[0]);
    close(pipes[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return temporary;
}

CLiveSaver::CLiveSaver(const std::string& target)
{
    int report[2];
    int release[2];
    if (pipe(report) != 0)
        return;
    if (pipe(release) != 0)
    {
        close(report[0]);
        close(report[1]);
        return;
    }
    m_child = fork();
    if (m_child == 0)
    {
        close(report[0]);
        close(release[1]);
        BeginSaveAndReport(target, "a save under way", report[1]);
        char c;
        while (read(release[0], &c, 1) < 0)
        {
        }
        _exit(0);
    }
    close(report[1]);
    close(release[0]);
    if (m_child < 0)
    {
        close(report[0]);
        close(release[1]);
        return;
    }
    m_release = release[1];
    m_temporary = ReadReport(report[0]);
    close(report[0]);
}

CLiveSaver::~CLiveSaver()
{
    Finish();
}

void CLiveSaver::Finish()
{
    if (m_release >= 0)
    {
        close(m_release);
        m_release = -1;
    }
    if (m_child > 0)
    {
        int status = 0;
        waitpid(m_child, &status, 0);
        m_child = -1;
    }
}

} // namespace w32test
