// An X server of a test's own.
#include "support/owndisplay.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts Xvfb in a child process and reads the display number from a pipe into name; the
// destructor ends the child and reaps it.
OwnDisplay::OwnDisplay()
{
    int fds[2];
    if (pipe(fds) != 0)
        return;
    pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's write end closed, a child that exits early ends the read instead of
    // blocking it.
    close(fds[1]);
    char buf[32];
    size_t n = 0;
    while (pid > 0 && n < sizeof buf - 1) {
        ssize_t got = read(fds[0], buf + n, 1);
        if (got <= 0 || buf[n] == '\n')
            break;
        n++;
    }
    close(fds[0]);
    buf[n] = '\0';
    if (n > 0)
        name = std::string(":") + buf;
}

OwnDisplay::~OwnDisplay()
{
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}
