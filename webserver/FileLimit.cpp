/*
 * Lifts the soft open-file limit to the wanted count or the hard limit, whichever is smaller, and
 * never lowers it.
 */
#include "webserver/FileLimit.h"

#include <sys/resource.h>

#include <algorithm>

long RaiseOpenFileLimit(long wanted) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return -1;
    }
    // Wanting 4096 under a hard limit of 2048 gives 2048.
    const rlim_t target = std::min<rlim_t>(limit.rlim_max, static_cast<rlim_t>(wanted));
    if (limit.rlim_cur >= target) {
        return static_cast<long>(limit.rlim_cur);
    }
    rlimit raised = limit;
    raised.rlim_cur = target;
    // Refused, the limit stays as it was.
    return static_cast<long>(setrlimit(RLIMIT_NOFILE, &raised) == 0 ? target : limit.rlim_cur);
}
