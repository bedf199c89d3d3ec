#include "desktop/CueQueue.h"

#include <utility>

TCueQueue::TCueQueue(TReport report) : report_(std::move(report)) {}

void TCueQueue::Put(const QString& sound) {
    {
        const std::lock_guard lock(mutex_);
        pending_ = sound;
    }
    wake_.notify_one();
}

void TCueQueue::Close() {
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        report_ = nullptr;
    }
    wake_.notify_one();
}

bool TCueQueue::Next(QString& sound) {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return closed_ || !pending_.isEmpty(); });
    if (closed_) {
        return false;
    }
    sound = std::exchange(pending_, QString());
    return true;
}

// Made under the lock, so that no report is still being handed on once Close has returned.
void TCueQueue::Report(const QString& sound, bool started) {
    const std::lock_guard lock(mutex_);
    if (report_) {
        report_(sound, started);
    }
}
