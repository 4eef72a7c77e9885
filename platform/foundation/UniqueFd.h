#pragma once
// Owners of POSIX descriptors: a file descriptor, and a directory stream. Each closes what it owns
// when it goes, on every path out of the scope that opened it.

#include <dirent.h>

#include <memory>
#include <utility>

namespace kavrit {

class UniqueFd {
public:
    UniqueFd() noexcept = default;
    // Takes the descriptor a call such as open() answered; a negative one owns nothing.
    explicit UniqueFd(int fd) noexcept : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        reset(other.release());
        return *this;
    }
    ~UniqueFd() { reset(); }

    int get() const noexcept { return fd_; }
    explicit operator bool() const noexcept { return fd_ >= 0; }
    // Gives the descriptor up without closing it.
    int release() noexcept { return std::exchange(fd_, -1); }
    // Closes the descriptor held (its result ignored: nothing was written, or a failure was
    // already reported) and takes fd.
    void reset(int fd = -1) noexcept;
    // Closes now; false, with errno set, when close() fails, which after writing can be the first
    // report of a write error.
    [[nodiscard]] bool close() noexcept;

private:
    int fd_ = -1;
};

struct DirectoryCloser {
    void operator()(DIR* dir) const noexcept { ::closedir(dir); }
};
// Owns what opendir() answered.
using UniqueDir = std::unique_ptr<DIR, DirectoryCloser>;

}  // namespace kavrit
