/*
 * Serves the clock's D-Bus interface on top of the main form. Commands become a TLaunchOptions
 * that Request hands to the form, except Unfold and CloseAudience, which act on the form directly
 * after a dialog check; a refusal goes back as an error reply to the call. Properties are computed
 * from the form's period clock at each read. In the other direction, the form's periodShown signal
 * leads to a comparison with the state and end last told, and only differences go out as
 * PropertiesChanged.
 */
#include "bus/ClockAdaptor.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include "app/SingleInstance.h"
#include "audience/AudiencePresence.h"
#include "core/StatusText.h"
#include "model/CommandLine.h"
#include "window/MainUnit.h"

// form_ is declared first and so set first; the two baselines read through it. They hold what
// stands at construction, so the first signal tells only later changes.
TClockAdaptor::TClockAdaptor(QObject* exported, TMainForm& form)
    : QDBusAbstractAdaptor(exported),
      form_(form),
      announcedState_(State()),
      announcedEnd_(EndTime()) {
    connect(&form_, &TMainForm::periodShown, this, &TClockAdaptor::AnnounceChanges);
}

QString TClockAdaptor::State() const {
    return QString::fromStdString(AlertStateName(form_.Clock().State()));
}

QString TClockAdaptor::EndTime() const {
    const TPeriodClock& clock = form_.Clock();
    return clock.NoLimit() ? QString() : QString::fromStdString(IsoText(clock.EndTime()));
}

// Without a limit the result is 0, the same as at the very end; the empty EndTime tells the two
// apart. With the end at 10:00 it gives 300 at 09:55 and -120 at 10:02.
qlonglong TClockAdaptor::RemainingSeconds() const {
    const TPeriodClock& clock = form_.Clock();
    return clock.NoLimit() ? 0 : SpanSeconds(clock.EndTime() - clock.NowTime());
}

qlonglong TClockAdaptor::ElapsedSeconds() const {
    const TPeriodClock& clock = form_.Clock();
    return SpanSeconds(clock.NowTime() - clock.StartTime());
}

// The parser gets a program name put in front, since the arguments come without one. Only a line
// parsed to the Run action reaches the form; the other outcomes are refused.
void TClockAdaptor::Apply(const QStringList& arguments, const QDBusMessage& call) {
    const TCommandLine command =
        ParseCommandLine(QStringList{QStringLiteral("pavrelo")} + arguments);
    if (command.action == TCommandLine::TAction::Fail) {
        Refuse(call, command.text.trimmed());
    } else if (command.action != TCommandLine::TAction::Run) {
        Refuse(call, QStringLiteral("the running clock takes only options that change it"));
    } else {
        Request(command.options, call);
    }
}

void TClockAdaptor::StartNow(const QDBusMessage& call) {
    TLaunchOptions options;
    options.start = TLaunchOptions::TStart{.now = true};
    Request(options, call);
}

void TClockAdaptor::SetStart(const QString& start, const QDBusMessage& call) {
    const TOptionValue<TLaunchOptions::TStart> read = ParseStart(start.toStdString());
    if (!read.value) {
        Refuse(call, QString::fromStdString(read.error));
        return;
    }
    TLaunchOptions options;
    options.start = read.value;
    Request(options, call);
}

void TClockAdaptor::SetLimit(uint hours, uint minutes, const QDBusMessage& call) {
    TLaunchOptions options;
    options.limit = TLaunchOptions::TLimit{static_cast<int>(hours), static_cast<int>(minutes)};
    Request(options, call);
}

void TClockAdaptor::SetWarnings(uint yellow, uint red, const QDBusMessage& call) {
    TLaunchOptions options;
    options.warnings = TLaunchOptions::TWarnings{static_cast<int>(yellow), static_cast<int>(red)};
    Request(options, call);
}

void TClockAdaptor::ShowElapsed(const QDBusMessage& call) {
    TLaunchOptions options;
    options.showElapsed = true;
    Request(options, call);
}

void TClockAdaptor::ShowRemaining(const QDBusMessage& call) {
    TLaunchOptions options;
    options.showElapsed = false;
    Request(options, call);
}

void TClockAdaptor::Fold(const QDBusMessage& call) {
    TLaunchOptions options;
    options.folded = true;
    Request(options, call);
}

// Goes to the form directly rather than through ApplyLaunchOptions, so the open dialog is checked
// here; after a refusal the form stays untouched.
void TClockAdaptor::Unfold(const QDBusMessage& call) {
    if (!RefusedForDialog(call)) {
        form_.Unfold();
    }
}

void TClockAdaptor::OpenAudience(const QDBusMessage& call) {
    TLaunchOptions options;
    options.audience = true;
    Request(options, call);
}

void TClockAdaptor::CloseAudience(const QDBusMessage& call) {
    if (!RefusedForDialog(call)) {
        form_.Audience().Close();
    }
}

QString TClockAdaptor::Status() const {
    return QString::fromStdString(StatusLine(
        form_.Caption().toStdString(), form_.ShownSpanText().toStdString(), form_.ShownStyle()));
}

void TClockAdaptor::Request(const TLaunchOptions& options, const QDBusMessage& call) {
    const TApplyResult result = form_.ApplyLaunchOptions(options);
    if (!result.ok) {
        Refuse(call, QString::fromStdString(result.error));
    }
}

// Qt answers a call on its own unless told that the answer comes later; this one is an error.
void TClockAdaptor::Refuse(const QDBusMessage& call, const QString& reason) {
    call.setDelayedReply(true);
    QDBusConnection::sessionBus().send(
        call.createErrorReply(QString::fromLatin1(kRefused), reason));
}

// True means the error has already been sent, so the caller has to return without acting or
// answering again.
bool TClockAdaptor::RefusedForDialog(const QDBusMessage& call) {
    if (!TMainForm::DialogOpen()) {
        return false;
    }
    Refuse(call, QString::fromLatin1(TMainForm::kDialogOpen));
    return true;
}

// Each difference is stored as told before the signal goes out, so it is sent once. If the end
// moves from 10:00 to 10:15 in the same state, the map holds EndTime alone.
void TClockAdaptor::AnnounceChanges() {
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
        QString::fromLatin1(TSingleInstance::kObjectPath),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
    // The third argument lists properties changed without their value; it is empty because the new
    // values go along.
    signal << QString::fromLatin1(kInterface) << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}
