/*
 * Shortens a padded span by matching it against one strict pattern and, in overtime, swaps the
 * caption.
 */
#include "audience/RoomSpan.h"

#include <QRegularExpression>

#include "core/DisplayWords.h"

TRoomSpan RoomSpanOf(const QString& caption, const QString& span, bool overtime) {
    // Shortened before the plus goes on: the pattern starts at a digit, so "+00:08:26" would stay
    // long.
    const QString shown = WithoutEmptyHours(span);
    if (overtime) {
        return {QString::fromStdString(kOvertimeWord), u'+' + shown};
    }
    return {caption, shown};
}

QString WithoutEmptyHours(const QString& span) {
    static const QRegularExpression spanPattern(QStringLiteral("^(\\d+):(\\d\\d):(\\d\\d)$"));
    const QRegularExpressionMatch match = spanPattern.match(span);
    if (!match.hasMatch()) {
        return span;
    }
    const int hours = match.captured(1).toInt();
    if (hours == 0) {
        // Only the minutes lose their padding: "00:00:07" gives "0:07".
        return QString::number(match.captured(2).toInt()) + u':' + match.captured(3);
    }
    return QString::number(hours) + u':' + match.captured(2) + u':' + match.captured(3);
}
