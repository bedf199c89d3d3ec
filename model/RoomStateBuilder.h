#pragma once

#include <QObject>

#include "core/AlertCue.h"
#include "model/RoomState.h"

class TClockModel;
class TExamBoard;
class TPresenterMessage;
class TProgrammeRunner;

// Puts together what the room sees from the clock model, the programme runner, the examination
// board and the message, and tells it as one value: once a tick has done all it changes, once a
// batch of changes is done, at once for any other change, and only when the room would see
// something else.
class TRoomStateBuilder : public QObject {
    Q_OBJECT

public:
    // Holds the builder while one request changes several things, so that the room is told once
    // with all of them when it ends. Batches may nest: the outermost one tells.
    class TBatch {
    public:
        explicit TBatch(TRoomStateBuilder& builder) : builder_(builder) { builder_.Hold(); }
        ~TBatch() { builder_.Release(); }
        TBatch(const TBatch&) = delete;
        TBatch& operator=(const TBatch&) = delete;

    private:
        TRoomStateBuilder& builder_;
    };

    // Each outlives the builder.
    TRoomStateBuilder(const TClockModel& model, const TProgrammeRunner& programme,
                      const TExamBoard& exam, const TPresenterMessage& message,
                      QObject* parent = nullptr);

    const TRoomState& State() const { return state_; }
    // The clock's own time now, as each value is stamped with when it is taken.
    TDateTime ClockTime() const;
    // "off", "listening" or "refused": the web server's state, kept above this layer.
    void SetWebServer(const QString& state);
    // Where the web server is asked to listen; empty: off.
    void SetWebListen(const QString& listen);
    // "off", "connecting", "connected" or "refused": the broker's connection, kept above too.
    void SetMqtt(const QString& state);
    // Whether the audience display is up, kept above this layer too.
    void SetAudienceOpen(bool open);
    // Between the two, no change is told; the last release tells whatever the room now sees
    // differently. Each hold is released once.
    void Hold();
    void Release();

signals:
    void changed(const TRoomState& state);

private:
    void Connect();
    void Rebuild();
    void MarkCue(TAlertCue cue);
    void MarkProgrammeTurn();
    TRoomState Built() const;
    void TakeClock(TRoomState& state) const;
    void TakeProgramme(TRoomState& state) const;
    void TakeExam(TRoomState& state) const;

    const TClockModel& model_;
    const TProgrammeRunner& programme_;
    const TExamBoard& exam_;
    const TPresenterMessage& message_;
    QString webServer_ = QStringLiteral("off");
    QString mqtt_ = QStringLiteral("off");
    QString webListen_;
    bool audienceOpen_ = false;
    int ends_ = 0;
    int programmeTurns_ = 0;
    int holds_ = 0;
    TRoomState state_;
};
