#include "audience/AudienceDisplay.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "audience/CaptionRow.h"
#include "audience/LayoutParts.h"
#include "widgets/ClockLabel.h"
#include "widgets/StatusLook.h"

namespace {

// Between the next item's title and the offsets.
const QString kOffsetGap = QStringLiteral("　");

// Shares of the screen the span may take, and the sizes of the other texts beside it.
constexpr qreal kSpanWidthShare = 0.92;
constexpr qreal kSpanHeightShare = 0.5;
// With a programme's lines above and below, the span leaves them room.
constexpr qreal kSpanHeightShareWithProgramme = 0.38;
constexpr qreal kCaptionShare = 0.2;
// A programme's running item reads larger than the next one beneath the span.
constexpr qreal kItemTitleShare = 0.28;
constexpr qreal kLineShare = 0.16;
constexpr qreal kLineWidthShare = 0.92;
// The message to the presenter: larger than the end and current line, giving way down to the
// smaller share before it is cut. With it, the span and the texts that follow its size leave
// it room within this share of the height.
constexpr qreal kMessageShare = 0.08;
constexpr qreal kMessageMinShare = 0.045;
constexpr qreal kFilledShareWithMessage = 0.88;

// The widest text the end and current lines can show, to fit them in the screen's width.
const QString kWidestLines = QStringLiteral("終了予定時刻 午後 00:00 現在時刻 午後 00:00:00");

// A clock with its half-day word before it, where the 12-hour clock has one.
QString WithHalfDay(const QString& halfDay, const QString& clock) {
    return halfDay.isEmpty() ? clock : halfDay + u' ' + clock;
}

}  // namespace

TAudienceDisplay::TAudienceDisplay(int pointerRestMs, int flashStepMs, int messageFlashStepMs)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      pointerRest_(new QTimer(this)),
      flashTimer_(new QTimer(this)),
      messageFlash_(new QTimer(this)),
      look_(RoomLookOf(TAudienceTheme::Dark, ssNormal)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Pavrelo"));
    setAccessibleName(QStringLiteral("経過時間／残り時間"));
    setAutoFillBackground(true);
    setMouseTracking(true);

    usualPage_ = new QWidget(this);
    usualPage_->setObjectName(QStringLiteral("usualLayout"));
    examPage_ = new TExamLayout(this);
    pages_ = new QStackedLayout(this);
    pages_->setContentsMargins(0, 0, 0, 0);
    pages_->addWidget(usualPage_);
    pages_->addWidget(examPage_);

    itemTitle_ = new QLabel(usualPage_);
    itemTitle_->setObjectName(QStringLiteral("itemTitle"));
    nextItem_ = new QLabel(usualPage_);
    nextItem_->setObjectName(QStringLiteral("nextItem"));
    message_ = NewMessageLabel(usualPage_, QStringLiteral("message"));
    captionRow_ = new TCaptionRow(usualPage_, QStringLiteral("caption"), QStringLiteral("stopped"));
    span_ = new TClockLabel(usualPage_);
    span_->setObjectName(QStringLiteral("span"));
    for (QLabel* centred : {itemTitle_, static_cast<QLabel*>(span_), nextItem_}) {
        centred->setAlignment(Qt::AlignCenter);
    }
    itemTitle_->hide();
    nextItem_->hide();
    lines_ = new QHBoxLayout;
    endLine_ = new QWidget(usualPage_);
    auto* endLayout = new QHBoxLayout(endLine_);
    endLayout->setContentsMargins(0, 0, 0, 0);
    AddLineLabel(endLayout, QStringLiteral("終了予定時刻"), false);
    endHalfDay_ = AddLineLabel(endLayout, QString(), false);
    endClock_ = AddLineLabel(endLayout, QString(), true);
    endClock_->setObjectName(QStringLiteral("endClock"));
    lines_->addWidget(endLine_);
    lines_->addStretch(1);
    currentWord_ = AddLineLabel(lines_, QStringLiteral("現在時刻"), false);
    currentHalfDay_ = AddLineLabel(lines_, QString(), false);
    currentClock_ = AddLineLabel(lines_, QString(), true);
    currentClock_->setObjectName(QStringLiteral("currentClock"));

    auto* page = new QVBoxLayout(usualPage_);
    page->addStretch(1);
    page->addWidget(itemTitle_);
    page->addLayout(captionRow_);
    page->addWidget(span_);
    page->addWidget(message_);
    page->addWidget(nextItem_);
    page->addStretch(1);
    page->addLayout(lines_);

    // Moves over a label reach this window only if the label tracks them too.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->setMouseTracking(true);
    }
    pointerRest_->setSingleShot(true);
    pointerRest_->setInterval(pointerRestMs);
    connect(pointerRest_, &QTimer::timeout, this, [this] { setCursor(Qt::BlankCursor); });
    flashTimer_->setInterval(flashStepMs);
    connect(flashTimer_, &QTimer::timeout, this, &TAudienceDisplay::FlashStep);
    messageFlash_->setInterval(messageFlashStepMs);
    connect(messageFlash_, &QTimer::timeout, this, &TAudienceDisplay::MessageFlashStep);
    PaintLook(false);
}

QLabel* TAudienceDisplay::AddLineLabel(QHBoxLayout* line, const QString& text, bool clock) {
    QLabel* label = clock ? new TClockLabel(usualPage_) : new QLabel(usualPage_);
    label->setText(text);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Adding a label to a layout already installed on a widget makes it that widget's child. The
    // end labels so move under endLine_, which hides them together and lets FitFonts find them
    // there.
    line->addWidget(label);
    return label;
}

void TAudienceDisplay::ShowCaption(const QString& caption) {
    captionRow_->ShowCaption(caption);
    examPage_->ShowCaption(caption);
}

// The seconds go to the page shown only, the other catching up as it comes up: a hidden page's
// large clocks would be measured anew each second for nothing.
void TAudienceDisplay::ShowSpan(const QString& span) {
    spanText_ = span;
    if (ExamShown()) {
        examPage_->ShowSpan(span);
        return;
    }
    TClockLabel::ShowText(span_, span);
    if (span.size() != fittedLength_) {
        FitFonts();
    }
}

void TAudienceDisplay::ShowEnd(const QString& halfDay, const QString& clock, bool shown) {
    TClockLabel::ShowText(endHalfDay_, halfDay);
    endHalfDay_->setVisible(!halfDay.isEmpty());
    TClockLabel::ShowText(endClock_, clock);
    endLine_->setVisible(shown);
    examPage_->ShowFinish(WithHalfDay(halfDay, clock), shown);
}

void TAudienceDisplay::ShowCurrent(const QString& halfDay, const QString& clock) {
    currentHalfDayText_ = halfDay;
    currentClockText_ = clock;
    if (ExamShown()) {
        examPage_->ShowCurrent(halfDay, clock);
        return;
    }
    TClockLabel::ShowText(currentHalfDay_, halfDay);
    currentHalfDay_->setVisible(!halfDay.isEmpty());
    TClockLabel::ShowText(currentClock_, clock);
}

void TAudienceDisplay::ShowStopped(bool stopped) {
    captionRow_->ShowStopped(stopped);
    examPage_->ShowStopped(stopped);
}

void TAudienceDisplay::ShowExam(const TExamDetails& details) {
    examPage_->ShowDetails(details);
    ShowPage(examPage_);
}

void TAudienceDisplay::HideExam() {
    ShowPage(usualPage_);
}

bool TAudienceDisplay::ExamShown() const {
    return pages_->currentWidget() == examPage_;
}

void TAudienceDisplay::ShowPage(QWidget* page) {
    if (pages_->currentWidget() == page) {
        return;
    }
    pages_->setCurrentWidget(page);
    ShowSpan(spanText_);
    ShowCurrent(currentHalfDayText_, currentClockText_);
}

void TAudienceDisplay::ShowStart(const QString& halfDay, const QString& clock) {
    examPage_->ShowStart(WithHalfDay(halfDay, clock));
}

void TAudienceDisplay::ShowSyncNotice(bool shown) {
    examPage_->ShowSyncNotice(shown);
}

// A flashing message starts filled, so that it is seen at once.
void TAudienceDisplay::ShowMessage(const QString& message, bool flashing) {
    const bool flashes = flashing && !message.isEmpty();
    if (message != messageText_) {
        messageText_ = message;
        message_->setVisible(!message.isEmpty());
        FitFonts();
        examPage_->ShowMessage(message);
    }
    if (flashes != IsMessageFlashing()) {
        messageFilled_ = true;
        if (flashes) {
            messageFlash_->start();
        } else {
            messageFlash_->stop();
        }
        PaintLook(lookSwapped_);
    }
}

bool TAudienceDisplay::IsMessageFlashing() const {
    return messageFlash_->isActive();
}

void TAudienceDisplay::MessageFlashStep() {
    messageFilled_ = !messageFilled_;
    PaintLook(lookSwapped_);
}

void TAudienceDisplay::ShowProgramme(const QString& title, const QString& next,
                                     const QString& offset) {
    const QString nextLine = next.isEmpty() ? QString() : QStringLiteral("次: ") + next;
    const QString nextText =
        nextLine.isEmpty() || offset.isEmpty() ? nextLine + offset : nextLine + kOffsetGap + offset;
    if (title == itemTitleText_ && nextText == nextItemText_) {
        return;
    }
    nextLineText_ = nextLine;
    offsetText_ = offset;
    const bool shownBefore = !itemTitleText_.isEmpty() || !nextItemText_.isEmpty();
    itemTitleText_ = title;
    nextItemText_ = nextText;
    itemTitle_->setVisible(!title.isEmpty());
    nextItem_->setVisible(!nextText.isEmpty());
    if (shownBefore != (!title.isEmpty() || !nextText.isEmpty())) {
        FitFonts();
    } else {
        ElideProgrammeLines();
    }
}

// A title longer than the screen is cut with an ellipsis rather than pushing the span aside.
void TAudienceDisplay::ShowElided(QLabel* label, const QString& text) {
    const int room = qRound(width() * kLineWidthShare);
    // Measured in the label's present font, so a new font must be set before this runs. The full
    // text is kept in the fields and the tooltip, and a wider window can show more of it again.
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, room));
    label->setToolTip(text);
}

// The offsets are what the operator watches for: a long next title gives way to them.
void TAudienceDisplay::ElideProgrammeLines() {
    ShowElided(itemTitle_, itemTitleText_);
    const QFontMetrics metrics = nextItem_->fontMetrics();
    const QString tail =
        offsetText_.isEmpty() || nextLineText_.isEmpty() ? offsetText_ : kOffsetGap + offsetText_;
    const int room = qRound(width() * kLineWidthShare) - metrics.horizontalAdvance(tail);
    const QString head = nextLineText_.isEmpty()
                             ? QString()
                             : metrics.elidedText(nextLineText_, Qt::ElideRight, std::max(0, room));
    nextItem_->setText(head + tail);
    nextItem_->setToolTip(nextItemText_);
}

void TAudienceDisplay::ApplyLook(const TRoomLook& look) {
    look_ = look;
    if (!IsFlashing()) {
        PaintLook(false);
    }
}

const TRoomLook& TAudienceDisplay::Look() const {
    return look_;
}

void TAudienceDisplay::Flash() {
    // A flash asked for during another starts over: the count returns to zero and the timer's
    // interval begins again.
    flashStep_ = 0;
    PaintLook(true);
    flashTimer_->start();
}

bool TAudienceDisplay::IsFlashing() const {
    return flashTimer_->isActive();
}

void TAudienceDisplay::FlashStep() {
    ++flashStep_;
    // Step 0 was painted inverted by Flash, so even steps are inverted and odd ones plain. With a
    // limit of 6, steps 0, 2 and 4 are inverted, 1, 3 and 5 plain, and step 6 stops the timer. The
    // final paint is plain whatever the limit's parity.
    if (flashStep_ >= kFlashSteps) {
        flashTimer_->stop();
        PaintLook(false);
        return;
    }
    PaintLook(flashStep_ % 2 == 0);
}

void TAudienceDisplay::PaintLook(bool swapped) {
    lookSwapped_ = swapped;
    const TRoomLook look = swapped ? Swapped(look_) : look_;
    SetColor(this, QPalette::Window, look.field);
    SetColor(this, QPalette::WindowText, look.text);
    SetColor(span_, QPalette::WindowText, look.digits);
    captionRow_->Paint(look.field, look.text);
    PaintMessage(message_, look, messageFilled_);
    examPage_->PaintLook(look, messageFilled_);
}

void TAudienceDisplay::ShowOn(QScreen* screen) {
    // The screen and its geometry are set before going full screen, so that the window fills this
    // screen and not the one it was on.
    setScreen(screen);
    setGeometry(screen->geometry());
    showFullScreen();
    // Started here as well, so that a pointer that never moves is hidden too.
    pointerRest_->start();
}

// The span takes as much of the screen as its text allows; the other texts follow its size.
void TAudienceDisplay::FitFonts() {
    fittedLength_ = span_->text().size();
    const QString sample = SpanSample(span_->text());
    const bool programme = !itemTitleText_.isEmpty() || !nextItemText_.isEmpty();
    const qreal heightShare = programme ? kSpanHeightShareWithProgramme : kSpanHeightShare;
    qreal spanPixels = std::min(PixelsForWidth(sample, width() * kSpanWidthShare),
                                PixelsForHeight(height() * heightShare));
    const int messageHeight = FitMessageLines();
    if (messageHeight > 0) {
        // In span heights: the caption, a programme's two lines, the end and current line and
        // the margins, all sized after the span.
        const qreal following = kCaptionShare * (programme ? 2 : 1) +
                                (programme ? kItemTitleShare : 0) + 2 * kLineShare;
        const qreal left = height() * kFilledShareWithMessage - messageHeight;
        spanPixels = std::min(spanPixels, PixelsForHeight(left / (1 + following)));
    }
    const qreal linePixels =
        std::min(spanPixels * kLineShare, PixelsForWidth(kWidestLines, width() * kLineWidthShare));
    const int margin = qRound(linePixels / 2);
    usualPage_->layout()->setContentsMargins(margin, margin, margin, margin);
    // The message's band keeps clear of the next item's line.
    usualPage_->layout()->setSpacing(margin / 2);
    lines_->setSpacing(margin / 2);
    endLine_->layout()->setSpacing(margin / 2);
    span_->setFont(GothicAt(spanPixels));
    const qreal captionPixels = spanPixels * kCaptionShare;
    const QFont captionFont = GothicAt(captionPixels);
    captionRow_->Fit(captionPixels, margin / 2);
    nextItem_->setFont(captionFont);
    itemTitle_->setFont(GothicAt(spanPixels * kItemTitleShare));
    const QFont lineFont = GothicAt(linePixels);
    for (QLabel* label : endLine_->findChildren<QLabel*>() +
                             QList<QLabel*>{currentHalfDay_, currentClock_, currentWord_}) {
        label->setFont(lineFont);
    }
    ElideProgrammeLines();
}

int TAudienceDisplay::FitMessageLines() {
    // Zero tells FitFonts to reserve no room for a message.
    if (messageText_.isEmpty()) {
        return 0;
    }
    // On a height of 1080 the message may be 86.4 pixels in size and shrink to 48.6 before it is
    // cut.
    const TMessageFit fit = FitMessage(messageText_, width() * kLineWidthShare,
                                       height() * kMessageShare, height() * kMessageMinShare);
    ShowMessageFit(message_, fit);
    return fit.Height();
}

void TAudienceDisplay::keyPressEvent(QKeyEvent* event) {
    // Other keys go on to the base class, so that they keep their usual handling.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F11) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TAudienceDisplay::mouseDoubleClickEvent(QMouseEvent*) {
    close();
}

void TAudienceDisplay::mouseMoveEvent(QMouseEvent* event) {
    // Any movement brings the pointer back and restarts the single-shot timer, so it is hidden
    // only after a full interval of rest.
    unsetCursor();
    pointerRest_->start();
    QWidget::mouseMoveEvent(event);
}

void TAudienceDisplay::resizeEvent(QResizeEvent* event) {
    // Every size is a share of the window, so a new size needs a full fit, including the cut of
    // the programme's lines.
    FitFonts();
    QWidget::resizeEvent(event);
}

void TAudienceDisplay::closeEvent(QCloseEvent* event) {
    // Emitted while the widget is still whole, before the deletion that follows closing, so that
    // listeners can still read from it, such as its screen.
    emit closed();
    QWidget::closeEvent(event);
}
