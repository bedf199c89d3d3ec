#include "bus/ClockService.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include "bus/ClockAdaptor.h"
#include "core/StatusText.h"
#include "model/ClockModel.h"
#include "model/ClockRequests.h"
#include "model/CommandLine.h"

TClockService::TClockService(const TClockModel& model, TClockRequests& requests, QObject* parent)
    : QObject(parent),
      model_(model),
      requests_(requests),
      announcedState_(State()),
      announcedEnd_(EndTime()) {
    new TClockAdaptor(this);
    connect(&model_, &TClockModel::periodChanged, this, &TClockService::AnnounceChanges);
}

QString TClockService::State() const {
    return model_.StateName();
}

QString TClockService::EndTime() const {
    return model_.EndIso();
}

qlonglong TClockService::RemainingSeconds() const {
    const TPeriodClock& clock = model_.Clock();
    return clock.NoLimit() ? 0 : SpanSeconds(clock.EndTime() - clock.NowTime());
}

qlonglong TClockService::ElapsedSeconds() const {
    const TPeriodClock& clock = model_.Clock();
    return SpanSeconds(clock.NowTime() - clock.StartTime());
}

void TClockService::Apply(const QStringList& arguments) {
    const TCommandLine command =
        ParseCommandLine(QStringList{QStringLiteral("pavrelo")} + arguments);
    if (command.action == TCommandLine::TAction::Fail) {
        Refuse(command.text.trimmed());
    } else if (command.action != TCommandLine::TAction::Run) {
        Refuse(QStringLiteral("the running clock takes only options that change it"));
    } else {
        Request(command.options);
    }
}

void TClockService::StartNow() {
    TLaunchOptions options;
    options.start = TLaunchOptions::TStart{.now = true};
    Request(options);
}

void TClockService::SetStart(const QString& start) {
    const TOptionValue<TLaunchOptions::TStart> read = ParseStart(start.toStdString());
    if (!read.value) {
        Refuse(QString::fromStdString(read.error));
        return;
    }
    TLaunchOptions options;
    options.start = read.value;
    Request(options);
}

void TClockService::SetLimit(uint hours, uint minutes) {
    TLaunchOptions options;
    options.limit = TLaunchOptions::TLimit{static_cast<int>(hours), static_cast<int>(minutes)};
    Request(options);
}

void TClockService::SetWarnings(uint yellow, uint red) {
    TLaunchOptions options;
    options.warnings = TLaunchOptions::TWarnings{static_cast<int>(yellow), static_cast<int>(red)};
    Request(options);
}

void TClockService::ShowElapsed() {
    TLaunchOptions options;
    options.showElapsed = true;
    Request(options);
}

void TClockService::ShowRemaining() {
    TLaunchOptions options;
    options.showElapsed = false;
    Request(options);
}

void TClockService::Fold() {
    TLaunchOptions options;
    options.folded = true;
    Request(options);
}

void TClockService::Unfold() {
    Answer(requests_.Unfold());
}

void TClockService::OpenAudience() {
    TLaunchOptions options;
    options.audience = true;
    Request(options);
}

void TClockService::CloseAudience() {
    Answer(requests_.CloseAudience());
}

QString TClockService::Status() const {
    return model_.StatusLine();
}

void TClockService::Request(const TLaunchOptions& options) {
    Answer(requests_.Request(options));
}

void TClockService::Answer(const TApplyResult& result) {
    if (!result.ok) {
        Refuse(QString::fromStdString(result.error));
    }
}

// Called from the bus the refusal is the call's error answer; called directly there is no one
// to tell.
void TClockService::Refuse(const QString& reason) {
    if (calledFromDBus()) {
        sendErrorReply(QString::fromLatin1(kRefused), reason);
    }
}

void TClockService::AnnounceChanges() {
    QVariantMap changed;
    const QString state = State();
    if (state != announcedState_) {
        announcedState_ = state;
        changed.insert(QStringLiteral("State"), state);
    }
    const QString end = EndTime();
    if (end != announcedEnd_) {
        announcedEnd_ = end;
        changed.insert(QStringLiteral("EndTime"), end);
    }
    if (changed.isEmpty()) {
        return;
    }
    QDBusMessage signal = QDBusMessage::createSignal(
        QString::fromLatin1(kObjectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"));
    signal << QString::fromLatin1(kInterface) << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}
