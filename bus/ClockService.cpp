/*
 * Takes commands from the bus, packs them into option structs and hands those to the requests
 * object, while the room's state flows the other way as properties. Commands reach the requests
 * object through Request, which notes where they came from, except Unfold and CloseAudience, which
 * call it directly, and WriteReport, which works from the journal; Answer turns a failed result
 * into an error reply. Each change of the room goes to Follow, which stores a copy for the getters
 * and lets AnnounceChanges compare it with what was last told. ReportFrom has to be called before
 * WriteReport can succeed.
 */
#include "bus/ClockService.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDir>
#include <climits>

#include "bus/ClockAdaptor.h"
#include "core/IsoMoment.h"
#include "core/JournalEntry.h"
#include "core/TimeSource.h"
#include "journal/ReportWriter.h"
#include "model/ClockRequests.h"
#include "model/CommandLine.h"
#include "model/RemoteArguments.h"
#include "model/RoomStateBuilder.h"

namespace {

const QString kOffset = QStringLiteral("OffsetSeconds");

// Whether an offset moved only within the whole minute it was announced in.
bool SameMinute(const QVariant& announced, int offset) {
    // Whole division drops the seconds: 125 and 179 both give 2 and count as the same minute,
    // while 180 gives 3. It rounds toward zero, so everything from -59 to 59 shares minute 0.
    return announced.toInt() / 60 == offset / 60;
}

// Beyond any count, so that the refusal names the range rather than a wrapped number.
int IndexOf(uint index) {
    // A plain cast would turn 4294967295 into -1; here it becomes INT_MAX, and values up to
    // INT_MAX pass unchanged.
    return index > static_cast<uint>(INT_MAX) ? INT_MAX : static_cast<int>(index);
}

// Keeps the order of the finishes, since the resulting lists are compared element by element in
// AnnounceChanges.
TNamedMoments MomentsOf(const QList<TExamBoard::TFinish>& finishes) {
    TNamedMoments moments;
    for (const TExamBoard::TFinish& finish : finishes) {
        moments.append({finish.allowance, finish.iso});
    }
    return moments;
}

// The papers as compared for an announcement: a standing paper's finishes move on by
// themselves, and are told with its stop and its resume.
TPaperMaps Settled(TPaperMaps papers) {
    // The list came by value, so the keys are taken out of a copy and the caller's papers still
    // carry their finishes when they are sent.
    for (QVariantMap& paper : papers) {
        if (paper.value(QStringLiteral("stopped")).toBool()) {
            paper.remove(QStringLiteral("finish"));
            paper.remove(QStringLiteral("finishes"));
        }
    }
    return papers;
}

// The item matters for a step to a given item; Next and Previous leave it at 0.
TProgrammeOptions Move(TProgrammeOptions::TStep step, int item = 0) {
    TProgrammeOptions options;
    options.step = step;
    options.item = item;
    return options;
}

}  // namespace

TClockService::TClockService(const TRoomStateBuilder& room, TClockRequests& requests,
                             QObject* parent)
    : QObject(parent), room_(room), requests_(requests), state_(room.State()) {
    // The bus can only marshal these types once they are registered, so this comes before anything
    // reads Finishes or Papers through it.
    qDBusRegisterMetaType<TNamedMoment>();
    qDBusRegisterMetaType<TNamedMoments>();
    qDBusRegisterMetaType<TPaperMaps>();
    // The adaptor is a child of this object: that is how Qt finds it when the object is exported,
    // and how it gets deleted.
    new TClockAdaptor(this);
    // The state at construction is the baseline, so the first signal carries only what differs
    // from it.
    announced_ = Announced();
    announcedFinishes_ = Finishes();
    announcedPapers_ = Papers();
    // Connected last, so that Follow finds the baseline already filled in.
    connect(&room_, &TRoomStateBuilder::changed, this, &TClockService::Follow);
}

// Another programme or item moves the offset at once; otherwise it only grows with an item
// running over.
void TClockService::Follow(const TRoomState& state) {
    // Has to be read before state_ is overwritten, or the two turns would always be equal and a
    // jump to another item would be held back until the minute changed.
    const bool sameItem = state.programmeTurns == state_.programmeTurns;
    state_ = state;
    AnnounceChanges(sameItem);
}

// Like the other getters, this answers from the copy Follow stored at the last change and does not
// ask the room again.
QString TClockService::State() const {
    return state_.stateName;
}

QString TClockService::EndTime() const {
    return state_.endIso;
}

qlonglong TClockService::RemainingSeconds() const {
    return state_.toEndSeconds;
}

qlonglong TClockService::ElapsedSeconds() const {
    return state_.sinceStartSeconds;
}

int TClockService::ItemIndex() const {
    return state_.itemIndex;
}

uint TClockService::ItemCount() const {
    return static_cast<uint>(state_.itemCount);
}

QString TClockService::ItemTitle() const {
    return state_.itemTitle;
}

QString TClockService::NextTitle() const {
    return state_.nextTitle;
}

int TClockService::OffsetSeconds() const {
    return state_.offsetSeconds;
}

int TClockService::ItemOffsetSeconds() const {
    return state_.itemOffsetSeconds;
}

bool TClockService::Stopped() const {
    return state_.stopped;
}

uint TClockService::StoppedSeconds() const {
    return static_cast<uint>(state_.stoppedSeconds);
}

TNamedMoments TClockService::Finishes() const {
    return MomentsOf(state_.finishes);
}

// Builds one dictionary per paper, in the order of the rows. Settled looks up "stopped", "finish"
// and "finishes" by these same names, so a key renamed here has to be renamed there too.
TPaperMaps TClockService::Papers() const {
    TPaperMaps papers;
    for (const TExamBoard::TPaperRow& paper : state_.papers) {
        papers.append({{QStringLiteral("subject"), paper.subject},
                       {QStringLiteral("paper"), paper.paper},
                       {QStringLiteral("start"), paper.startIso},
                       {QStringLiteral("finish"), paper.finishIso},
                       {QStringLiteral("duration"), paper.duration},
                       {QStringLiteral("finishes"), QVariant::fromValue(MomentsOf(paper.finishes))},
                       {QStringLiteral("stopped"), paper.stopped}});
    }
    return papers;
}

QString TClockService::ClockSynchronized() const {
    return state_.syncName;
}

// Stands in for StoppedSeconds in the compared map. The running total would differ at each update
// while the clock stands and would bring out a signal each time.
uint TClockService::AnnouncedStoppedSeconds() const {
    return static_cast<uint>(state_.stoppedBeforeSeconds);
}

QString TClockService::Message() const {
    return state_.message;
}

// Three checks run before anything is applied: the command line must parse, and neither the
// programme nor the papers file may be a relative path. A path is found to be relative when
// WithAbsoluteFile hands back a list other than the one it was given.
void TClockService::Apply(const QStringList& arguments) {
    const TRemoteArguments read = ReadRemoteArguments(arguments);
    if (read.Refused()) {
        Refuse(read.refusal);
    } else if (WithAbsoluteFile(arguments, QStringLiteral("--programme")) != arguments) {
        // The clock's own directory means nothing to the caller; a later start sends the path
        // made absolute where it was given.
        Refuse(QStringLiteral("the programme file wants an absolute path"));
    } else if (WithAbsoluteFile(arguments, QStringLiteral("--papers")) != arguments) {
        Refuse(QStringLiteral("the papers file wants an absolute path"));
    } else {
        // What a later start hands over: the command line's options as given.
        TLaunchOptions options = read.options;
        // Set before Request, which fills in the bus as the source only where none is named.
        options.origin.source = JournalSource::kCommandLine;
        for (const QString& argument : arguments) {
            options.origin.arguments.push_back(argument.toStdString());
        }
        Request(options);
    }
}

void TClockService::StartNow() {
    TLaunchOptions options;
    options.start = TLaunchOptions::TStart{.now = true};
    Request(options);
}

void TClockService::SetStart(const QString& start) {
    const TOptionValue<TLaunchOptions::TStart> read = ParseStart(start.toStdString());
    // The parser's own error text becomes the message of the refusal, and nothing is requested.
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

// The minutes are signed and are not checked here; a refusal comes back through the result of the
// request.
void TClockService::AddMinutes(int minutes) {
    TLaunchOptions options;
    options.addMinutes = minutes;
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

// Uses the same field as ShowElapsed, set to false.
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

// Unlike Fold, this calls the requests object directly, so no origin is noted for it; a failure is
// still answered as an error.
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

void TClockService::ShowConsole() {
    TLaunchOptions options;
    options.console = true;
    Request(options);
}

// Joins the status line, the word "stopped" and the item's status with single spaces. The last two
// are added only when they apply, so a running clock without an item status gives the status line
// alone.
QString TClockService::Status() const {
    QStringList parts{state_.statusLine};
    if (state_.stopped) {
        parts.append(QStringLiteral("stopped"));
    }
    if (!state_.itemStatus.isEmpty()) {
        parts.append(state_.itemStatus);
    }
    return parts.join(QLatin1Char(' '));
}

void TClockService::LoadProgramme(const QString& file) {
    // The clock's own directory means nothing to the caller.
    if (!QDir::isAbsolutePath(file)) {
        Refuse(QStringLiteral("the programme file wants an absolute path"));
        return;
    }
    TProgrammeOptions options;
    // Tidies the path as text: /a/b/../c becomes /a/c.
    options.file = QDir::cleanPath(file).toStdString();
    RequestProgramme(options);
}

// Sets both pointers together, so WriteReport can test journal_ alone and still rely on time_.
// Only the addresses are kept.
void TClockService::ReportFrom(const TJournalDays& journal, const TTimeSource& time) {
    journal_ = &journal;
    time_ = &time;
}

// The file is written on a worker; the caller is answered once it is, or refused.
void TClockService::WriteReport(const QString& path, const QString& date) {
    if (!QDir::isAbsolutePath(path)) {
        Refuse(QStringLiteral("the report file wants an absolute path"));
        return;
    }
    // A direct call is turned away too, because connection() and message() below have a meaning
    // only while a bus call is being handled.
    if (journal_ == nullptr || !calledFromDBus()) {
        Refuse(QStringLiteral("this clock keeps no journal"));
        return;
    }
    // An empty date means today by the clock given to ReportFrom; any other text is passed on as
    // it came.
    const QString day = date.isEmpty() ? QString::fromStdString(IsoDay(CurrentTime(*time_))) : date;
    // Without this Qt would send an ordinary reply as soon as the slot returns, before the file is
    // written.
    setDelayedReply(true);
    // The connection and the message are copied into the callback, since the context they come
    // from is gone once this slot has returned.
    WriteJournalReportLater(
        *journal_, QDir::cleanPath(path), day, this,
        [bus = connection(), call = message()](const QString& refused) {
            // An empty text means the report was written; otherwise the text is the reason sent
            // with the error.
            bus.send(refused.isEmpty()
                         ? call.createReply()
                         : call.createErrorReply(QString::fromLatin1(kRefused), refused));
        });
}

void TClockService::Next() {
    RequestProgramme(Move(TProgrammeOptions::TStep::Next));
}

void TClockService::Previous() {
    RequestProgramme(Move(TProgrammeOptions::TStep::Previous));
}

// The index is passed on with the caller's own numbering, neither raised nor lowered by one; only
// values too large for an int are changed.
void TClockService::GoToItem(uint index) {
    RequestProgramme(Move(TProgrammeOptions::TStep::Item, IndexOf(index)));
}

// Named in the journal after the method that asked, and as from the bus unless the options
// came as a command line.
void TClockService::Request(const TLaunchOptions& options) {
    TLaunchOptions request = options;
    // Only Apply names a source beforehand, so its command line keeps that source while every
    // other command is marked as from the bus.
    if (request.origin.source.empty()) {
        request.origin.source = JournalSource::kBus;
    }
    if (calledFromDBus()) {
        // The member is the method name in the call: a call of StartNow is noted as "StartNow",
        // one of Apply as "Apply".
        request.origin.call = message().member().toStdString();
    }
    Answer(requests_.Request(request));
}

void TClockService::Stop() {
    TExamOptions options;
    options.stop = true;
    RequestExam(options);
}

void TClockService::Resume() {
    TExamOptions options;
    options.resume = true;
    RequestExam(options);
}

// The entries are joined with commas into the one text ParseAllowances reads, so an entry that
// itself holds a comma cannot be told from two entries.
void TClockService::SetAllowances(const QStringList& allowances) {
    const TOptionValue<std::vector<TAllowance>> read =
        ParseAllowances(allowances.join(QLatin1Char(',')).toStdString());
    if (!read.value) {
        Refuse(QString::fromStdString(read.error));
        return;
    }
    TExamOptions options;
    options.allowances = read.value;
    RequestExam(options);
}

// All three details are set on each call, an empty one included.
void TClockService::SetExamDetails(const QString& centre, const QString& subject,
                                   const QString& paper) {
    TExamOptions options;
    options.centre = centre.toStdString();
    options.subject = subject.toStdString();
    options.paper = paper.toStdString();
    RequestExam(options);
}

void TClockService::LoadPapers(const QString& file) {
    if (!QDir::isAbsolutePath(file)) {
        Refuse(QStringLiteral("the papers file wants an absolute path"));
        return;
    }
    TExamOptions options;
    options.papersFile = QDir::cleanPath(file).toStdString();
    RequestExam(options);
}

void TClockService::StopPaper(uint index) {
    TExamOptions options;
    options.stopPaper = IndexOf(index);
    RequestExam(options);
}

void TClockService::ResumePaper(uint index) {
    TExamOptions options;
    options.resumePaper = IndexOf(index);
    RequestExam(options);
}

void TClockService::ShowMessage(const QString& text, bool flash) {
    TLaunchOptions options;
    options.message.text = text.toStdString();
    options.message.flash = flash;
    Request(options);
}

void TClockService::ClearMessage() {
    TLaunchOptions options;
    options.message.clear = true;
    Request(options);
}

void TClockService::RenewWebTokens() {
    TLaunchOptions options;
    options.web.renewTokens = true;
    Request(options);
}

void TClockService::AddNote(const QString& text) {
    TLaunchOptions options;
    options.note = text.toStdString();
    Request(options);
}

// Wraps the exam options in otherwise default launch options, so that they take the same way
// through Request as the other commands.
void TClockService::RequestExam(const TExamOptions& options) {
    TLaunchOptions request;
    request.exam = options;
    Request(request);
}

void TClockService::RequestProgramme(const TProgrammeOptions& options) {
    TLaunchOptions request;
    request.programme = options;
    Request(request);
}

// Nothing is sent on success: Qt answers the call itself when the slot returns.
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

// Keys have to be the property names, as they go out unchanged in the signal. RemainingSeconds and
// ElapsedSeconds are left out because they move with the seconds; Finishes and Papers are compared
// on their own in AnnounceChanges.
QVariantMap TClockService::Announced() const {
    return {{QStringLiteral("State"), State()},
            {QStringLiteral("EndTime"), EndTime()},
            {QStringLiteral("ItemIndex"), ItemIndex()},
            {QStringLiteral("ItemCount"), ItemCount()},
            {QStringLiteral("ItemTitle"), ItemTitle()},
            {QStringLiteral("NextTitle"), NextTitle()},
            {kOffset, OffsetSeconds()},
            {QStringLiteral("ItemOffsetSeconds"), ItemOffsetSeconds()},
            {QStringLiteral("Stopped"), Stopped()},
            // Growing while the clock stands: compared as it was when the clock stopped.
            {QStringLiteral("StoppedSeconds"), AnnouncedStoppedSeconds()},
            {QStringLiteral("ClockSynchronized"), ClockSynchronized()},
            {QStringLiteral("Message"), Message()}};
}

void TClockService::AnnounceChanges(bool offsetByMinute) {
    QVariantMap changed;
    const QVariantMap now = Announced();
    for (auto value = now.cbegin(); value != now.cend(); ++value) {
        const QVariant& before = announced_.value(value.key());
        if (before == value.value() ||
            (offsetByMinute && value.key() == kOffset && SameMinute(before, value->toInt()))) {
            // A skipped offset leaves announced_ as it was, so the next comparison is still with
            // the value last sent. After 125 was told, 150 and 179 are skipped and 180 is sent;
            // compared with the latest value instead, slow growth would be measured from the wrong
            // point.
            continue;
        }
        announced_.insert(value.key(), value.value());
        changed.insert(value.key(), value.value());
    }
    // The time stood grows by itself while the clock stands: told with the stop and the resume.
    if (changed.contains(QStringLiteral("Stopped")) ||
        changed.contains(QStringLiteral("StoppedSeconds"))) {
        // Replaces the compared value the loop may have put in with the real total. announced_
        // keeps the compared one, so the next round still compares like with like.
        changed.insert(QStringLiteral("StoppedSeconds"), StoppedSeconds());
    }
    // One moved finish sends the whole list.
    const TNamedMoments finishes = Finishes();
    if (finishes != announcedFinishes_) {
        announcedFinishes_ = finishes;
        changed.insert(QStringLiteral("Finishes"), QVariant::fromValue(finishes));
    }
    const TPaperMaps papers = Papers();
    // Both sides are reduced first, so a standing paper whose finish moves stays quiet. When it
    // resumes, "stopped" turns false and the finishes are back in the comparison, so the papers
    // differ and go out with the current times.
    if (Settled(papers) != Settled(announcedPapers_)) {
        announcedPapers_ = papers;
        changed.insert(QStringLiteral("Papers"), QVariant::fromValue(papers));
    }
    // An update that altered nothing worth telling sends no signal.
    if (changed.isEmpty()) {
        return;
    }
    QDBusMessage signal = QDBusMessage::createSignal(
        QString::fromLatin1(kObjectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"));
    // The order is fixed by the standard signal: the interface, the changed properties with their
    // values, then the names of properties changed without a value. The last list is empty because
    // the values are always sent along.
    signal << QString::fromLatin1(kInterface) << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}
