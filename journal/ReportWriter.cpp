#include "journal/ReportWriter.h"

#include <QFile>
#include <algorithm>

#include "core/IsoMoment.h"
#include "core/JournalDays.h"
#include "core/ReportCsv.h"
#include "journal/ReportPdf.h"

namespace {

bool HasSuffix(const QString& path, const QString& suffix) {
    return path.endsWith(suffix, Qt::CaseInsensitive) && path.size() > suffix.size() &&
           !path.endsWith(QLatin1Char('/') + suffix, Qt::CaseInsensitive);
}

bool IsPdf(const QString& path) {
    return HasSuffix(path, QStringLiteral(".pdf"));
}

bool IsCsv(const QString& path) {
    return HasSuffix(path, QStringLiteral(".csv"));
}

}  // namespace

bool IsReportPath(const QString& path) {
    return IsPdf(path) || IsCsv(path);
}

QString WriteJournalReport(const TJournalDays& journal, const QString& path, const QString& day) {
    if (!IsReportPath(path)) {
        return QStringLiteral("報告のファイルは .pdf か .csv です: %1").arg(path);
    }
    const std::string named = day.toStdString();
    if (!ParseIsoDay(named)) {
        return QStringLiteral("日付は YYYY-MM-DD で指定します: %1").arg(day);
    }
    const std::vector<std::string> days = journal.Days();
    if (std::find(days.begin(), days.end(), named) == days.end()) {
        return QStringLiteral("%1 の日誌はありません").arg(day);
    }
    const TJournalReport report = BuildJournalReport(named, journal.Read(named));
    if (IsPdf(path)) {
        return WriteReportPdf(report, path);
    }
    return QString::fromStdString(WriteReportCsv(report, QFile::encodeName(path).toStdString()));
}
