#include "ui/ClockLabel.h"

#include <QPainter>
#include <QStyle>
#include <QtMath>
#include <algorithm>

#include "ui/ClockLabelAccessible.h"

namespace {

bool IsClockText(const QString& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || c == u':';
    });
}

}  // namespace

TClockLabel::TClockLabel(QWidget* parent) : QLabel(parent) {
    TClockLabelAccessible::Install();
}

void TClockLabel::paintEvent(QPaintEvent* event) {
    const QString text = this->text();
    if (!IsClockText(text) || (alignment() & Qt::AlignVertical_Mask) != Qt::AlignVCenter) {
        QLabel::paintEvent(event);
        return;
    }
    const QColor color = palette().color(foregroundRole());
    const QColor background = BackgroundColor();
    if (color != glyphColor_ || background != glyphBackground_ || font() != glyphFont_ ||
        devicePixelRatioF() != glyphRatio_) {
        glyphs_.clear();
        glyphColor_ = color;
        glyphBackground_ = background;
        glyphFont_ = font();
        glyphRatio_ = devicePixelRatioF();
    }
    const QFontMetricsF metrics(font());
    const QRect area = contentsRect();
    qreal x = area.left() + LeadingSpace(area.width() - metrics.horizontalAdvance(text));
    const int y = area.top() + qRound((area.height() - metrics.height()) / 2);
    QPainter painter(this);
    for (const QChar character : text) {
        // Advances are fractional; each glyph lands on the nearest whole pixel.
        painter.drawPixmap(qRound(x), y, Glyph(character));
        x += metrics.horizontalAdvance(character);
    }
}

qreal TClockLabel::LeadingSpace(qreal freeWidth) const {
    const Qt::Alignment horizontal =
        QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignHCenter) {
        return freeWidth / 2;
    }
    return horizontal & Qt::AlignRight ? freeWidth : 0;
}

QColor TClockLabel::BackgroundColor() const {
    const QWidget* panel = parentWidget();
    return panel != nullptr ? panel->palette().color(panel->backgroundRole())
                            : palette().color(backgroundRole());
}

const QPixmap& TClockLabel::Glyph(QChar character) {
    auto found = glyphs_.find(character);
    if (found != glyphs_.end()) {
        return *found;
    }
    const QFontMetricsF metrics(font());
    const QSize size(qCeil(metrics.horizontalAdvance(character)) + 1, qCeil(metrics.height()));
    QPixmap glyph(size * glyphRatio_);
    glyph.setDevicePixelRatio(glyphRatio_);
    // Opaque on the panel's colour, so that drawing a glyph is a plain copy.
    glyph.fill(glyphBackground_);
    QPainter painter(&glyph);
    painter.setFont(font());
    painter.setPen(glyphColor_);
    painter.drawText(QPointF(0, metrics.ascent()), QString(character));
    painter.end();
    return *glyphs_.insert(character, glyph);
}
