#pragma once

#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

// What passes between a cue player and its sound worker: the sound still to be played, and
// where the worker's reports go. Both hold it, so that a worker still busy with a slow sound
// device can be left to finish on its own when the player goes, and free it when it ends.
class TCueQueue {
public:
    // Receives the worker's reports, on the worker's thread.
    using TReport = std::function<void(const QString& sound, bool started)>;

    explicit TCueQueue(TReport report);

    // A newer sound takes the place of one not yet begun.
    void Put(const QString& sound);
    // The player is going: the worker stops at its next sound, and its reports are dropped.
    void Close();

    // Waits for the next sound; false once closed.
    bool Next(QString& sound);
    void Report(const QString& sound, bool started);

    void SetLoaded(bool loaded) { loaded_ = loaded; }
    bool Loaded() const { return loaded_; }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    QString pending_;
    bool closed_ = false;
    TReport report_;
    std::atomic<bool> loaded_ = false;
};
