// Watches a window from outside through the X DAMAGE extension and reports how long after each
// wall-clock second the window was first repainted, as a person would see the seconds flip.
// Usage: flip_lag WINDOW_ID SECONDS
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <sys/select.h>
#include <sys/time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

long long NowMs() {
    timeval now{};
    gettimeofday(&now, nullptr);
    return now.tv_sec * 1000LL + now.tv_usec / 1000;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: flip_lag WINDOW_ID SECONDS\n");
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const long long seconds = std::atoll(argv[2]);
    Display* display = XOpenDisplay(nullptr);
    int damageEvent = 0;
    int damageError = 0;
    if (display == nullptr || !XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "flip_lag: no display with the DAMAGE extension\n");
        return 1;
    }
    const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    // The first repaint in each wall-clock second, in milliseconds after the second began.
    std::map<long long, long long> firstInSecond;
    const long long end = NowMs() + seconds * 1000;
    const int fd = ConnectionNumber(display);
    while (NowMs() < end) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == damageEvent + XDamageNotify) {
                const long long at = NowMs();
                firstInSecond.emplace(at / 1000, at % 1000);
                XDamageSubtract(display, damage, None, None);
            }
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval wait{0, 100000};
        select(fd + 1, &readable, nullptr, nullptr, &wait);
    }
    // The first second seen began before the watch did.
    if (!firstInSecond.empty()) {
        firstInSecond.erase(firstInSecond.begin());
    }
    std::vector<long long> lags;
    for (const auto& [second, lag] : firstInSecond) {
        lags.push_back(lag);
    }
    if (lags.empty()) {
        std::printf("no repaint seen\n");
        return 1;
    }
    std::sort(lags.begin(), lags.end());
    // How many seconds flipped late, to tell a lone stall of the machine from a slow clock.
    const auto over10 =
        std::count_if(lags.begin(), lags.end(), [](long long lag) { return lag > 10; });
    std::printf("seconds %zu median %lld ms max %lld ms, over 10 ms %td\n", lags.size(),
                lags[lags.size() / 2], lags.back(), over10);
    return 0;
}
