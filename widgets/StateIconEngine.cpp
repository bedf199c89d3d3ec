/*
 * Draws a state icon from a built-in picture, loaded through the pixmap cache and scaled when its
 * size is not the one asked for.
 */
#include "widgets/StateIconEngine.h"

#include <QPainter>
#include <QPixmapCache>
#include <algorithm>

namespace {

// The smallest side built in that covers the size, else the largest.
int SideFor(const QSize& size) {
    // The longer side decides, and kSides must stay in rising order since the first match is
    // taken. A size of 20 by 18 gets the 22 picture; 600 gets 512, scaled up.
    const int wanted = std::max(size.width(), size.height());
    const int* side =
        std::find_if(std::begin(TStateIconEngine::kSides), std::end(TStateIconEngine::kSides),
                     [wanted](int built) { return built >= wanted; });
    return side != std::end(TStateIconEngine::kSides) ? *side
                                                      : std::end(TStateIconEngine::kSides)[-1];
}

}  // namespace

TStateIconEngine::TStateIconEngine(int index) : index_(index) {}

QString TStateIconEngine::PicturePath(int index, int side) {
    return QStringLiteral(":/icons/Icon_%1-%2.png").arg(index).arg(side);
}

QPixmap TStateIconEngine::pixmap(const QSize& size, QIcon::Mode, QIcon::State) {
    const QString path = PicturePath(index_, SideFor(size));
    QPixmap picture;
    if (!QPixmapCache::find(path, &picture)) {
        picture.load(path, "png");
        // The picture is cached as built in, before scaling, so one entry serves each size drawn
        // from it.
        QPixmapCache::insert(path, picture);
    }
    if (picture.size() != size) {
        picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return picture;
}

void TStateIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                             QIcon::State state) {
    // The rectangle is in logical units: 24 by 24 at a scale of 2 asks for 48 pixels and fills the
    // same place.
    const qreal scale = painter->device()->devicePixelRatio();
    painter->drawPixmap(rect, pixmap(rect.size() * scale, mode, state));
}

QSize TStateIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    return size;
}

QIconEngine* TStateIconEngine::clone() const {
    return new TStateIconEngine(index_);
}

QString TStateIconEngine::key() const {
    return QStringLiteral("pavrelo-state");
}
