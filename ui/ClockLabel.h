#pragma once

#include <QHash>
#include <QLabel>
#include <QPixmap>

// A label for the large clocks. Their text changes every second and is made of digits and
// colons only, so it is drawn from glyphs rendered once, on the colour of the panel beneath,
// instead of being laid out anew on every repaint; any other text is drawn as a plain label
// would. Assistive technology reads the shown time as the label's text (TClockLabelAccessible).
class TClockLabel : public QLabel {
    Q_OBJECT

public:
    explicit TClockLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QPixmap& Glyph(QChar character);
    // Where the text begins within the free width, as the label's alignment puts it.
    qreal LeadingSpace(qreal freeWidth) const;
    QColor BackgroundColor() const;

    QHash<QChar, QPixmap> glyphs_;
    QColor glyphColor_;
    QColor glyphBackground_;
    QFont glyphFont_;
    qreal glyphRatio_ = 0;
};
