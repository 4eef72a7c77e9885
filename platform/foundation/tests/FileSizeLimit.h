#pragma once
// Writes past a size fail for a scope: the file-size limit (ulimit -f) lowered and its signal
// ignored, so that a write past it answers EFBIG instead of ending the process. A full disk
// fails the same writes; the limit needs no volume of its own.

#include <csignal>

#include <sys/resource.h>

namespace kavrit {

class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) : handler_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit small = old_;
        small.rlim_cur = bytes;
        set_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~ScopedFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, handler_);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

    // Whether the limit holds (a hard limit below it refuses it).
    bool isSet() const { return set_; }

private:
    rlimit old_{};
    void (*handler_)(int);
    bool set_ = false;
};

}  // namespace kavrit
