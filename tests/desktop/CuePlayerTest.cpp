#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "desktop/CuePlayer.h"

namespace {

using namespace std::chrono_literals;

// Far above what handing a sound over takes, far below what opening a sound device can take.
constexpr qint64 kPromptMs = 200;
// Only a player that waits for something that never comes takes this long to go.
constexpr qint64 kHangMs = 5000;

// The sound devices are ALSA's, named through canberra's own environment variable.
const QByteArray kNullDevice = "null";
const QByteArray kMissingCard = "hw:PavreloNoSuchCard";

bool CanberraMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libcanberra");
}

qsizetype ThreadCount() {
    return QDir(QStringLiteral("/proc/self/task"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
        .size();
}

// A tenth of a second of mono 16-bit silence.
bool WriteSilence(const QString& path) {
    constexpr quint32 kRate = 8000;
    constexpr quint32 kBytes = kRate / 10 * 2;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + kBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << kRate << quint32(kRate * 2) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << kBytes;
    return file.write(QByteArray(kBytes, '\0')) == kBytes;
}

// Messages on categories other than the program's own, from any thread.
std::mutex foreignMutex;
QStringList foreignMessages;

void RecordForeignMessage(QtMsgType, const QMessageLogContext& context, const QString& text) {
    if (QByteArray(context.category).startsWith("pavrelo.")) {
        return;
    }
    const std::lock_guard lock(foreignMutex);
    foreignMessages << text;
}

// Takes the standard error stream over while it lives, keeping what the libraries print.
class TStderrCatcher {
public:
    TStderrCatcher() : saved_(dup(STDERR_FILENO)) {
        if (file_.open()) {
            dup2(file_.handle(), STDERR_FILENO);
        }
    }
    ~TStderrCatcher() {
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }

    QByteArray Caught() {
        file_.seek(0);
        return file_.readAll();
    }

private:
    int saved_;
    QTemporaryFile file_;
};

// The reading end of a named pipe, opened when asked or after a long while; until then a
// device writing into the pipe cannot be opened. The long while lets a caller stuck opening
// that device go, so that it fails the test rather than hanging it.
class TPipeReader {
public:
    explicit TPipeReader(const QByteArray& path)
        : thread_([this, path](std::stop_token stop) {
              std::mutex mutex;
              std::condition_variable_any never;
              std::unique_lock lock(mutex);
              never.wait_for(lock, stop, 10s, [] { return false; });
              fd_ = ::open(path.constData(), O_RDONLY | O_NONBLOCK);
          }) {}
    ~TPipeReader() {
        Open();
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    void Open() {
        thread_.request_stop();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

private:
    int fd_ = -1;
    std::jthread thread_;
};

}  // namespace

// Sounds go out through canberra's ALSA backend, on devices that need no sound card, so that
// no sound server or card is needed nor reached.
class CuePlayerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // Canberra keeps a cache of sound lookups; the user's is left alone.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(dir_.filePath(QStringLiteral("cache"))));
        qputenv("CANBERRA_DRIVER", "alsa");
        silence_ = dir_.filePath(QStringLiteral("silence.wav"));
        QVERIFY(WriteSilence(silence_));
        notSound_ = dir_.filePath(QStringLiteral("notes.wav"));
        QFile notes(notSound_);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not a sound\n");
        previousHandler_ = qInstallMessageHandler(RecordForeignMessage);
    }

    void cleanupTestCase() { qInstallMessageHandler(previousHandler_); }

    void init() {
        foreignMessages.clear();
        stderr_.emplace();
    }

    // Whatever happens, nothing may be printed.
    void cleanup() {
        const QByteArray printed = stderr_->Caught();
        stderr_.reset();
        QVERIFY2(printed.isEmpty(), printed.constData());
        QVERIFY2(foreignMessages.isEmpty(), qPrintable(foreignMessages.join(u'\n')));
    }

    // Runs first, before any other test has loaded the library into the process.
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

    void playsOrSkipsPromptly_data() {
        QTest::addColumn<QString>("sound");
        QTest::addColumn<QByteArray>("device");
        QTest::addColumn<bool>("started");
        const QString missing = dir_.filePath(QStringLiteral("missing.wav"));
        QTest::newRow("theme sound") << QStringLiteral("bell") << kNullDevice << true;
        QTest::newRow("sound file") << silence_ << kNullDevice << true;
        QTest::newRow("unknown theme name")
            << QStringLiteral("pavrelo-no-such-cue") << kNullDevice << false;
        QTest::newRow("missing file") << missing << kNullDevice << false;
        QTest::newRow("file not a sound") << notSound_ << kNullDevice << false;
        QTest::newRow("no sound card") << silence_ << kMissingCard << false;
    }

    void playsOrSkipsPromptly() {
        QFETCH(QString, sound);
        QFETCH(QByteArray, device);
        QFETCH(bool, started);
        qputenv("CANBERRA_DEVICE", device);
        TCuePlayer player;
        QSignalSpy handled(&player, &TCuePlayer::handled);
        QElapsedTimer timer;
        timer.start();
        player.Play(sound);
        const qint64 took = timer.elapsed();
        QVERIFY2(took < kPromptMs, qPrintable(QStringLiteral("Play took %1 ms").arg(took)));
        QTRY_COMPARE(handled.count(), 1);
        QCOMPARE(handled.first(), (QVariantList{sound, started}));
        QVERIFY(player.Loaded());
        QVERIFY(CanberraMapped());
    }

    void soundAfterASkippedOneStillPlays() {
        qputenv("CANBERRA_DEVICE", kNullDevice);
        TCuePlayer player;
        QSignalSpy handled(&player, &TCuePlayer::handled);
        player.Play(QStringLiteral("pavrelo-no-such-cue"));
        QTRY_COMPARE(handled.count(), 1);
        player.Play(QStringLiteral("bell"));
        QTRY_COMPARE(handled.count(), 2);
        QCOMPARE(handled.at(0).at(1).toBool(), false);
        QCOMPARE(handled.at(1), (QVariantList{QStringLiteral("bell"), true}));
    }

    // The device writes into a pipe nobody reads yet, so opening it waits.
    void deviceSlowToOpenDoesNotDelayTheCaller() {
        const QByteArray pipe = QFile::encodeName(dir_.filePath(QStringLiteral("device")));
        QCOMPARE(mkfifo(pipe.constData(), 0600), 0);
        qputenv("CANBERRA_DEVICE", "file:'" + pipe + "',raw");
        TPipeReader reader(pipe);
        TCuePlayer player;
        QSignalSpy handled(&player, &TCuePlayer::handled);
        QElapsedTimer timer;
        timer.start();
        player.Play(silence_);
        const qint64 took = timer.elapsed();
        reader.Open();
        QVERIFY2(took < kPromptMs, qPrintable(QStringLiteral("Play took %1 ms").arg(took)));
        QTRY_COMPARE(handled.count(), 1);
        QCOMPARE(handled.first(), (QVariantList{silence_, true}));
    }

    void destroyedRightAfterPlayGoesPromptly_data() {
        QTest::addColumn<QString>("sound");
        QTest::newRow("theme sound") << QStringLiteral("bell");
        QTest::newRow("sound file") << silence_;
        QTest::newRow("missing file") << dir_.filePath(QStringLiteral("missing.wav"));
    }

    void destroyedRightAfterPlayGoesPromptly() {
        QFETCH(QString, sound);
        qputenv("CANBERRA_DEVICE", kNullDevice);
        QElapsedTimer timer;
        timer.start();
        {
            TCuePlayer player;
            player.Play(sound);
        }
        const qint64 took = timer.elapsed();
        QVERIFY2(took < kHangMs, qPrintable(QStringLiteral("took %1 ms").arg(took)));
        // A report still on its way must not reach the player that is gone.
        QCoreApplication::processEvents();
    }

private:
    QTemporaryDir dir_;
    QString silence_;
    QString notSound_;
    std::optional<TStderrCatcher> stderr_;
    QtMessageHandler previousHandler_ = nullptr;
};

QTEST_GUILESS_MAIN(CuePlayerTest)
#include "CuePlayerTest.moc"
