/*
 * Writes a report's tables to an A4 PDF in two passes. The tables are first laid out as pages of
 * equal lines, then drawn page by page, since the foot of each page tells how many there are in
 * all. The painter supplies the lines a page can hold, so it is made before the layout, and the
 * writer's resolution and margins are set before the painter. Pages and cached widths point into
 * the report, which must stay unchanged until drawing ends. The file takes its place on commit.
 */
#include "journal/ReportPdf.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <map>
#include <vector>

namespace {

// The gothic the clock's own labels use, from Debian's fonts-ipafont-gothic.
const QString kReportFamily = QStringLiteral("IPAGothic");
// Dots per inch. Drawing is measured in these pixels, so the cell padding of 12 is about 1 mm,
// while the margins are in millimetres and the font in points.
constexpr int kResolution = 300;
constexpr double kMarginMm = 15.0;
constexpr double kPointSize = 9.0;
constexpr double kCellPadding = 12.0;

// One line of a page: a table's title, its header, one of its rows, or the space between tables.
struct TPdfLine {
    // All but Gap need a table, which DrawLine follows without a check; row counts for Row alone.
    enum class TKind { Title, Header, Row, Gap };
    TKind kind;
    const TReportTable* table = nullptr;
    std::size_t row = 0;
};

using TPage = std::vector<TPdfLine>;

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// The lines of the tables laid on pages of so many lines: a title keeps its header and first row
// with it, and a table that runs on to another page starts it with its header again.
std::vector<TPage> Paginate(const TJournalReport& report, std::size_t linesPerPage) {
    // Starts with one page, so a report without tables still gives a page with its head and foot.
    std::vector<TPage> pages(1);
    const auto room = [&] { return linesPerPage - pages.back().size(); };
    const auto turn = [&] { pages.emplace_back(); };
    for (const TReportTable& table : report.tables) {
        // Four lines are a gap, the title, the header and one row. On pages of 57 lines, 53 used
        // leaves just enough and the table starts there; 54 used leaves three, and it goes to a
        // new page, where no gap is needed.
        if (!pages.back().empty() && room() < 4) {
            turn();
        } else if (!pages.back().empty()) {
            pages.back().push_back({TPdfLine::TKind::Gap});
        }
        pages.back().push_back({TPdfLine::TKind::Title, &table});
        pages.back().push_back({TPdfLine::TKind::Header, &table});
        for (std::size_t row = 0; row < table.rows.size(); ++row) {
            // Checked before a row is added, so a table that ends exactly at the foot leaves no
            // page with a lone header behind it.
            if (room() == 0) {
                turn();
                pages.back().push_back({TPdfLine::TKind::Header, &table});
            }
            pages.back().push_back({TPdfLine::TKind::Row, &table, row});
        }
    }
    return pages;
}

// Each column as wide as its widest text, all narrowed alike where together they are wider than
// the page.
std::vector<double> ColumnWidths(const TReportTable& table, const QFontMetricsF& metrics,
                                 double pageWidth) {
    std::vector<double> widths(table.header.size(), 0.0);
    const auto widen = [&](const std::vector<std::string>& fields) {
        // Fields beyond the header's columns are not measured, and DrawCells leaves them out as
        // well.
        for (std::size_t i = 0; i < fields.size() && i < widths.size(); ++i) {
            widths[i] =
                std::max(widths[i], metrics.horizontalAdvance(Text(fields[i])) + kCellPadding * 2);
        }
    };
    widen(table.header);
    std::for_each(table.rows.begin(), table.rows.end(), widen);
    double total = 0;
    for (const double width : widths) {
        total += width;
    }
    // Columns of 600 and 1800 on a page 2000 wide come to 500 and 1500. The total is the one from
    // before the narrowing, so every column gets the same factor.
    if (total > pageWidth) {
        for (double& width : widths) {
            width *= pageWidth / total;
        }
    }
    return widths;
}

// Draws the laid-out pages on the writer. Painting begins in the constructor and ends with End,
// which must come before the file is committed.
class TPdfPainter {
public:
    TPdfPainter(QPdfWriter& writer, const TJournalReport& report)
        : painter_(&writer),
          report_(report),
          area_(writer.pageLayout().paintRectPixels(kResolution)),
          font_(kReportFamily) {
        font_.setPointSizeF(kPointSize);
        painter_.setFont(font_);
        // Measured for the writer rather than the screen, whose resolution differs. Half the
        // font's height is added as space between lines.
        lineHeight_ = QFontMetricsF(font_, &writer).height() * 1.5;
    }

    bool Active() const { return painter_.isActive(); }
    std::size_t LinesPerPage() const {
        return static_cast<std::size_t>(std::max(1.0, area_.height() / lineHeight_) - 3);
    }

    void Draw(QPdfWriter& writer, const std::vector<TPage>& pages) {
        for (std::size_t i = 0; i < pages.size(); ++i) {
            // The writer opens with its first page ready, so a new one is asked for from the
            // second on.
            if (i > 0) {
                writer.newPage();
            }
            DrawFrame(i + 1, pages.size());
            // Leaves the head and a blank line free, as LinesPerPage reckons.
            double y = lineHeight_ * 2;
            for (const TPdfLine& line : pages[i]) {
                DrawLine(line, y);
                y += lineHeight_;
            }
        }
    }

    bool End() { return painter_.end(); }

private:
    QRectF LineRect(double y, double x = 0, double width = -1) const {
        // A negative width stands for the full width of the page.
        return QRectF(x, y, width < 0 ? area_.width() : width, lineHeight_);
    }

    // The report's title and day at the head, the page's number at the foot.
    void DrawFrame(std::size_t page, std::size_t pages) {
        painter_.drawText(LineRect(0), Qt::AlignLeft | Qt::AlignVCenter,
                          QStringLiteral("日誌 ") + Text(report_.day));
        painter_.drawText(LineRect(area_.height() - lineHeight_),
                          Qt::AlignHCenter | Qt::AlignVCenter,
                          QStringLiteral("%1 / %2").arg(page).arg(pages));
    }

    // Measured once a table: every line of it has the same columns.
    const std::vector<double>& WidthsOf(const TReportTable& table, const QFontMetricsF& metrics) {
        // Looked up by the table's address. The first line to ask is the header, drawn in the
        // plain font, so the widths are those of plain text.
        auto found = widths_.find(&table);
        if (found == widths_.end()) {
            found = widths_.emplace(&table, ColumnWidths(table, metrics, area_.width())).first;
        }
        return found->second;
    }

    void DrawCells(const TReportTable& table, const std::vector<std::string>& fields, double y) {
        const QFontMetricsF metrics(painter_.font());
        const std::vector<double>& widths = WidthsOf(table, metrics);
        double x = 0;
        for (std::size_t i = 0; i < fields.size() && i < widths.size(); ++i) {
            // Cut with an ellipsis to the room inside the padding, so text in a narrowed column
            // does not run into the next one.
            const QString text =
                metrics.elidedText(Text(fields[i]), Qt::ElideRight, widths[i] - kCellPadding * 2);
            painter_.drawText(LineRect(y, x + kCellPadding, widths[i] - kCellPadding * 2),
                              Qt::AlignLeft | Qt::AlignVCenter, text);
            // Moves on by the whole column, padding included, even when the cell is empty.
            x += widths[i];
        }
    }

    void DrawLine(const TPdfLine& line, double y) {
        switch (line.kind) {
            case TPdfLine::TKind::Gap:
                break;
            case TPdfLine::TKind::Title: {
                QFont bold = font_;
                bold.setBold(true);
                painter_.setFont(bold);
                painter_.drawText(LineRect(y), Qt::AlignLeft | Qt::AlignVCenter,
                                  Text(line.table->title));
                // The plain font goes back at once, as DrawCells measures and draws with whatever
                // font the painter has.
                painter_.setFont(font_);
                break;
            }
            case TPdfLine::TKind::Header:
                DrawCells(*line.table, line.table->header, y);
                // The rule runs along the bottom of the header's line, across the full page.
                painter_.drawLine(QPointF(0, y + lineHeight_),
                                  QPointF(area_.width(), y + lineHeight_));
                break;
            case TPdfLine::TKind::Row:
                DrawCells(*line.table, line.table->rows[line.row], y);
                break;
        }
    }

    QPainter painter_;
    const TJournalReport& report_;
    QRectF area_;
    QFont font_;
    double lineHeight_ = 0;
    std::map<const TReportTable*, std::vector<double>> widths_;
};

}  // namespace

// Gives an empty text on success and otherwise words to show the user. QSaveFile writes to a
// temporary file and replaces the one at the path on commit, so a failure before that leaves an
// earlier report as it was.
QString WriteReportPdf(const TJournalReport& report, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return QStringLiteral("書き込めません (%1): %2").arg(file.errorString(), path);
    }
    QPdfWriter writer(&file);
    writer.setResolution(kResolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                     QPageLayout::Millimeter));
    writer.setTitle(QStringLiteral("日誌 ") + QString::fromStdString(report.day));
    writer.setCreator(QStringLiteral("Pavrelo"));
    TPdfPainter painter(writer, report);
    if (!painter.Active()) {
        file.cancelWriting();
        return QStringLiteral("PDF を作れません: %1").arg(path);
    }
    painter.Draw(writer, Paginate(report, painter.LinesPerPage()));
    // The end of painting completes the PDF, so it comes before the commit; if it fails, the
    // commit is not tried and the temporary file is dropped.
    if (!painter.End() || !file.commit()) {
        return QStringLiteral("書き込めません (%1): %2").arg(file.errorString(), path);
    }
    return {};
}
