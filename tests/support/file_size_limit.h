#pragma once

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

// Runs write while the system refuses to grow any file past limit bytes, as a full disk would
// (the write fails with "File too large" instead of a signal).
template <typename Write> void WithFileSizeLimit(rlim_t limit, Write write)
{
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit unlimited{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    rlimit cut = unlimited;
    cut.rlim_cur = limit;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &cut), 0);
    write();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &unlimited), 0);
    std::signal(SIGXFSZ, oldHandler);
}
