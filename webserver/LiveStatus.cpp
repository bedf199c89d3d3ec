/*
 * Keeps the last accepted status in two forms, the JSON object and a viewer message built once
 * when it is taken. A reading for a later second counts both spans on from the anchor by their
 * steps, then derives the text and the Unix time.
 */
#include "webserver/LiveStatus.h"

#include <QJsonDocument>

#include "core/SpanMotion.h"
#include "core/TextFormats.h"

namespace {

constexpr qint64 kMillisecondsPerSecond = 1000;
constexpr double kSecondsPerDay = 86'400.0;

// floor(ms / 1000), also before 1970.
qint64 SecondOf(qint64 ms) {
    // Division truncates towards zero, so a negative ms is rounded away from it first: -1 gives
    // -(1000 / 1000) = -1, and -1000 gives -(1999 / 1000) = -1.
    return ms >= 0 ? ms / kMillisecondsPerSecond
                   : -((-ms + kMillisecondsPerSecond - 1) / kMillisecondsPerSecond);
}

}  // namespace

bool TLiveStatus::Take(const QByteArray& json) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject()) {
        return false;
    }
    status_ = document.object();
    viewerMessage_ = QStringLiteral("{\"type\":\"status\",\"status\":") +
                     QString::fromUtf8(document.toJson(QJsonDocument::Compact)) + QLatin1Char('}');
    return true;
}

QByteArray TLiveStatus::At(qint64 clockMs) const {
    // Works on a copy: status_ must stay at its anchor, or the next call would count the same
    // seconds twice.
    QJsonObject status = status_;
    const qint64 anchorSecond = SecondOf(status.value(QStringLiteral("anchorMs")).toInteger());
    const qint64 second = SecondOf(clockMs);
    const auto runOn = [&](const QString& secondsKey, const QString& moveKey) {
        const qint64 seconds = SpanSecondsAt(status.value(secondsKey).toInteger(),
                                             status.value(moveKey).toInt(), anchorSecond, second);
        status.insert(secondsKey, seconds);
        return seconds;
    };
    const qint64 elapsed = runOn(QStringLiteral("elapsedSeconds"), QStringLiteral("elapsedStep"));
    const qint64 remaining =
        runOn(QStringLiteral("remainingSeconds"), QStringLiteral("remainingStep"));
    const bool showsElapsed = status.value(QStringLiteral("showsElapsed")).toBool();
    status.insert(QStringLiteral("span"), SpanText(showsElapsed ? elapsed : remaining));
    status.insert(QStringLiteral("clockMs"), clockMs);
    status.insert(QStringLiteral("serverTimeMs"),
                  clockMs - status.value(QStringLiteral("utcOffsetMs")).toInteger());
    return QJsonDocument(status).toJson(QJsonDocument::Compact);
}

QString TLiveStatus::SpanText(qint64 seconds) {
    // FormatSpan is given days: 43200 seconds go in as 0.5.
    return QString::fromStdString(FormatSpan(static_cast<double>(seconds) / kSecondsPerDay));
}
