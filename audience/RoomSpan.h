#pragma once

#include <QString>

// The caption and the span as the room reads them: hours left out while there are none
// ("8:26", "0:07", "1:02:03"), and the time over the end as "超過" with "+" before it.
struct TRoomSpan {
    QString caption;
    QString span;

    bool operator==(const TRoomSpan&) const = default;
};

// overtime: the span counts the time over the end.
TRoomSpan RoomSpanOf(const QString& caption, const QString& span, bool overtime);

// "00:08:26" → "8:26", "01:02:03" → "1:02:03"; a text that is no span stays as it is.
QString WithoutEmptyHours(const QString& span);
