/*
 * Closes held descriptors; close() gives the descriptor up first, so the destructor cannot close
 * it again even after a failure.
 */
#include "platform/foundation/UniqueFd.h"

#include <unistd.h>

namespace kavrit {

void UniqueFd::reset(int fd) noexcept {
    if (fd_ >= 0) (void)::close(fd_);
    fd_ = fd;
}

bool UniqueFd::close() noexcept { return ::close(release()) == 0; }

}  // namespace kavrit
