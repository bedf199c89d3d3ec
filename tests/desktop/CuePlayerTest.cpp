#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDataStream>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "desktop/CuePlayer.h"
#include "tests/desktop/ProcessProbe.h"

namespace {

using namespace std::chrono_literals;

// Far above what handing a sound over takes, far below what opening a sound device can take.
constexpr qint64 kPromptMs = 200;
// Only a player that waits for something that never comes takes this long to go.
constexpr qint64 kHangMs = 5000;

// The sound devices are ALSA's, named through canberra's own environment variable.
const QByteArray kNullDevice = "null";
const QByteArray kMissingCard = "hw:PavreloNoSuchCard";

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
        : thread_([this, path](const std::stop_token& stop) {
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

// Holds the worker that passes it, as a sound device slow to open would, until released or
// after a long while; the long while lets a caller that waits for the worker go, so that it
// fails the test rather than hanging it.
class TDeviceGate {
public:
    void Hold() {
        std::unique_lock lock(mutex_);
        entered_ = true;
        changed_.notify_all();
        changed_.wait_for(lock, std::chrono::milliseconds(kHangMs), [this] { return released_; });
        left_ = true;
    }

    // Whether the worker is still held inside, not let go nor tired of waiting.
    bool Holding() {
        const std::lock_guard lock(mutex_);
        return entered_ && !left_;
    }

    bool WaitEntered() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(kHangMs),
                                 [this] { return entered_; });
    }

    void Release() {
        const std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool released_ = false;
    bool left_ = false;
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
        workerToken_ = std::make_shared<int>();
    }

    // Whatever happens, nothing may be printed; and every worker a test started has ended, so
    // that none still runs into the next test.
    void cleanup() {
        const std::weak_ptr<int> workers = std::exchange(workerToken_, nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(workers.expired(), kHangMs);
        const QByteArray printed = stderr_->Caught();
        stderr_.reset();
        QVERIFY2(printed.isEmpty(), printed.constData());
        QVERIFY2(foreignMessages.isEmpty(), qPrintable(foreignMessages.join(u'\n')));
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
        TCuePlayer player(Tracked());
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
        TCuePlayer player(Tracked());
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
        TCuePlayer player(Tracked());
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
            TCuePlayer player(Tracked());
            player.Play(sound);
        }
        const qint64 took = timer.elapsed();
        QVERIFY2(took < kHangMs, qPrintable(QStringLiteral("took %1 ms").arg(took)));
        // A report still on its way must not reach the player that is gone.
        QCoreApplication::processEvents();
    }

    // A player closed while its worker is inside the sound library is gone at once; the worker
    // finishes on its own once let go, reaching nothing of the player.
    void destroyedWhileTheDeviceOpensGoesAtOnce() {
        qputenv("CANBERRA_DEVICE", kNullDevice);
        const auto gate = std::make_shared<TDeviceGate>();
        auto player = std::make_unique<TCuePlayer>([gate, token = workerToken_] { gate->Hold(); });
        player->Play(silence_);
        QVERIFY(gate->WaitEntered());

        player.reset();
        QVERIFY2(gate->Holding(), "the player waited for its worker to leave the library");
        gate->Release();
        const std::weak_ptr<int> worker = std::exchange(workerToken_, nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(worker.expired(), kHangMs);
        // A report handed on after all would reach the player that is gone here.
        QCoreApplication::processEvents();
    }

private:
    // Lets the player's worker carry the test's token, so that its end can be seen.
    TCuePlayer::TBeforeSound Tracked() const {
        return [token = workerToken_] {};
    }

    QTemporaryDir dir_;
    QString silence_;
    QString notSound_;
    std::optional<TStderrCatcher> stderr_;
    QtMessageHandler previousHandler_ = nullptr;
    std::shared_ptr<int> workerToken_;
};

QTEST_GUILESS_MAIN(CuePlayerTest)
#include "CuePlayerTest.moc"
