#pragma once

#include <QObject>

#include "core/AlertCue.h"
#include "model/RoomState.h"

class TClockModel;
class TExamBoard;
class TPresenterMessage;
class TProgrammeRunner;

// Puts together what the room sees from the clock model, the programme runner, the examination
// board and the message, and tells it as one value: once a tick has done all it changes, at once
// for a change between ticks, and only when the room would see something else.
class TRoomStateBuilder : public QObject {
    Q_OBJECT

public:
    // Each outlives the builder.
    TRoomStateBuilder(const TClockModel& model, const TProgrammeRunner& programme,
                      const TExamBoard& exam, const TPresenterMessage& message,
                      QObject* parent = nullptr);

    const TRoomState& State() const { return state_; }
    // The clock's own time now, as each value is stamped with when it is taken.
    TDateTime ClockTime() const;
    // "off", "listening" or "refused": the web server's state, kept above this layer.
    void SetWebServer(const QString& state);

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
    int ends_ = 0;
    int programmeTurns_ = 0;
    bool ticking_ = false;
    TRoomState state_;
};
