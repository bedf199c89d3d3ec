// The smallest useful clock to measure against: one label, updated once a second.
#include <QApplication>
#include <QLabel>
#include <QTime>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLabel label;
    label.setWindowTitle(QStringLiteral("Baseline"));
    label.setMinimumSize(286, 96);
    QFont font = label.font();
    font.setPixelSize(53);
    label.setFont(font);
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &label, [&label] {
        label.setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    });
    timer.start(1000);
    label.setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    label.show();
    return QApplication::exec();
}
