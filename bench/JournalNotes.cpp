// Adds notes to the running clock's journal over the session bus at a steady rate, each call
// sent without waiting for the one before, for so many seconds; prints how many were answered.
// Usage: journal_notes PER_SECOND SECONDS
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QTimer>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: journal_notes PER_SECOND SECONDS\n", stderr);
        return 2;
    }
    const int perSecond = QString::fromLocal8Bit(argv[1]).toInt();
    const int total = perSecond * QString::fromLocal8Bit(argv[2]).toInt();
    int sent = 0;
    int answered = 0;
    int refused = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(1000 / qMax(1, perSecond));
    QObject::connect(&timer, &QTimer::timeout, &app, [&] {
        if (sent == total) {
            timer.stop();
            return;
        }
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.pavrelo.Pavrelo"), QStringLiteral("/org/pavrelo/Pavrelo"),
            QStringLiteral("org.pavrelo.Pavrelo.Clock"), QStringLiteral("AddNote"));
        call << QStringLiteral("ベンチの記録 %1").arg(++sent);
        auto* watcher =
            new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), &app);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &app,
                         [&](QDBusPendingCallWatcher* done) {
                             ++answered;
                             refused += done->isError() ? 1 : 0;
                             done->deleteLater();
                             if (answered == total) {
                                 std::printf("%d notes answered, %d refused\n", answered, refused);
                                 QCoreApplication::quit();
                             }
                         });
    });
    timer.start();
    return QCoreApplication::exec();
}
