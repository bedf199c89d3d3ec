// The least any Japanese clock of this kind shows, to measure against: a menu bar with the
// four Japanese menu titles, a Japanese caption and a large clock in the same font as the
// clock's, the clock updated once a second.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Baseline"));
    for (const char* title : {"ファイル(&F)", "表示(&V)", "設定(&S)", "ヘルプ(&H)"}) {
        window.menuBar()->addMenu(QString::fromUtf8(title));
    }
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    auto* caption = new QLabel(QStringLiteral("経過時間"));
    auto* clock = new QLabel;
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(53);
    clock->setFont(font);
    font.setPixelSize(11);
    caption->setFont(font);
    layout->addWidget(caption);
    layout->addWidget(clock);
    window.setCentralWidget(panel);
    window.resize(286, 273);
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, clock, [clock] {
        clock->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    });
    timer.start(1000);
    clock->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    window.show();
    return QApplication::exec();
}
