#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The clock's latest status as the host published it, and the same brought to a later second:
// the host publishes only changes, and the seconds run on from the status's anchor.
class TLiveStatus {
public:
    // Keeps the status; false, keeping the one before, when it is not a JSON object.
    bool Take(const QByteArray& json);
    bool IsEmpty() const { return status_.isEmpty(); }
    // {"type":"status","status":...} as sent to the viewers.
    QString ViewerMessage() const { return viewerMessage_; }
    // The status at the clock's millisecond: elapsedSeconds, remainingSeconds and span for its
    // second, with serverTimeMs (Unix time) and clockMs.
    QByteArray At(qint64 clockMs) const;

    // A span's text, hours wrapping at 100, as the clock's displays show it.
    static QString SpanText(qint64 seconds);

private:
    QJsonObject status_;
    QString viewerMessage_;
};
