#pragma once

#include <QLabel>
#include <QList>
#include <QRegion>
#include <memory>

class TGlyphSet;

// A label for the large clocks. Their text changes every second and is made of digits and
// colons only (a plus before the room's overtime), so it is drawn from glyphs rendered once, on the
// colour of the panel beneath (TGlyphSet), instead of being laid out anew on every repaint; any
// other text is drawn as a plain label would. Assistive technology reads the shown time as the
// label's text (TClockLabelAccessible).
class TClockLabel : public QLabel {
    Q_OBJECT

public:
    explicit TClockLabel(QWidget* parent = nullptr);

    // Gives a label a new text if it differs. A clock label going from one clock text to another
    // repaints only the glyphs that differ, so that a second's change sends a digit or two to
    // the display instead of the whole label.
    static void ShowText(QLabel* label, const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowClockText(const QString& text);
    bool DrawsGlyphs(const QString& text) const;
    // Where each character's glyph lands, one rectangle per character.
    QList<QRect> GlyphCells(const QString& text) const;
    QRegion ChangedGlyphs(const QString& from, const QString& to) const;
    // Where the text begins within the free width, as the label's alignment puts it.
    qreal LeadingSpace(qreal freeWidth) const;
    QColor BackgroundColor() const;

    std::shared_ptr<TGlyphSet> glyphs_;
};
