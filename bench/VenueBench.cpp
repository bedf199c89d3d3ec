// A running clock with its venue overview open, fed ROOMS rooms' states in-process, each room
// changing once a second (one room every 1000/ROOMS ms), as the broker's messages would come.
// Reports how long after each feed the overview's row was repainted (rows on screen only, as
// Qt paints no other), and how much the resident memory grew after a warm-up. Prints "ready"
// once both windows are up, so that their repaints can be watched from outside (flip_lag).
// Usage: venue_bench SECONDS ROOMS   (ROOMS 0: the overview open, nothing fed)
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "app/ClockSession.h"
#include "core/SystemTimeSource.h"
#include "venue/VenueWindow.h"

namespace {

constexpr int kWarmUpMs = 5000;

long ResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toLong();
        }
    }
    return 0;
}

QString RoomId(int room) {
    return QStringLiteral("room-%1").arg(room, 3, 10, QLatin1Char('0'));
}

// The feed's time for each row fed and not yet repainted, and each delay seen.
class RepaintWatch : public QObject {
public:
    RepaintWatch(QTableView& view, const QElapsedTimer& clock) : view_(view), clock_(clock) {
        view_.viewport()->installEventFilter(this);
    }

    void Fed(int row) {
        const QRect rect = view_.visualRect(view_.model()->index(row, 0));
        if (rect.isValid() && view_.viewport()->rect().intersects(rect)) {
            pending_.emplace(row, clock_.elapsed());
        }
    }

    std::vector<qint64>& Delays() { return delays_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const qint64 now = clock_.elapsed();
            for (const auto& [row, fedAt] : pending_) {
                delays_.push_back(now - fedAt);
            }
            pending_.clear();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTableView& view_;
    const QElapsedTimer& clock_;
    std::map<int, qint64> pending_;
    std::vector<qint64> delays_;
};

qint64 Percentile(const std::vector<qint64>& sorted, double share) {
    if (sorted.empty()) {
        return 0;
    }
    const auto at = static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1));
    return sorted[at];
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: venue_bench SECONDS ROOMS\n");
        return 2;
    }
    const int seconds = QString::fromLocal8Bit(argv[1]).toInt();
    const int rooms = QString::fromLocal8Bit(argv[2]).toInt();
    QTemporaryDir dir;
    const TSystemTimeSource time;
    TClockSession session(time, dir.path() + QLatin1Char('/'));
    session.Window().show();
    session.VenueWindow().Open();
    TVenueWindow* window = session.VenueWindow().Window();
    window->setGeometry(0, 400, 1000, 360);
    auto* view = window->findChild<QTableView*>(QStringLiteral("rooms"));

    QElapsedTimer clock;
    clock.start();
    RepaintWatch watch(*view, clock);
    QJsonObject state = session.WebFeed().Status();
    int fed = 0;
    QTimer feeder;
    feeder.setTimerType(Qt::PreciseTimer);
    QObject::connect(&feeder, &QTimer::timeout, [&] {
        const int room = fed % rooms;
        state.insert(QStringLiteral("roomName"), RoomId(room));
        state.insert(QStringLiteral("elapsedSeconds"), fed);
        state.insert(QStringLiteral("clockMs"), session.Web().ClockMs());
        session.Venue().TakeState(RoomId(room),
                                  QJsonDocument(state).toJson(QJsonDocument::Compact));
        watch.Fed(room);
        ++fed;
    });
    if (rooms > 0) {
        feeder.start(1000 / rooms);
    }
    long residentAfterWarmUp = 0;
    QTimer::singleShot(kWarmUpMs, [&] {
        residentAfterWarmUp = ResidentKb();
        watch.Delays().clear();
        std::printf("ready\n");
        std::fflush(stdout);
    });
    QTimer::singleShot(kWarmUpMs + seconds * 1000, [&] {
        std::vector<qint64> delays = watch.Delays();
        std::sort(delays.begin(), delays.end());
        std::printf(
            "rooms %d repaints %zu p50 %lld ms p99 %lld ms max %lld ms, "
            "memory growth %ld kB\n",
            rooms, delays.size(), static_cast<long long>(Percentile(delays, 0.5)),
            static_cast<long long>(Percentile(delays, 0.99)),
            static_cast<long long>(delays.empty() ? 0 : delays.back()),
            ResidentKb() - residentAfterWarmUp);
        std::fflush(stdout);
        QApplication::quit();
    });
    return QApplication::exec();
}
