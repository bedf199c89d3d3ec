/*
 * Renders characters on first use and keeps them, one set for each look. For holds only weak
 * pointers, so a set lives as long as its users do.
 */
#include "widgets/GlyphSet.h"

#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <utility>
#include <vector>

std::shared_ptr<TGlyphSet> TGlyphSet::For(const TLook& look) {
    static std::vector<std::weak_ptr<TGlyphSet>> sets;
    std::erase_if(sets, [](const std::weak_ptr<TGlyphSet>& set) { return set.expired(); });
    for (const std::weak_ptr<TGlyphSet>& held : sets) {
        std::shared_ptr<TGlyphSet> set = held.lock();
        if (set->Look() == look) {
            return set;
        }
    }
    auto set = std::make_shared<TGlyphSet>(look);
    sets.push_back(set);
    return set;
}

QSize TGlyphSet::Size(const QFontMetricsF& metrics, QChar character) {
    return {qCeil(metrics.horizontalAdvance(character)) + 1, qCeil(metrics.height())};
}

TGlyphSet::TGlyphSet(TLook look) : look_(std::move(look)) {}

// The reference is good only until another character is added, when the hash may move its
// pictures.
const QPixmap& TGlyphSet::Glyph(QChar character) {
    auto found = glyphs_.find(character);
    if (found != glyphs_.end()) {
        return *found;
    }
    const QFontMetricsF metrics(look_.font);
    // A cell of 14 by 30 at a ratio of 2 becomes 28 by 60 pixels, still painted in units of 14 by
    // 30.
    QPixmap glyph(Size(metrics, character) * look_.ratio);
    glyph.setDevicePixelRatio(look_.ratio);
    glyph.fill(look_.background);
    QPainter painter(&glyph);
    painter.setFont(look_.font);
    painter.setPen(look_.color);
    painter.drawText(QPointF(0, metrics.ascent()), QString(character));
    painter.end();
    return *glyphs_.insert(character, glyph);
}
