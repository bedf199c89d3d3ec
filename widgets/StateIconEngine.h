#pragma once

#include <QIconEngine>

// One state icon, drawn from the pictures built in for it: the picture of the side asked for,
// decoded when it is first asked and shared through the pixmap cache, so that an icon holds no
// picture that is never shown.
class TStateIconEngine : public QIconEngine {
public:
    // The sides in pixels pictures are built in at: those a desktop asks for, 16 to 256, at
    // single and double scale.
    static constexpr int kSides[] = {16, 22, 24, 32, 44, 48, 64, 96, 128, 256, 512};

    // index is the state icon, 1 to 5.
    explicit TStateIconEngine(int index);

    static QString PicturePath(int index, int side);

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;

private:
    int index_;
};
