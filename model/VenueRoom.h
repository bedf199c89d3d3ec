#pragma once

#include <QString>
#include <QtGlobal>

// How a room's clock looks in the overview of a venue.
enum class TVenueLook { Normal, Yellow, Red, Overtime, Stopped, Offline };

// One room of a venue as its clock last told it: the texts it shows and the spans as they stood
// at its own clock's second, with how far its clock is from this one's.
struct TVenueRoom {
    QString id;
    // As shown: the room's own name, else its id.
    QString name;
    bool online = true;
    // Whether the room has told its state yet; only that it is on line before.
    bool hasState = false;
    // This clock's time it was last heard from, as milliseconds read as UTC (see UnixMilliseconds).
    qint64 heardMs = 0;

    QString style;  // "normal", "waiting", "yellow", "red", "overtime"
    bool stopped = false;
    QString caption;
    bool showsElapsed = true;
    qint64 elapsedSeconds = 0;
    int elapsedStep = 0;
    qint64 remainingSeconds = 0;
    int remainingStep = 0;
    // The room's clock time the spans were counted at.
    qint64 anchorMs = 0;
    // The room's clock less this one's, from the time its state carried.
    qint64 clockOffsetMs = 0;

    QString end;
    // "2/5 基調講演" while an item runs, and the offsets ("開始 5:18 遅れ", "終了見込み 定刻").
    QString item;
    QString offsets;
    // The paper and its finishes: "数学 第1部 25%延長 12:15".
    QString exam;

    TVenueLook Look() const;
    // The look by name as the venue's page knows it ("normal", "stopped", "offline", ...) and
    // by the word the overview shows ("通常", "中断中", "オフライン", ...).
    QString LookName() const;
    QString LookWord() const;
};
