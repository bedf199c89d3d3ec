/*
 * Flattens a finished journal report into one CSV text and hands that text to the file replacer,
 * whose message, empty on success, becomes the caller's result.
 */
#include "core/ReportCsv.h"

#include "core/CsvGrammar.h"
#include "core/FileErrors.h"

namespace {

// Has to be the first bytes of the text, since a byte-order mark counts only there.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

}  // namespace

std::string ReportCsvText(const TJournalReport& report) {
    std::string text(kUtf8Bom);
    text += CsvLine({"日誌", report.day});
    for (const TReportTable& table : report.tables) {
        text += '\n';
        text += CsvLine({table.title});
        text += CsvLine(table.header);
        for (const std::vector<std::string>& row : table.rows) {
            text += CsvLine(row);
        }
    }
    return text;
}

std::string WriteReportCsv(const TJournalReport& report, const std::string& path) {
    return ReplaceFileTelling(path, ReportCsvText(report), ".Pavrelo-report.XXXXXX",
                              TFileWords::Japanese);
}
