#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class TCueQueue;

// Plays the sound of a warning moment. The sound library is loaded on the first sound only,
// so a silent clock pays nothing for it. Opening a sound device can take its time, and a
// wedged sound server may never answer, so the library is driven from a thread of the
// player's own that neither the clock's tick nor the player's end ever waits for.
class TCuePlayer : public QObject {
    Q_OBJECT

public:
    // Run by the worker just before each sound goes to the library, where a sound device slow
    // to open would hold it; lets a test hold the worker there.
    using TBeforeSound = std::function<void()>;

    explicit TCuePlayer(QObject* parent = nullptr);
    explicit TCuePlayer(TBeforeSound beforeSound, QObject* parent = nullptr);
    // Returns at once; a worker still busy finishes on its own, without this player.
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
    void Report(const QString& sound, bool started);

    TBeforeSound beforeSound_;
    std::shared_ptr<TCueQueue> queue_;
    bool workerStarted_ = false;
};
