#include "audience/LayoutParts.h"

#include <QLabel>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>

#include "audience/RoomLook.h"
#include "widgets/FormStyle.h"
#include "widgets/StatusLook.h"

namespace {

// Measured once at this size and scaled, so that sizes between whole pixels still compare.
constexpr int kMeasurePixels = 100;
constexpr qreal kBoxMarginShare = 0.1;
// Each try at fitting the message is this much smaller than the last. A message that fits one
// line at this share of the largest size keeps to one line rather than leave a word or two on
// a second.
constexpr qreal kMessageStep = 0.92;
constexpr qreal kMessageOneLineShare = 0.75;

QFontMetricsF MeasureMetrics() {
    return QFontMetricsF(DesignedFont(kRoomFamily, kMeasurePixels));
}

// The message broken into lines at the size, as many as fit the width; whole if two hold it all.
TMessageFit MessageAt(const QString& text, qreal width, qreal pixels, bool& whole) {
    const QFont font = GothicAt(pixels);
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(width);
    const int rest = first.textStart() + first.textLength();
    layout.endLayout();
    TMessageFit fit{pixels, {text.left(rest).trimmed()}};
    const QString second = text.mid(rest).trimmed();
    const QString shown = QFontMetrics(font).elidedText(second, Qt::ElideRight, qFloor(width));
    if (!second.isEmpty()) {
        fit.lines.append(shown);
    }
    whole = shown == second;
    return fit;
}

}  // namespace

QFont GothicAt(qreal pixels) {
    return DesignedFont(kRoomFamily, std::max(1, qFloor(pixels)));
}

int HeightAt(qreal pixels) {
    return QFontMetrics(GothicAt(pixels))
        .boundingRect(QRect(), Qt::AlignCenter, QStringLiteral("国0"))
        .height();
}

qreal AdvanceAt(const QString& text, qreal pixels) {
    return MeasureMetrics().horizontalAdvance(text) * pixels / kMeasurePixels;
}

qreal PixelsForWidth(const QString& text, qreal room) {
    return room / AdvanceAt(text, 1);
}

qreal PixelsForHeight(qreal room) {
    return room / MeasureMetrics().height() * kMeasurePixels;
}

QString SpanSample(const QString& span) {
    QString sample = span;
    std::replace_if(
        sample.begin(), sample.end(), [](QChar c) { return c.isDigit(); }, u'0');
    return sample.isEmpty() ? QStringLiteral("00:00:00") : sample;
}

int BoxMargin(qreal pixels) {
    return qRound(pixels * kBoxMarginShare);
}

int FrameWidth(qreal pixels) {
    return std::max(1, BoxMargin(pixels) / 2);
}

int TMessageFit::Height() const {
    const QFontMetrics metrics(GothicAt(pixels));
    return metrics.boundingRect(QRect(), Qt::AlignCenter, lines.join(u'\n')).height() +
           2 * (BoxMargin(pixels) + FrameWidth(pixels));
}

TMessageFit FitMessage(const QString& text, qreal width, qreal largest, qreal smallest) {
    const qreal oneLine = std::min(largest, std::floor(PixelsForWidth(text, width)));
    if (oneLine >= std::max(largest * kMessageOneLineShare, smallest)) {
        return {oneLine, {text}};
    }
    bool whole = false;
    qreal pixels = std::max(largest, smallest);
    TMessageFit fit = MessageAt(text, width, pixels, whole);
    while (!whole && pixels > smallest) {
        pixels = std::max(smallest, pixels * kMessageStep);
        fit = MessageAt(text, width, pixels, whole);
    }
    return fit;
}

QLabel* NewMessageLabel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setMouseTracking(true);
    label->hide();
    return label;
}

void ShowMessageFit(QLabel* label, const TMessageFit& fit) {
    label->setFont(GothicAt(fit.pixels));
    label->setMargin(BoxMargin(fit.pixels));
    label->setLineWidth(FrameWidth(fit.pixels));
    label->setText(fit.lines.join(u'\n'));
}

// A plain frame is drawn in the text's colour: on the filled band, a line of the field's.
void PaintMessage(QLabel* label, const TRoomLook& look, bool filled) {
    SetColor(label, QPalette::Window, filled ? look.text : look.field);
    SetColor(label, QPalette::WindowText, filled ? look.field : look.text);
}
