#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

// Plays the sound of a warning moment. The sound library is loaded on the first sound only,
// so a silent clock pays nothing for it. Opening a sound device can take its time, so the
// library is driven from a thread of the player's own and the clock's tick never waits for it.
class TCuePlayer : public QObject {
    Q_OBJECT

public:
    explicit TCuePlayer(QObject* parent = nullptr);
    ~TCuePlayer() override;

    // Plays a sound of the desktop's sound theme (a name without a slash, such as "bell") or a
    // sound file; an empty name plays nothing. A sound that cannot be played is skipped.
    void Play(const QString& sound);
    // Whether the sound library has been loaded.
    bool Loaded() const;

signals:
    // The sound library has started the sound, or turned it down.
    void handled(const QString& sound, bool started);

private:
    void Run(std::stop_token stop);
    bool NextSound(std::stop_token stop, QString& sound);
    void Report(const QString& sound, bool started);

    std::mutex mutex_;
    std::condition_variable_any wake_;
    // The sound still to be played; a newer one takes the place of one not yet begun.
    QString pending_;
    std::atomic<bool> loaded_ = false;
    // Declared last, so that it is stopped and joined before the members it uses go.
    std::jthread worker_;
};
