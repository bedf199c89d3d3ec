#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QObject>
#include <functional>

#include "core/AlertCue.h"

class TClockModel;
class TExamBoard;
class TPresenterMessage;
class TProgrammeRunner;

// The clock's state as the web page and the HTTP API see it, as one JSON object, handed on at
// every change other than the seconds running on: a client draws those itself from the spans'
// anchor and steps. A second that does not follow from them (the wall clock set, a stop) is a
// change too.
class TWebStatusFeed : public QObject {
    Q_OBJECT

public:
    using TPublish = std::function<void(const QByteArray& statusJson)>;

    // Each outlives the feed. endFlash: whether the end flashes the room's display.
    TWebStatusFeed(const TClockModel& model, const TProgrammeRunner& programme,
                   const TExamBoard& exam, const TPresenterMessage& message, bool endFlash);

    // Hands the state on now and at every change until Stop.
    void Start(TPublish publish);
    void Stop();
    QJsonObject Status() const;

private:
    void Publish();
    void PublishNow();
    void CheckSeconds();
    bool WallClockJumped(qint64 clockMs);
    void MarkCue(TAlertCue cue);
    void Connect();
    QJsonObject SpanFields() const;
    QJsonObject ProgrammeFields() const;
    QJsonObject ExamFields() const;

    const TClockModel& model_;
    const TProgrammeRunner& programme_;
    const TExamBoard& exam_;
    const TPresenterMessage& message_;
    const bool endFlash_;
    TPublish publish_;
    QJsonObject published_;
    int flashes_ = 0;
    bool pending_ = false;
    QElapsedTimer sinceTick_;
    qint64 lastTickClockMs_ = 0;
};
