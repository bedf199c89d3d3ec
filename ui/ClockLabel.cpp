/*
 * Draws clock texts from cached glyph pixmaps and repaints only the glyphs that changed. ShowText
 * picks the fast way or a plain setText; the fast way compares the glyph cells of the old and new
 * text and updates just those. paintEvent then places the pixmaps in the same cells, so both sides
 * must take their positions from GlyphCells. The cache holds for one font, colour pair and pixel
 * ratio and is emptied when one of them changes.
 */
#include "ui/ClockLabel.h"

#include <QPainter>
#include <QStyle>
#include <QtMath>
#include <algorithm>

#include "ui/ClockLabelAccessible.h"

namespace {

bool IsClockText(const QString& text) {
    // all_of is true for an empty range, so the empty text is ruled out first.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || c == u':';
    });
}

// A glyph's picture: its advance, rounded up, and a pixel more for a fractional start.
QSize GlyphSize(const QFontMetricsF& metrics, QChar character) {
    return {qCeil(metrics.horizontalAdvance(character)) + 1, qCeil(metrics.height())};
}

}  // namespace

TClockLabel::TClockLabel(QWidget* parent) : QLabel(parent) {
    TClockLabelAccessible::Install();
}

void TClockLabel::ShowText(QLabel* label, const QString& text) {
    if (label->text() == text) {
        return;
    }
    auto* clock = qobject_cast<TClockLabel*>(label);
    // Both texts must be glyph-drawn, because the old one has to be erased cell by cell as well. A
    // label whose updates are off takes the plain way, since ShowClockText ends by switching them
    // on.
    if (clock != nullptr && clock->updatesEnabled() && clock->DrawsGlyphs(label->text()) &&
        clock->DrawsGlyphs(text)) {
        clock->ShowClockText(text);
    } else {
        label->setText(text);
    }
}

void TClockLabel::ShowClockText(const QString& text) {
    // Worked out before setText, while text() still gives the old text.
    const QRegion changed = ChangedGlyphs(this->text(), text);
    // QLabel repaints all of itself for a new text; held back here, then only the glyphs that
    // differ are repainted. A text that changes the label's size still repaints it all, as a
    // resize does.
    setAttribute(Qt::WA_UpdatesDisabled, true);
    setText(text);
    // Cleared before update(), which does nothing while updates are disabled.
    setAttribute(Qt::WA_UpdatesDisabled, false);
    update(changed);
}

bool TClockLabel::DrawsGlyphs(const QString& text) const {
    // GlyphCells centres the text vertically, so a label aligned otherwise is left to QLabel.
    return IsClockText(text) && (alignment() & Qt::AlignVertical_Mask) == Qt::AlignVCenter;
}

QList<QRect> TClockLabel::GlyphCells(const QString& text) const {
    const QFontMetricsF metrics(font());
    const QRect area = contentsRect();
    qreal x = area.left() + LeadingSpace(area.width() - metrics.horizontalAdvance(text));
    const int y = area.top() + qRound((area.height() - metrics.height()) / 2);
    QList<QRect> cells;
    cells.reserve(text.size());
    for (const QChar character : text) {
        // Advances are fractional; each glyph lands on the nearest whole pixel.
        cells.append(QRect(QPoint(qRound(x), y), GlyphSize(metrics, character)));
        x += metrics.horizontalAdvance(character);
    }
    return cells;
}

// From 10:09:59 to 10:10:00, with digits of equal width, the cells at 3, 4, 6 and 7 are repainted
// and the colons stay. If the length changes in a centred label, the glyphs shift, so equal
// characters count as changed too.
QRegion TClockLabel::ChangedGlyphs(const QString& from, const QString& to) const {
    const QList<QRect> before = GlyphCells(from);
    const QList<QRect> after = GlyphCells(to);
    QRegion changed;
    for (qsizetype i = 0; i < std::max(from.size(), to.size()); ++i) {
        const bool same =
            i < from.size() && i < to.size() && from[i] == to[i] && before[i] == after[i];
        if (same) {
            continue;
        }
        if (i < before.size()) {
            changed += before[i];
        }
        if (i < after.size()) {
            changed += after[i];
        }
    }
    return changed;
}

void TClockLabel::paintEvent(QPaintEvent* event) {
    const QString text = this->text();
    if (!DrawsGlyphs(text)) {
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
    const QList<QRect> cells = GlyphCells(text);
    QPainter painter(this);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A cell is wider than its glyph's advance, so neighbours overlap slightly; going from
        // first to last, the later glyph covers the spare edge of the one before.
        painter.drawPixmap(cells[i].topLeft(), Glyph(text[i]));
    }
}

qreal TClockLabel::LeadingSpace(qreal freeWidth) const {
    // visualAlignment turns leading and trailing into real left and right, so a right-to-left
    // layout is handled here too.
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

// The reference points into glyphs_ and holds only until the hash next changes, so use it at once.
const QPixmap& TClockLabel::Glyph(QChar character) {
    auto found = glyphs_.find(character);
    if (found != glyphs_.end()) {
        return *found;
    }
    const QFontMetricsF metrics(font());
    // Sized in device pixels: a 30 by 40 glyph at ratio 1.5 needs 45 by 60. With the ratio set
    // below, the painting itself stays in logical units.
    QPixmap glyph(GlyphSize(metrics, character) * glyphRatio_);
    glyph.setDevicePixelRatio(glyphRatio_);
    // Opaque on the panel's colour, so that drawing a glyph is a plain copy.
    glyph.fill(glyphBackground_);
    QPainter painter(&glyph);
    painter.setFont(font());
    painter.setPen(glyphColor_);
    painter.drawText(QPointF(0, metrics.ascent()), QString(character));
    // The painter has to let go of the pixmap before it is copied into the hash.
    painter.end();
    return *glyphs_.insert(character, glyph);
}
