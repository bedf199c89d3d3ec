/*
 * Turns one day of the journal into a report file, PDF or CSV by the path's suffix. Prepare checks
 * the request and reads the day's entries; after that Write needs just the report and the path,
 * which is what lets it run on a worker thread. Both entry points share these two steps: one waits
 * for the result, the other hands Write to the global thread pool and queues the answer back. An
 * empty text stands for success at each step.
 */
#include "journal/ReportWriter.h"

#include <QFile>
#include <QMetaObject>
#include <QObject>
#include <QThreadPool>
#include <algorithm>
#include <optional>
#include <utility>

#include "core/IsoMoment.h"
#include "core/JournalDays.h"
#include "core/ReportCsv.h"
#include "journal/ReportPdf.h"

namespace {

TReportFormat FormatOf(const QString& path) {
    return ReportFormatOf(path.toStdString());
}

// The report to write, or why none is.
struct TPreparedReport {
    QString refusal;
    TJournalReport report;
};

TPreparedReport Prepare(const TJournalDays& journal, const QString& path, const QString& day) {
    // The suffix comes first, then the form of the day, then whether the journal lists it, so the
    // journal is not asked about a request that is already wrong.
    if (FormatOf(path) == TReportFormat::None) {
        return {QStringLiteral("報告のファイルは .pdf か .csv です: %1").arg(path), {}};
    }
    const std::string named = day.toStdString();
    if (!ParseIsoDay(named)) {
        return {QStringLiteral("日付は YYYY-MM-DD で指定します: %1").arg(day), {}};
    }
    const std::vector<std::string> days = journal.Days();
    if (std::find(days.begin(), days.end(), named) == days.end()) {
        return {QStringLiteral("%1 の日誌はありません").arg(day), {}};
    }
    return {{}, BuildJournalReport(named, journal.Read(named))};
}

QString Write(const TJournalReport& report, const QString& path) {
    if (FormatOf(path) == TReportFormat::Pdf) {
        return WriteReportPdf(report, path);
    }
    return QString::fromStdString(WriteReportCsv(report, QFile::encodeName(path).toStdString()));
}

}  // namespace

QString WriteJournalReport(const TJournalDays& journal, const QString& path, const QString& day) {
    const TPreparedReport prepared = Prepare(journal, path, day);
    return prepared.refusal.isEmpty() ? Write(prepared.report, path) : prepared.refusal;
}

void WriteJournalReportLater(const TJournalDays& journal, const QString& path, const QString& day,
                             QObject* context, std::function<void(const QString&)> told) {
    TPreparedReport prepared = Prepare(journal, path, day);
    if (!prepared.refusal.isEmpty()) {
        // A refusal is told here, before this function returns; a started write answers through
        // the context's event queue.
        told(prepared.refusal);
        return;
    }
    QThreadPool::globalInstance()->start([report = std::move(prepared.report), path, context,
                                          told = std::move(told)] {
        QString written = Write(report, path);
        QMetaObject::invokeMethod(
            context, [told, written = std::move(written)] { told(written); }, Qt::QueuedConnection);
    });
}
