#include "audience/ExamLayout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>
#include <utility>

#include "audience/CaptionRow.h"
#include "audience/LayoutParts.h"
#include "audience/RoomLook.h"
#include "widgets/ClockLabel.h"
#include "widgets/StatusLook.h"

namespace {

// Shares of the page's height: its margins and the gaps between its rows, and the sizes of the
// texts. The small share still reads from the back of a hall on a projector; only a screen too
// small for everything goes below it (kScaleStep).
constexpr qreal kMarginShare = 0.025;
constexpr qreal kSpacingShare = 0.012;
constexpr qreal kTitleShare = 0.08;
constexpr qreal kSmallShare = 0.04;
constexpr qreal kCaptionShare = 0.06;
constexpr qreal kLineShare = 0.065;
constexpr qreal kLineMinShare = 0.045;
// The message to the presenter is larger than the times, and gives way down to the small share.
constexpr qreal kMessageShare = 0.075;
constexpr qreal kMessageMinShare = kSmallShare;
// The most the times may take of the height before they go into two columns, then shrink.
constexpr qreal kTimesShare = 0.3;
constexpr qreal kWidthShare = 0.92;
// In line heights: between a word and its clock, and between the two columns of times.
constexpr qreal kWordGapEms = 0.5;
constexpr qreal kColumnGapEms = 2;
// The span stays this many times the largest other text: where the screen is too small for
// that, everything else is made smaller first.
constexpr qreal kSpanOverText = 2;
constexpr qreal kScaleStep = 0.85;
constexpr int kScaleSteps = 6;
// The exam window words it the same, so the room and the operator read one notice.
const QString kUnsynchronisedNotice = QStringLiteral("この PC の時計は同期されていません");

int RowsOf(int count, int columns) {
    return (count + columns - 1) / columns;
}

}  // namespace

// The pixel sizes of the page's texts and gaps for one size of the page.
struct TExamLayout::TFontSizes {
    int margin = 0;
    int spacing = 0;
    qreal title = 1;
    qreal small = 1;
    qreal caption = 1;
    qreal line = 1;
    qreal notice = 1;
    qreal span = 1;
    int columns = 1;
    TMessageFit message;

    bool SpanLeads() const {
        return span >= kSpanOverText * std::max({title, caption, line, message.pixels});
    }
};

TExamLayout::TExamLayout(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("examLayout"));
    setMouseTracking(true);
    // The fonts follow the page's size, never the other way: the window keeps its screen's size.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    subject_ = NewLabel(QStringLiteral("examSubject"), Qt::AlignCenter);
    paper_ = NewLabel(QStringLiteral("examPaper"), Qt::AlignCenter);
    centre_ = NewLabel(QStringLiteral("examCentre"), Qt::AlignCenter);
    captionRow_ =
        new TCaptionRow(this, QStringLiteral("examCaption"), QStringLiteral("examStopped"));
    span_ = new TClockLabel(this);
    span_->setObjectName(QStringLiteral("examSpan"));
    span_->setAlignment(Qt::AlignCenter);
    span_->setMouseTracking(true);
    start_ = NewTimeLine(QStringLiteral("開始"));
    start_.clock->setObjectName(QStringLiteral("examStart"));
    finish_ = NewTimeLine(QStringLiteral("終了"));
    finish_.clock->setObjectName(QStringLiteral("examFinish"));
    notice_ = NewLabel(QStringLiteral("examNotice"), Qt::AlignCenter);
    notice_->setText(kUnsynchronisedNotice);
    notice_->hide();
    message_ = NewMessageLabel(this, QStringLiteral("examMessage"));
    currentWord_ = NewLabel(QStringLiteral("examCurrentWord"), Qt::AlignLeft | Qt::AlignVCenter);
    currentWord_->setText(QStringLiteral("現在時刻"));
    currentHalfDay_ =
        NewLabel(QStringLiteral("examCurrentHalfDay"), Qt::AlignLeft | Qt::AlignVCenter);
    currentHalfDay_->hide();
    currentClock_ = new TClockLabel(this);
    currentClock_->setObjectName(QStringLiteral("examCurrentClock"));
    currentClock_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    currentClock_->setMouseTracking(true);

    // A grid for each column of times, so that a short second column keeps to the top.
    timesRow_ = new QHBoxLayout;
    timesRow_->addStretch(1);
    for (QGridLayout*& column : timeColumns_) {
        column = new QGridLayout;
        timesRow_->addLayout(column);
        timesRow_->setAlignment(column, Qt::AlignTop);
    }
    timesRow_->addStretch(1);

    bottomRow_ = new QHBoxLayout;
    bottomRow_->addStretch(1);
    bottomRow_->addWidget(currentWord_);
    bottomRow_->addWidget(currentHalfDay_);
    bottomRow_->addWidget(currentClock_);
    bottomRow_->addStretch(1);

    auto* page = new QVBoxLayout(this);
    page->addWidget(subject_);
    page->addWidget(paper_);
    page->addWidget(centre_);
    page->addStretch(1);
    page->addLayout(captionRow_);
    page->addWidget(span_);
    page->addWidget(message_);
    page->addStretch(1);
    page->addLayout(timesRow_);
    page->addStretch(1);
    page->addLayout(bottomRow_);
    page->addWidget(notice_);
    PlaceTimeLines(1);
}

QLabel* TExamLayout::NewLabel(const QString& name, Qt::Alignment alignment) {
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setAlignment(alignment);
    label->setMouseTracking(true);
    return label;
}

TExamLayout::TTimeLine TExamLayout::NewTimeLine(const QString& word) {
    TTimeLine line{NewLabel(QStringLiteral("examTimeWord"), Qt::AlignLeft | Qt::AlignVCenter),
                   new TClockLabel(this)};
    line.word->setText(word);
    line.clock->setObjectName(QStringLiteral("examTimeClock"));
    line.clock->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    line.clock->setMouseTracking(true);
    return line;
}

void TExamLayout::ShowDetails(const TExamDetails& details) {
    if (details == details_) {
        return;
    }
    details_ = details;
    while (allowances_.size() < details.allowances.size()) {
        allowances_.append(NewTimeLine(QString()));
    }
    for (qsizetype i = 0; i < details.allowances.size(); ++i) {
        allowances_[i].word->setText(details.allowances[i].label);
        TClockLabel::ShowText(allowances_[i].clock, details.allowances[i].clock);
    }
    centre_->setText(QStringLiteral("試験場 ") + details.centre);
    subject_->setVisible(!details.subject.isEmpty());
    paper_->setVisible(!details.paper.isEmpty());
    centre_->setVisible(!details.centre.isEmpty());
    FitFonts();
}

void TExamLayout::ShowCaption(const QString& caption) {
    captionRow_->ShowCaption(caption);
}

void TExamLayout::ShowStopped(bool stopped) {
    captionRow_->ShowStopped(stopped);
}

void TExamLayout::ShowSpan(const QString& span) {
    TClockLabel::ShowText(span_, span);
    if (span.size() != fittedLength_) {
        FitFonts();
    }
}

void TExamLayout::ShowStart(const QString& start) {
    TClockLabel::ShowText(start_.clock, start);
}

void TExamLayout::ShowFinish(const QString& finish, bool shown) {
    TClockLabel::ShowText(finish_.clock, finish);
    if (shown != finish_.word->isVisibleTo(this)) {
        finish_.word->setVisible(shown);
        FitFonts();
    }
}

void TExamLayout::ShowCurrent(const QString& halfDay, const QString& clock) {
    TClockLabel::ShowText(currentHalfDay_, halfDay);
    TClockLabel::ShowText(currentClock_, clock);
    if (halfDay.isEmpty() == currentHalfDay_->isVisibleTo(this)) {
        currentHalfDay_->setVisible(!halfDay.isEmpty());
        FitFonts();
    }
}

void TExamLayout::ShowSyncNotice(bool shown) {
    if (shown != notice_->isVisibleTo(this)) {
        notice_->setVisible(shown);
        FitFonts();
    }
}

void TExamLayout::ShowMessage(const QString& message) {
    if (message == messageText_) {
        return;
    }
    messageText_ = message;
    message_->setVisible(!message.isEmpty());
    FitFonts();
}

void TExamLayout::PaintLook(const TRoomLook& look, bool messageFilled) {
    SetColor(span_, QPalette::WindowText, look.digits);
    captionRow_->Paint(look.field, look.text);
    PaintMessage(message_, look, messageFilled);
}

void TExamLayout::resizeEvent(QResizeEvent* event) {
    FitFonts();
    QWidget::resizeEvent(event);
}

// The start, the finish while there is one, then each allowance's finish.
QList<TExamLayout::TTimeLine> TExamLayout::ShownTimeLines() const {
    QList<TTimeLine> lines{start_};
    if (finish_.word->isVisibleTo(this)) {
        lines.append(finish_);
    }
    lines.append(allowances_.mid(0, details_.allowances.size()));
    return lines;
}

// Row by row, so that the start and the finish share the first row of two columns.
void TExamLayout::PlaceTimeLines(int columns) {
    for (const TTimeLine& line : QList<TTimeLine>{start_, finish_} + allowances_) {
        for (QGridLayout* column : timeColumns_) {
            column->removeWidget(line.word);
            column->removeWidget(line.clock);
        }
    }
    const QList<TTimeLine> shown = ShownTimeLines();
    for (qsizetype i = 0; i < allowances_.size(); ++i) {
        const bool used = i < details_.allowances.size();
        allowances_[i].word->setVisible(used);
        allowances_[i].clock->setVisible(used);
    }
    finish_.clock->setVisible(finish_.word->isVisibleTo(this));
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QGridLayout* column = timeColumns_[i % columns];
        const int row = static_cast<int>(i / columns);
        column->addWidget(shown[i].word, row, 0);
        column->addWidget(shown[i].clock, row, 1);
    }
}

qreal TExamLayout::TimesWidthAt(qreal pixels, int columns) const {
    const QList<TTimeLine> shown = ShownTimeLines();
    qreal width = 0;
    for (int column = 0; column < columns; ++column) {
        qreal word = 0;
        qreal clock = 0;
        for (qsizetype i = column; i < shown.size(); i += columns) {
            word = std::max(word, AdvanceAt(shown[i].word->text(), pixels));
            clock = std::max(clock, AdvanceAt(shown[i].clock->text(), pixels));
        }
        width += word + clock + pixels * kWordGapEms;
    }
    return width + (columns - 1) * pixels * kColumnGapEms;
}

// The current time's row.
qreal TExamLayout::BottomWidthAt(qreal linePixels) const {
    qreal width = AdvanceAt(currentWord_->text() + currentClock_->text(), linePixels) +
                  linePixels * kWordGapEms;
    if (currentHalfDay_->isVisibleTo(this)) {
        width += AdvanceAt(currentHalfDay_->text(), linePixels) + linePixels * kWordGapEms;
    }
    return width;
}

// The rows beside the span take their shares of the height, the times going into two columns
// when one would take too much; the span then takes what is left, as wide as the page allows.
TExamLayout::TFontSizes TExamLayout::Measure(qreal scale) const {
    const qreal h = height();
    TFontSizes sizes;
    sizes.margin = qRound(h * kMarginShare);
    sizes.spacing = qRound(h * kSpacingShare);
    const qreal across = (width() - 2 * sizes.margin) * kWidthShare;
    sizes.title = h * kTitleShare * scale;
    sizes.small = h * kSmallShare * scale;
    sizes.caption = h * kCaptionShare * scale;

    const int count = static_cast<int>(ShownTimeLines().size());
    const qreal budget = h * kTimesShare * scale;
    const auto timesHeight = [&](qreal pixels, int rows) {
        return rows * HeightAt(pixels) + (rows - 1) * sizes.spacing;
    };
    qreal line = h * kLineShare * scale;
    sizes.columns = timesHeight(line, count) > budget ? static_cast<int>(timeColumns_.size()) : 1;
    const int rows = RowsOf(count, sizes.columns);
    line = std::min(line, line * budget / timesHeight(line, rows));
    line = std::max(line, h * kLineMinShare * scale);
    line = std::min(line, across / TimesWidthAt(1, sizes.columns));
    sizes.line = std::min(line, across / BottomWidthAt(1));
    sizes.notice = std::min(sizes.small, PixelsForWidth(notice_->text(), across));

    int taken = 2 * sizes.margin;
    int rowsShown = 0;
    const auto take = [&](int rowHeight) {
        taken += rowHeight + (rowsShown > 0 ? sizes.spacing : 0);
        ++rowsShown;
    };
    for (const QLabel* title : {subject_, paper_}) {
        if (title->isVisibleTo(this)) {
            take(HeightAt(sizes.title));
        }
    }
    if (centre_->isVisibleTo(this)) {
        take(HeightAt(sizes.small));
    }
    take(TCaptionRow::HeightFor(sizes.caption));
    if (message_->isVisibleTo(this)) {
        sizes.message = FitMessage(messageText_, across, h * kMessageShare * scale,
                                   h * kMessageMinShare * scale);
        take(sizes.message.Height());
    }
    take(timesHeight(sizes.line, rows));
    take(HeightAt(sizes.line));
    if (notice_->isVisibleTo(this)) {
        take(HeightAt(sizes.notice));
    }
    // The span's row: its gap to the others, and what they leave.
    take(0);
    const int left = qFloor(h) - taken;
    int span = qFloor(std::min(PixelsForWidth(SpanSample(span_->text()), width() * kWidthShare),
                               PixelsForHeight(left)));
    // Measured at one size and scaled, the height may round up by a pixel at the other.
    while (span > 1 && HeightAt(span) > left) {
        --span;
    }
    sizes.span = span;
    return sizes;
}

void TExamLayout::FitFonts() {
    fittedLength_ = static_cast<int>(span_->text().size());
    TFontSizes sizes = Measure(1);
    for (int step = 1; step < kScaleSteps && !sizes.SpanLeads(); ++step) {
        sizes = Measure(qPow(kScaleStep, step));
    }
    ApplyFonts(sizes);
}

void TExamLayout::ApplyFonts(const TFontSizes& sizes) {
    layout()->setContentsMargins(sizes.margin, sizes.margin, sizes.margin, sizes.margin);
    layout()->setSpacing(sizes.spacing);
    const int wordGap = qRound(sizes.line * kWordGapEms);
    bottomRow_->setSpacing(wordGap);
    timesRow_->setSpacing(qRound(sizes.line * kColumnGapEms));
    for (QGridLayout* column : timeColumns_) {
        column->setHorizontalSpacing(wordGap);
        column->setVerticalSpacing(sizes.spacing);
    }
    subject_->setFont(GothicAt(sizes.title));
    paper_->setFont(GothicAt(sizes.title));
    centre_->setFont(GothicAt(sizes.small));
    captionRow_->Fit(sizes.caption, wordGap);
    span_->setFont(GothicAt(sizes.span));
    const QFont lineFont = GothicAt(sizes.line);
    for (const TTimeLine& line : QList<TTimeLine>{start_, finish_} + allowances_) {
        line.word->setFont(lineFont);
        line.clock->setFont(lineFont);
    }
    for (QLabel* label : {currentWord_, currentHalfDay_, static_cast<QLabel*>(currentClock_)}) {
        label->setFont(lineFont);
    }
    notice_->setFont(GothicAt(sizes.notice));
    if (message_->isVisibleTo(this)) {
        ShowMessageFit(message_, sizes.message);
    }
    PlaceTimeLines(sizes.columns);
    ElideTitles();
}

// A subject or a paper longer than the page is cut with an ellipsis rather than widening it.
void TExamLayout::ElideTitles() {
    const int room = qRound(width() * kWidthShare);
    for (const auto& [label, text] :
         {std::pair{subject_, details_.subject}, std::pair{paper_, details_.paper}}) {
        label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, room));
        label->setToolTip(text);
    }
}
