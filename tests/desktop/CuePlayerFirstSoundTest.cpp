#include <QSignalSpy>
#include <QTest>

#include "desktop/CuePlayer.h"
#include "tests/desktop/ProcessProbe.h"

// A process of its own, so that no other test has loaded the sound library before.
class CuePlayerFirstSoundTest : public QObject {
    Q_OBJECT

private slots:
    void emptyNameLoadsNothing() {
        const qsizetype threads = ThreadCount();
        TCuePlayer player;
        QSignalSpy handled(&player, &TCuePlayer::handled);
        player.Play(QString());
        player.Play(QStringLiteral(""));
        QCoreApplication::processEvents();
        QVERIFY(handled.isEmpty());
        QVERIFY(!player.Loaded());
        QVERIFY(!CanberraMapped());
        QCOMPARE(ThreadCount(), threads);
    }
};

QTEST_GUILESS_MAIN(CuePlayerFirstSoundTest)
#include "CuePlayerFirstSoundTest.moc"
