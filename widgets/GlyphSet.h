#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPixmap>
#include <memory>

// The glyph pictures of one font in one colour on one background, each rendered once, opaque,
// so that drawing one is a plain copy. Labels that draw alike share one set (the current time
// and the span usually do); a set lasts as long as some label draws with it.
class TGlyphSet {
public:
    struct TLook {
        QFont font;
        QColor color;
        QColor background;
        qreal ratio = 1;

        bool operator==(const TLook& other) const = default;
    };

    // The set for the look, shared with any label that already draws with it.
    static std::shared_ptr<TGlyphSet> For(const TLook& look);
    // The side of a character's picture: its advance, rounded up, and a pixel more for a
    // fractional start.
    static QSize Size(const QFontMetricsF& metrics, QChar character);

    explicit TGlyphSet(TLook look);

    const TLook& Look() const { return look_; }
    const QPixmap& Glyph(QChar character);

private:
    TLook look_;
    QHash<QChar, QPixmap> glyphs_;
};
