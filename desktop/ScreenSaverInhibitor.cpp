#include "desktop/ScreenSaverInhibitor.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QLoggingCategory>
#include <QVariantMap>
#include <utility>

#include "desktop/SessionBus.h"

namespace {

Q_LOGGING_CATEGORY(lcInhibit, "pavrelo.inhibit")

const QString kScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kApplicationName = QStringLiteral("Pavrelo");
constexpr uint kPortalInhibitIdle = 8;

QDBusMessage ScreenSaverInhibitCall(const QString& reason) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        kScreenSaverService, kScreenSaverPath, kScreenSaverService, QStringLiteral("Inhibit"));
    call << kApplicationName << reason;
    return call;
}

// The portal has no window of ours to name, so the request is made for the application.
QDBusMessage PortalInhibitCall(const QString& reason) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        kPortalService, kPortalPath, QStringLiteral("org.freedesktop.portal.Inhibit"),
        QStringLiteral("Inhibit"));
    call << QString() << kPortalInhibitIdle << QVariantMap{{QStringLiteral("reason"), reason}};
    return call;
}

// Both services tell what they granted by the type of their answer: the screen saver's cookie
// or the portal's request handle. Anything else was no grant and has nothing to give back. It
// goes back to the very instance that granted it: one started since knows nothing of it.
QDBusMessage ReleaseCallFor(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage) {
        return {};
    }
    if (reply.signature() == QLatin1String("u")) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            reply.service(), kScreenSaverPath, kScreenSaverService, QStringLiteral("UnInhibit"));
        call << reply.arguments().constFirst();
        return call;
    }
    if (reply.signature() == QLatin1String("o")) {
        const QString handle = reply.arguments().constFirst().value<QDBusObjectPath>().path();
        return QDBusMessage::createMethodCall(reply.service(), handle,
                                              QStringLiteral("org.freedesktop.portal.Request"),
                                              QStringLiteral("Close"));
    }
    return {};
}

// Outlives the inhibitor when it is given back from the destructor: the watcher belongs to
// the application and goes when the answer has come.
void GiveBack(QDBusMessage call) {
    call.setAutoStartService(false);
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call),
                                                QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [](QDBusPendingCallWatcher* finished) {
                         if (finished->isError()) {
                             qCWarning(lcInhibit)
                                 << "cannot release the inhibition:" << finished->error().message();
                         }
                         finished->deleteLater();
                     });
}

void GiveBackWhatIsGranted(const QDBusMessage& reply) {
    const QDBusMessage release = ReleaseCallFor(reply);
    if (release.type() != QDBusMessage::InvalidMessage) {
        GiveBack(release);
    }
}

}  // namespace

TScreenSaverInhibitor::TScreenSaverInhibitor(QObject* parent) : QObject(parent) {}

// An answer still on its way is given back when it comes, without this object.
TScreenSaverInhibitor::~TScreenSaverInhibitor() {
    if (pending_ != nullptr) {
        pending_->setParent(QCoreApplication::instance());
        connect(pending_, &QDBusPendingCallWatcher::finished, pending_,
                [](QDBusPendingCallWatcher* finished) {
                    GiveBackWhatIsGranted(finished->reply());
                    finished->deleteLater();
                });
    }
    if (IsInhibited()) {
        giveBack_();
    }
}

void TScreenSaverInhibitor::Inhibit(const QString& reason) {
    if (!SessionBusExpected()) {
        return;
    }
    wanted_ = true;
    if (pending_ != nullptr || IsInhibited()) {
        return;
    }
    Ask(ScreenSaverInhibitCall(reason), PortalInhibitCall(reason));
}

void TScreenSaverInhibitor::Release() {
    wanted_ = false;
    if (!IsInhibited()) {
        return;
    }
    std::exchange(giveBack_, nullptr)();
    emit inhibitedChanged(false);
}

bool TScreenSaverInhibitor::IsInhibited() const {
    return static_cast<bool>(giveBack_);
}

// The fallback is what to ask when this call is refused; an invalid message when nothing is
// left to ask.
void TScreenSaverInhibitor::Ask(const QDBusMessage& call, const QDBusMessage& fallback) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCWarning(lcInhibit) << "no session bus:" << bus.lastError().message();
        return;
    }
    pending_ = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(pending_, &QDBusPendingCallWatcher::finished, this,
            [this, fallback](QDBusPendingCallWatcher* finished) { Answered(finished, fallback); });
}

void TScreenSaverInhibitor::Answered(QDBusPendingCallWatcher* watcher,
                                     const QDBusMessage& fallback) {
    pending_ = nullptr;
    watcher->deleteLater();
    const QDBusMessage reply = watcher->reply();
    if (!wanted_) {
        GiveBackWhatIsGranted(reply);
        return;
    }
    const QDBusMessage release = ReleaseCallFor(reply);
    if (release.type() == QDBusMessage::InvalidMessage) {
        Refused(reply, fallback);
        return;
    }
    giveBack_ = [release] { GiveBack(release); };
    emit inhibitedChanged(true);
}

void TScreenSaverInhibitor::Refused(const QDBusMessage& reply, const QDBusMessage& fallback) {
    if (fallback.type() == QDBusMessage::InvalidMessage) {
        qCWarning(lcInhibit) << "cannot inhibit the screen saver:" << reply.errorName()
                             << reply.errorMessage();
        return;
    }
    qCDebug(lcInhibit) << "screen saver service refused, asking the portal:" << reply.errorName();
    Ask(fallback, QDBusMessage());
}
