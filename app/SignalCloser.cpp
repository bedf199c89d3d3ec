/*
 * Carries a termination signal out of the handler, where hardly any call is permitted, into the
 * event loop: the handler writes one byte to a pipe, and a notifier on its read end runs Drain,
 * which emits closeRequested.
 */
#include "app/SignalCloser.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>

namespace {

int g_pipe[2] = {-1, -1};

void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
}

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

}  // namespace

TSignalCloser::TSignalCloser(QObject* parent) : QObject(parent) {
    // Neither end blocks: a full pipe cannot stall the handler, and Drain's loop ends once the
    // pipe is empty.
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TSignalCloser::Drain);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals) {
        ::sigaction(signal, &action, nullptr);
    }
}

TSignalCloser::~TSignalCloser() {
    // Default actions return before the pipe closes, so no handler writes to a closed descriptor.
    for (const int signal : kSignals) {
        std::signal(signal, SIG_DFL);
    }
    for (int& fd : g_pipe) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
}

void TSignalCloser::Drain() {
    char buffer[16];
    while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
    }
    emit closeRequested();
}
