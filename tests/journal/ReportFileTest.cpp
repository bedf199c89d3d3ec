/*
 * Reports are written as real files into a temporary folder and then judged from outside:
 * poppler's pdftotext and pdffonts read the PDFs back, and folder listings taken before and after
 * show what was left on disk. The journals come from made-up entries held in memory, and an empty
 * string from the writer means success, any other text the reason for refusal. Qt Test runs a slot
 * once for every row of its _data partner, with a fresh folder each time. Both poppler tools must
 * be found on the PATH.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include "core/MemoryJournalDays.h"
#include "core/ReportTables.h"
#include "journal/ReportWriter.h"
#include "tests/core/TempDir.h"
#include "tests/support/JournalEntries.h"

namespace {

// Must name the same day as kDayText: the entries are dated from this one, and the writer is asked
// for the day by the text.
const TDateTime kDay = At(2027, 1, 1);
const QString kDayText = QStringLiteral("2027-01-01");

// What a poppler tool prints for the file.
QString Poppler(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    // waitForFinished is false when the tool can't be started or runs past 30 seconds. The failure
    // is returned as text, so the caller's search misses and its message can show why.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        return QStringLiteral("<%1 failed: %2>")
            .arg(tool, QString::fromLocal8Bit(process.readAllStandardError()));
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Hidden files are listed too, so a dot-named leftover of an unfinished write would be seen.
QStringList FilesIn(const TempDir& dir) {
    return QDir(QString::fromStdString(dir.Path().string()))
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

}  // namespace

class ReportFileTest : public QObject {
    Q_OBJECT

private slots:
    void PdfHoldsEveryItemOnNumberedPages_data();
    void PdfHoldsEveryItemOnNumberedPages();
    void PdfEmbedsTheJapaneseFont();
    void RefusedPathLeavesNothing_data();
    void RefusedPathLeavesNothing();
};

void ReportFileTest::PdfHoldsEveryItemOnNumberedPages_data() {
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("pages");
    QTest::newRow("one page") << 5 << 1;
    QTest::newRow("three pages") << 120 << 3;
}

// Every page carries the day and its number of all; every item's title and times are there,
// the header again atop each page the table runs on to.
void ReportFileTest::PdfHoldsEveryItemOnNumberedPages() {
    QFETCH(int, items);
    QFETCH(int, pages);
    const TMemoryJournalDays days = DaysOf(LongProgramme(items, kDay));
    TempDir dir;
    const QString path = QString::fromStdString(dir.File("日誌.pdf"));
    QCOMPARE(WriteJournalReport(days, path, kDayText), QString());
    QCOMPARE(FilesIn(dir), QStringList{QStringLiteral("日誌.pdf")});
    // -layout keeps the cells of a table row on one line, which the row patterns below need; the
    // last "-" sends the text to standard output. A form feed closes each page, so the empty piece
    // after the last one is skipped.
    const QString text = Poppler(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-layout"), path, QStringLiteral("-")});
    const QStringList pageTexts = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(pageTexts.size(), pages);
    for (int page = 0; page < pages; ++page) {
        const QString& onPage = pageTexts[page];
        QVERIFY2(onPage.contains(QStringLiteral("日誌 2027-01-01")), qPrintable(onPage));
        QVERIFY2(onPage.contains(QStringLiteral("%1 / %2").arg(page + 1).arg(pages)),
                 qPrintable(onPage));
        QVERIFY2(onPage.contains(QStringLiteral("予定の開始")), qPrintable(onPage));
    }
    QVERIFY(text.contains(QStringLiteral("進行表 予定と実際")));
    for (int item = 1; item <= items; ++item) {
        // The word boundary and the closing space keep item 1 from being found in the row of item
        // 11 or 21.
        const QRegularExpression row(QStringLiteral("\\b%1 +講演 %1 +").arg(item));
        QVERIFY2(text.contains(row), qPrintable(row.pattern()));
    }
    // The first talk from 8:00, the others each six minutes later, a minute over.
    QVERIFY(text.contains(
        QRegularExpression(QStringLiteral("08:00:00 +08:00:00 +0:05:00 +0:06:00 +\\+0:01:00"))));
    // Each item is planned for 300 seconds and takes 360. Five items thus total 25 minutes
    // planned, 30 taken and 5 over.
    QVERIFY(text.contains(
        QRegularExpression(QStringLiteral("合計 +%1 +%2 +\\+%3")
                               .arg(QString::fromStdString(ReportSpan(items * 300)),
                                    QString::fromStdString(ReportSpan(items * 360)),
                                    QString::fromStdString(ReportSpan(items * 60))))));
}

void ReportFileTest::PdfEmbedsTheJapaneseFont() {
    const TMemoryJournalDays days = DaysOf({Note(kDay + Span(9, 12), "受験者が入室")});
    TempDir dir;
    const QString path = QString::fromStdString(dir.File("note.pdf"));
    QCOMPARE(WriteJournalReport(days, path, kDayText), QString());
    // Readable text alone doesn't prove embedding, so the fonts are asked for separately below.
    QVERIFY(Poppler(QStringLiteral("pdftotext"), {path, QStringLiteral("-")})
                .contains(QStringLiteral("受験者が入室")));
    // pdffonts: name, type, encoding, emb, sub, uni, object, ID.
    const QStringList fonts = Poppler(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n'));
    bool embedded = false;
    for (const QString& line : fonts) {
        const QStringList columns = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Columns are counted from the right because a type such as "CID TrueType" holds a space.
        // The object ID is two numbers, so emb is fifth from the end: of 9 pieces, index 4. The
        // size check keeps the index from going negative.
        embedded = embedded || (line.contains(QStringLiteral("IPAGothic")) && columns.size() >= 5 &&
                                columns[columns.size() - 5] == QStringLiteral("yes"));
    }
    QVERIFY2(embedded, qPrintable(fonts.join(QLatin1Char('\n'))));
}

void ReportFileTest::RefusedPathLeavesNothing_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("reason");
    // The reason is a regular expression, its bar parting two accepted wordings. Both suffixes
    // must refuse alike.
    for (const QString& suffix : {QStringLiteral(".pdf"), QStringLiteral(".csv")}) {
        const QByteArray kind = suffix.toLatin1();
        QTest::newRow(kind + " in a missing folder")
            << QStringLiteral("none/report") + suffix << kDayText
            << QStringLiteral("書き込めません|一時ファイルを作れません");
        QTest::newRow(kind + " over a folder")
            << QStringLiteral("folder") + suffix << kDayText
            << QStringLiteral("書き込めません|置き換えられません");
        QTest::newRow(kind + " of a day not kept")
            << QStringLiteral("report") + suffix << QStringLiteral("2026-12-31")
            << QStringLiteral("2026-12-31 の日誌はありません");
        // Right in shape but no day of the calendar, so the format is named, not a missing
        // journal.
        QTest::newRow(kind + " of no day")
            << QStringLiteral("report") + suffix << QStringLiteral("2027-02-30")
            << QStringLiteral("YYYY-MM-DD");
    }
    QTest::newRow("another suffix")
        << QStringLiteral("report.txt") << kDayText << QStringLiteral(".pdf か .csv");
    QTest::newRow("only a suffix")
        << QStringLiteral(".pdf") << kDayText << QStringLiteral(".pdf か .csv");
}

void ReportFileTest::RefusedPathLeavesNothing() {
    QFETCH(QString, file);
    QFETCH(QString, day);
    QFETCH(QString, reason);
    const TMemoryJournalDays days = DaysOf(LongProgramme(3, kDay));
    TempDir dir;
    // Folders that bear the report's own name make the final replacement fail. They are made
    // before the first listing, so they count as already there.
    std::filesystem::create_directory(dir.Path() / "folder.pdf");
    std::filesystem::create_directory(dir.Path() / "folder.csv");
    const QStringList before = FilesIn(dir);
    const QString refused =
        WriteJournalReport(days, QString::fromStdString(dir.File(file.toStdString())), day);
    // A report written after all gives an empty string, which matches none of the reasons.
    QVERIFY2(refused.contains(QRegularExpression(reason)), qPrintable(refused));
    QCOMPARE(FilesIn(dir), before);
    QVERIFY(QDir(QString::fromStdString(dir.File("folder.pdf"))).isEmpty());
}

QTEST_MAIN(ReportFileTest)
#include "ReportFileTest.moc"
