/*
 * Draws clock texts from prepared glyph pictures and repaints only the glyphs that change.
 * ShowText sends a change between two clock texts to ShowClockText, which repaints the region
 * ChangedGlyphs finds; other changes go through setText. ChangedGlyphs and paintEvent both take
 * their rectangles from GlyphCells, so the region repainted matches what is drawn.
 */
#include "widgets/ClockLabel.h"

#include <QPainter>
#include <QStyle>
#include <algorithm>

#include "widgets/ClockLabelAccessible.h"
#include "widgets/GlyphSet.h"

namespace {

bool IsClockText(const QString& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || c == u':' || c == u'+';
    });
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
    // ShowClockText ends by turning updates on, so a label whose updates are disabled takes the
    // plain path and stays disabled.
    if (clock != nullptr && clock->updatesEnabled() && clock->DrawsGlyphs(label->text()) &&
        clock->DrawsGlyphs(text)) {
        clock->ShowClockText(text);
    } else {
        label->setText(text);
    }
}

void TClockLabel::ShowClockText(const QString& text) {
    // Must come before setText, while this->text() is still the old text.
    const QRegion changed = ChangedGlyphs(this->text(), text);
    // QLabel repaints all of itself for a new text; held back here, then only the glyphs that
    // differ are repainted. A text that changes the label's size still repaints it all, as a
    // resize does.
    setAttribute(Qt::WA_UpdatesDisabled, true);
    setText(text);
    setAttribute(Qt::WA_UpdatesDisabled, false);
    update(changed);
}

bool TClockLabel::DrawsGlyphs(const QString& text) const {
    // GlyphCells centres the glyphs vertically, so any other vertical alignment is left to QLabel.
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
        cells.append(QRect(QPoint(qRound(x), y), TGlyphSet::Size(metrics, character)));
        // x keeps its fraction, so rounding errors do not add up: advances of 10.4 from 0 land on
        // 0, 10, 21 and 31.
        x += metrics.horizontalAdvance(character);
    }
    return cells;
}

QRegion TClockLabel::ChangedGlyphs(const QString& from, const QString& to) const {
    const QList<QRect> before = GlyphCells(from);
    const QList<QRect> after = GlyphCells(to);
    QRegion changed;
    for (qsizetype i = 0; i < std::max(from.size(), to.size()); ++i) {
        // The cell counts as well as the character: a longer centred text moves its neighbours.
        // With digits of equal width, 12:59 to 13:00 changes three glyphs.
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
    const TGlyphSet::TLook look{font(), palette().color(foregroundRole()), BackgroundColor(),
                                devicePixelRatioF()};
    // A change of font, colour, panel colour or pixel ratio makes the old pictures unusable.
    if (!glyphs_ || glyphs_->Look() != look) {
        glyphs_ = TGlyphSet::For(look);
    }
    const QList<QRect> cells = GlyphCells(text);
    QPainter painter(this);
    for (qsizetype i = 0; i < text.size(); ++i) {
        painter.drawPixmap(cells[i].topLeft(), glyphs_->Glyph(text[i]));
    }
}

qreal TClockLabel::LeadingSpace(qreal freeWidth) const {
    // In a right-to-left layout this swaps left and right, unless the alignment is absolute.
    const Qt::Alignment horizontal =
        QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignHCenter) {
        return freeWidth / 2;
    }
    return horizontal & Qt::AlignRight ? freeWidth : 0;
}

QColor TClockLabel::BackgroundColor() const {
    // The pictures are opaque, so their background has to be the panel's own colour.
    const QWidget* panel = parentWidget();
    return panel != nullptr ? panel->palette().color(panel->backgroundRole())
                            : palette().color(backgroundRole());
}
