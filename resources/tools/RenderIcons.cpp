// Renders a drawing to PNG pictures of exact pixel sizes, so that the program shows pictures
// and needs no SVG renderer of its own.
// Usage: pavrelo_render_icons DRAWING.svg PIXELS OUT.png [PIXELS OUT.png]...
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

namespace {

// Anti-aliased, on a transparent ground, the whole drawing filling the square.
QImage Render(QSvgRenderer& drawing, int pixels) {
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    drawing.render(&painter, QRectF(0, 0, pixels, pixels));
    return image;
}

int Fail(const QString& message) {
    QTextStream(stderr) << "pavrelo_render_icons: " << message << '\n';
    return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    // The drawings' text needs fonts, and fonts need a platform: one without a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments().mid(1);
    if (args.size() < 3 || args.size() % 2 == 0) {
        return Fail(QStringLiteral("usage: DRAWING.svg PIXELS OUT.png [PIXELS OUT.png]..."));
    }
    QSvgRenderer drawing(args.first());
    if (!drawing.isValid()) {
        return Fail(QStringLiteral("cannot read %1").arg(args.first()));
    }
    drawing.setAspectRatioMode(Qt::KeepAspectRatio);
    for (qsizetype i = 1; i < args.size(); i += 2) {
        bool number = false;
        const int pixels = args.at(i).toInt(&number);
        if (!number || pixels <= 0) {
            return Fail(QStringLiteral("not a size: %1").arg(args.at(i)));
        }
        if (!Render(drawing, pixels).save(args.at(i + 1), "PNG")) {
            return Fail(QStringLiteral("cannot write %1").arg(args.at(i + 1)));
        }
    }
    return 0;
}
