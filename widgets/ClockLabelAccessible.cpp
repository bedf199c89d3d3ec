/*
 * Presents a TClockLabel to assistive technology as a value, a text and characters with places on
 * the screen. Install registers Create, through which Qt obtains the object for a label. The
 * answers are read from the label at each call, so nothing here has to be kept in step with the
 * time.
 */
#include "widgets/ClockLabelAccessible.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QStyle>
#include <QtMath>

#include "widgets/ClockLabel.h"

TClockLabelAccessible::TClockLabelAccessible(TClockLabel* label)
    : QAccessibleWidget(label, QAccessible::StaticText) {}

void TClockLabelAccessible::Install() {
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(&TClockLabelAccessible::Create);
        return true;
    }();
}

// Null for other objects lets Qt go on to its other factories.
QAccessibleInterface* TClockLabelAccessible::Create(const QString&, QObject* object) {
    auto* label = qobject_cast<TClockLabel*>(object);
    return label != nullptr ? new TClockLabelAccessible(label) : nullptr;
}

QLabel* TClockLabelAccessible::Label() const {
    return static_cast<QLabel*>(widget());
}

QString TClockLabelAccessible::text(QAccessible::Text kind) const {
    QString given = QAccessibleWidget::text(kind);
    // Unnamed, a clock is called by its time, as a plain label is.
    if (kind == QAccessible::Value || (kind == QAccessible::Name && given.isEmpty())) {
        return Label()->text();
    }
    return given;
}

void* TClockLabelAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        // The cast shifts the pointer to the text base; a bare this, passed as void*, would point
        // at the wrong part of the object.
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QString TClockLabelAccessible::text(int startOffset, int endOffset) const {
    if (startOffset > endOffset) {
        return {};
    }
    // The end offset is not included: in 12:34, offsets 0 and 2 give 12. An end past the text is
    // cut to its length.
    return Label()->text().mid(startOffset, endOffset - startOffset);
}

int TClockLabelAccessible::characterCount() const {
    return static_cast<int>(Label()->text().size());
}

QRect TClockLabelAccessible::characterRect(int offset) const {
    const QLabel* label = Label();
    const QString text = label->text();
    if (offset < 0 || offset >= text.size()) {
        return {};
    }
    const QFontMetricsF metrics(label->font());
    const QSize line(qCeil(metrics.horizontalAdvance(text)), qCeil(metrics.height()));
    const QRect area = QStyle::alignedRect(label->layoutDirection(), label->alignment(), line,
                                           label->contentsRect());
    // Both edges are measured from the start of the text, so neighbours meet without a gap: with
    // advances of 10.4 the second character spans 10 to 21 and the third begins at 21.
    const int left = area.left() + qRound(metrics.horizontalAdvance(text.left(offset)));
    const int right = area.left() + qRound(metrics.horizontalAdvance(text.left(offset + 1)));
    return {label->mapToGlobal(QPoint(left, area.top())), QSize(right - left, area.height())};
}

// The point is in screen coordinates, like the rectangles it is tested against; -1 means it lies
// on no character.
int TClockLabelAccessible::offsetAtPoint(const QPoint& point) const {
    for (int offset = 0; offset < characterCount(); ++offset) {
        if (characterRect(offset).contains(point)) {
            return offset;
        }
    }
    return -1;
}

QString TClockLabelAccessible::attributes(int, int* startOffset, int* endOffset) const {
    // One font and colour for the whole text.
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void TClockLabelAccessible::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
}
