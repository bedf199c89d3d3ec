#pragma once

#include <QList>
#include <QString>

#include "core/AlertState.h"
#include "core/DateTime.h"
#include "core/SpanMotion.h"
#include "model/ClockModel.h"
#include "model/ExamBoard.h"

// Everything the room sees of the clock at one moment, as every view of it renders it: the
// window's texts, the programme's item, the examination, the message and how far the clock can
// be trusted. A value: views keep the one they were last given and compare.
struct TRoomState {
    using TShownClock = TClockModel::TShownClock;

    // "reset", "waiting", "running", … as other programs are told, and the look of the span.
    QString stateName;
    TStatusStyle look = ssNormal;
    QString caption;
    bool showsElapsed = true;
    // Whether the remaining span counts the time over the end.
    bool overtime = false;
    bool twelveHour = false;
    // The span as the window shows it, and its whole seconds.
    QString span;
    qint64 spanSeconds = 0;
    // The caption, the span and the look in one line for status bars.
    QString statusLine;
    // Both spans as the clock counts them, never below nought, and how they move on each second.
    qint64 elapsedSeconds = 0;
    qint64 remainingSeconds = 0;
    TSpanMotion motion;
    // Seconds since the start (below nought while waiting for it) and to the end (below nought
    // once over; nought without a limit), the time stopped left out.
    qint64 sinceStartSeconds = 0;
    qint64 toEndSeconds = 0;
    // The second the spans are counted at.
    TDateTime spansAt = 0;

    TShownClock start;
    TShownClock end;
    TShownClock current;
    // The start's and the end's clock with their seconds when not on a whole minute
    // ("16:45:27", "16:50"); the window's own panel keeps whole minutes.
    QString startToTheSecond;
    QString endToTheSecond;
    // Whether the end is shown: the panel shows it and the period has a limit.
    bool endPanel = true;
    bool hasLimit = true;
    // The planned end as local ISO 8601 text; empty without a limit.
    QString endIso;

    // From 0; -1 while no item runs.
    int itemIndex = -1;
    int itemCount = 0;
    QString itemTitle;
    QString nextTitle;
    // How far the whole programme's projected end lies after its planned end, "3:20 遅れ" as
    // the room's display says it beside the item, and labelled "終了見込み 3:20 遅れ" (empty
    // without a programme).
    int offsetSeconds = 0;
    QString offsetText;
    QString programmeEndText;
    // How far the running item's start lies after its planned start, and "開始 5:18 遅れ" (empty
    // while no item runs).
    int itemOffsetSeconds = 0;
    QString itemOffsetText;
    // "2/5 基調講演" while an item runs.
    QString itemStatus;
    // How many times a programme was loaded, edited or put away, or another item ran: the
    // offset then moves at once rather than as an item runs over.
    int programmeTurns = 0;

    bool examShown = false;
    QString centre;
    QString subject;
    QString paper;
    QList<TExamBoard::TFinish> finishes;
    // Every paper of the sitting, the details' one paper without a papers file.
    QList<TExamBoard::TPaperRow> papers;
    bool stopped = false;
    // Stopped in this period: before the running stop, and with it.
    qint64 stoppedBeforeSeconds = 0;
    qint64 stoppedSeconds = 0;
    TExamBoard::TSync sync = TExamBoard::TSync::Unknown;
    QString syncName;

    QString message;
    bool messageFlashing = false;

    // The web server: "off", "listening" or "refused", and where it is asked to listen
    // ("127.0.0.1:8730"; empty: off).
    QString webServer = QStringLiteral("off");
    QString webListen;
    // The broker's connection: "off", "connecting", "connected" or "refused".
    QString mqtt = QStringLiteral("off");
    // Whether the audience display is up.
    bool audienceOpen = false;
    // How many times the period has reached its end: each one is a moment the room is told of.
    int ends = 0;

    // The clock's own time the value was taken at; no change of its own.
    TDateTime takenAt = 0;

    // The start and the end as the room reads them: the half of the day, if shown, then the
    // clock to the second where it is off the minute.
    QString StartText() const { return WithHalfDay(start, startToTheSecond); }
    QString EndText() const { return WithHalfDay(end, endToTheSecond); }

    // Whether the room sees the same, whenever each was taken.
    bool SameAs(const TRoomState& other) const {
        TRoomState moved = other;
        moved.takenAt = takenAt;
        return moved == *this;
    }
    bool operator==(const TRoomState&) const = default;

private:
    static QString WithHalfDay(const TShownClock& shown, const QString& clock) {
        return shown.halfDay.isEmpty() ? clock : shown.halfDay + QLatin1Char(' ') + clock;
    }
};
