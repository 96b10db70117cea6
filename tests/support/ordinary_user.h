#pragma once

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

// Runs body in a child process as an ordinary user (nobody) even when the tests run as root,
// for whom every file is writable; returns body's result, or -1 when the child could not become
// that user or did not end normally. Whatever body reaches must be open to that user.
inline int RunAsOrdinaryUser(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(255);
        int result = 254;
        try {
            result = body();
        } catch (...) {
        }
        ::_exit(result);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) >= 254)
        return -1;
    return WEXITSTATUS(status);
}
