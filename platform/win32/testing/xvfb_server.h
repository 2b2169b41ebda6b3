// An X server of a test's own. Xvfb picks a free display number itself (-displayfd) and
// writes it once it accepts connections, so tests running side by side never share a display
// and never connect before the server is ready.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace w32test
{

// Xvfb found along PATH; "" when it is not installed.
inline std::string FindXvfb()
{
    const char* path = std::getenv("PATH");
    std::string all = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= all.size())
    {
        size_t end = all.find(':', start);
        std::string dir =
            all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string candidate = (dir.empty() ? "." : dir) + "/Xvfb";
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return std::string();
}

class CXvfbServer
{
public:
    bool Start(int width = 640, int height = 480)
    {
        std::string program = FindXvfb();
        int pipeFds[2];
        if (program.empty() || pipe(pipeFds) != 0)
            return false;
        std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        m_pid = fork();
        if (m_pid == 0)
        {
            close(pipeFds[0]);
            int devnull = open("/dev/null", O_WRONLY);
            if (devnull >= 0)
            {
                dup2(devnull, 1);
                dup2(devnull, 2);
            }
            std::string fd = std::to_string(pipeFds[1]);
            execl(program.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                  "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeFds[1]);
        if (m_pid < 0)
        {
            close(pipeFds[0]);
            return false;
        }
        // A loaded machine may take a while to start the server: allow half a minute.
        std::string number;
        pollfd p{pipeFds[0], POLLIN, 0};
        while (number.find('\n') == std::string::npos && poll(&p, 1, 30000) > 0)
        {
            char buffer[16];
            ssize_t n = read(pipeFds[0], buffer, sizeof(buffer));
            if (n <= 0)
                break;
            number.append(buffer, static_cast<size_t>(n));
        }
        close(pipeFds[0]);
        if (number.find('\n') == std::string::npos)
        {
            Stop();
            return false;
        }
        m_name = ":" + number.substr(0, number.find('\n'));
        return true;
    }

    void Stop()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

    CXvfbServer() = default;
    CXvfbServer(const CXvfbServer&) = delete;
    CXvfbServer& operator=(const CXvfbServer&) = delete;
    ~CXvfbServer() { Stop(); }

    const std::string& Name() const { return m_name; }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

} // namespace w32test
