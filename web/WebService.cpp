/*
 * Turns the settings section and the options into a serving web server. TakeOptions changes the
 * record and saves it, ListenAsRecorded serves from the record, and then the two feeds push their
 * JSON into the server, while clients' commands come back through ApplyArguments to the clock's
 * requests. Refusals travel as text, empty for success, so a later step runs while the text is
 * still empty. The feeds' callbacks use server_ without a check: they may start once Listen has
 * succeeded and must stop before the server closes.
 */
#include "web/WebService.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <cstring>

#include "core/JournalEntry.h"
#include "core/PrivateFiles.h"
#include "core/SettingsFile.h"
#include "core/TimeSource.h"
#include "core/WebAddress.h"
#include "core/WebTokens.h"
#include "model/ClockRequests.h"
#include "model/RemoteArguments.h"
#include "web/VenueWebFeed.h"
#include "web/WebModule.h"
#include "web/WebStatusFeed.h"
#include "webapi/WebServer.h"

// record_ is loaded through settingsPath_, so it must stay declared after it in the class: members
// are initialised in the order of their declaration.
TWebService::TWebService(const TTimeSource& time, const QString& settingsPath, TWebStatusFeed& feed,
                         TClockRequests& requests)
    : time_(time),
      settingsFolder_(QFileInfo(settingsPath).absolutePath()),
      settingsPath_(QFile::encodeName(settingsPath).toStdString()),
      feed_(feed),
      requests_(requests),
      record_(LoadWebRecord(settingsPath_)) {}

// The feed stops before the server goes, so that nothing is handed to a server being torn down.
TWebService::~TWebService() {
    // The feeds outlive the service, and their callbacks capture it.
    StopFeeds();
}

// May come before or after the server listens: a feed given early is started by ListenAsRecorded,
// one given late starts here.
void TWebService::FeedVenue(TVenueWebFeed& venue) {
    venue_ = &venue;
    if (state_ == TState::Listening) {
        StartVenueFeed();
    }
}

void TWebService::StartVenueFeed() {
    if (venue_) {
        venue_->Start([this](const QByteArray& venue) { server_->PublishVenue(venue); });
    }
}

void TWebService::StopFeeds() {
    feed_.Stop();
    if (venue_) {
        venue_->Stop();
    }
}

// Without options the record stays as loaded and decides alone. Options that cannot be taken or
// saved end the start before anything listens.
QString TWebService::Start(const TWebOptions& options) {
    QString refused = TakeOptions(options);
    if (!refused.isEmpty()) {
        return refused;
    }
    return record_.listen.empty() ? QString() : ListenAsRecorded();
}

TApplyResult TWebService::Request(const TWebOptions& options) {
    if (!options.Asked()) {
        return {};
    }
    // Renewed tokens alone do not count as a move: TakeOptions has already handed them to the
    // listening server, which need not listen afresh.
    const bool moved = options.listen.has_value() || options.off;
    QString refused = TakeOptions(options);
    if (refused.isEmpty() && moved) {
        if (record_.listen.empty()) {
            Close();
            Become(TState::Off);
        } else {
            refused = ListenAsRecorded();
        }
    }
    return {refused.isEmpty(), refused.toStdString()};
}

// Takes the options into the section and writes it at once; new tokens reach a listening
// server straight away.
QString TWebService::TakeOptions(const TWebOptions& options) {
    if (!options.Asked()) {
        return {};
    }
    // The copy undoes a change that fails halfway, so that the record in memory does not run ahead
    // of the file.
    const TWebRecord before = record_;
    // An address wins over off when both are given.
    if (options.listen) {
        record_.listen = *options.listen;
    } else if (options.off) {
        record_.listen.clear();
    }
    if (options.renewTokens) {
        record_.viewToken.clear();
        record_.controlToken.clear();
        if (QString refused = MakeTokens(); !refused.isEmpty()) {
            // The tokens are already cleared at this point; without the copy a failed renewal
            // would leave the record with none.
            record_ = before;
            return refused;
        }
    }
    if (QString refused = Save(); !refused.isEmpty()) {
        record_ = before;
        return refused;
    }
    // A server that is not listening gets the tokens with its next Listen. The signal is sent here
    // because the state does not pass through Become, yet the page addresses carry the token.
    if (options.renewTokens && server_ && state_ == TState::Listening) {
        server_->SetTokens(QString::fromStdString(record_.viewToken),
                           QString::fromStdString(record_.controlToken));
        emit changed();
    }
    return {};
}

QString TWebService::ListenAsRecorded() {
    const TOptionValue<TWebAddress> address = ParseWebAddress(record_.listen);
    QString refused;
    if (!address.value) {
        // If either token is missing, both are made anew, and they are saved before the server
        // uses them.
        refused = QString::fromStdString(address.error);
    } else if (record_.viewToken.empty() || record_.controlToken.empty()) {
        refused = MakeTokens();
        if (refused.isEmpty()) {
            refused = Save();
        }
    }
    if (refused.isEmpty()) {
        // Done for tokens read from the file as well as for new ones, and before the module is
        // opened.
        refused = KeepTokensPrivate();
    }
    if (refused.isEmpty() && OpenModule(refused)) {
        // The limit counts from the next connection on, so it is set before the first one can
        // come.
        server_->SetConnectionsPerAddress(record_.perAddress);
        refused = server_->Listen(QString::fromStdString(address.value->host),
                                  static_cast<quint16>(address.value->port),
                                  QString::fromStdString(record_.viewToken),
                                  QString::fromStdString(record_.controlToken));
    }
    if (!refused.isEmpty()) {
        refused = QStringLiteral("the web server cannot serve on %1: %2")
                      .arg(QString::fromStdString(record_.listen), refused);
        Close();
        Become(TState::Refused, refused);
        return refused;
    }
    // Start hands the state on at once, so the server must be listening by now. After a move it
    // replaces the old callback and sends the whole state again.
    feed_.Start([this](const QByteArray& status) { server_->Publish(status); });
    StartVenueFeed();
    // Comes last, so that whoever hears changed() finds the server serving and its addresses
    // ready.
    Become(TState::Listening);
    return {};
}

// Needs neither the module nor a listening server. A missing control token renews the view token
// with it, as MakeTokens writes the pair.
QString TWebService::ControlToken(QString& refusal) {
    if (record_.controlToken.empty()) {
        refusal = MakeTokens();
        if (refusal.isEmpty()) {
            refusal = Save();
        }
    }
    if (refusal.isEmpty()) {
        refusal = KeepTokensPrivate();
    }
    return refusal.isEmpty() ? QString::fromStdString(record_.controlToken) : QString();
}

// Both tokens are drawn before either is stored, so a failure leaves the record untouched.
QString TWebService::MakeTokens() {
    const std::optional<std::string> view = NewWebToken();
    const std::optional<std::string> control = NewWebToken();
    if (!view || !control) {
        return QStringLiteral("the system's random source cannot be read for the web tokens");
    }
    record_.viewToken = *view;
    record_.controlToken = *control;
    return {};
}

// Tokens in a file others may read are anyone's: the file is made its owner's alone, or the
// server does not serve with them.
QString TWebService::KeepTokensPrivate() const {
    // Zero means done; any other value is a system error number, which strerror puts into words in
    // the local encoding.
    const int error = KeepToOwner(settingsPath_);
    if (error == 0) {
        return {};
    }
    return QStringLiteral(
               "the settings file %1 holds the tokens and cannot be kept from others: %2")
        .arg(QFile::decodeName(settingsPath_.c_str()),
             QString::fromLocal8Bit(std::strerror(error)));
}

// The user's configuration folder may not exist yet on a first run; it is made for the user alone.
QString TWebService::Save() {
    MakePrivateFolder(QFile::encodeName(settingsFolder_).toStdString());
    const TSaveResult saved = SaveWebRecord(record_, settingsPath_);
    if (saved.ok) {
        return {};
    }
    return QStringLiteral("the web server's settings cannot be written: %1")
        .arg(QString::fromStdString(saved.error));
}

// Makes the server at most once and does not make it listen: a QR code can be drawn while the
// state is Off.
bool TWebService::OpenModule(QString& error) {
    if (!server_) {
        server_ = TWebModule::CreateServer(*this, error);
    }
    return server_ != nullptr;
}

// The server object stays once made: the module it came from stays loaded anyway.
void TWebService::Close() {
    StopFeeds();
    if (server_) {
        server_->Close();
    }
}

// Told even when the state stays: a server moved or given new tokens has new addresses.
void TWebService::Become(TState state, const QString& refusal) {
    state_ = state;
    refusal_ = refusal;
    emit changed();
}

QString TWebService::Listen() const {
    return QString::fromStdString(record_.listen);
}

QStringList TWebService::PageAddresses() const {
    // The state is asked as well because server_ stays set after Close.
    return server_ && state_ == TState::Listening ? server_->PageAddresses() : QStringList();
}

// The server answers the control page on the same addresses as the page; the module never sees
// the control token in an address.
QStringList TWebService::ControlAddresses() const {
    QStringList addresses;
    for (const QString& page : PageAddresses()) {
        const QUrl url(page);
        // Host and port are all that is taken over from the page's address, so the view token does
        // not get into the control page's.
        const TWebAddress at{url.host().toStdString(), url.port()};
        addresses.append(QString::fromStdString(ControlPageAddress(at, record_.controlToken)));
    }
    return addresses;
}

// The reason for a failure is dropped: a null image is the whole answer, and TAddressRows shows a
// text in its place.
QImage TWebService::QrCode(const QString& text) {
    QString error;
    return OpenModule(error) ? server_->QrCode(text) : QImage();
}

// Runs on the server's thread, so it reads time_ and none of the members that the host's thread
// changes.
qint64 TWebService::ClockMs() const {
    return UnixMilliseconds(time_.LocalNow());
}

QString TWebService::ApplyArguments(const QStringList& arguments, const QString& peer) {
    const TRemoteArguments read = ReadRemoteArguments(arguments);
    if (read.Refused()) {
        return read.refusal;
    }
    // Arguments that read well may still be refused because they come over the network; this must
    // be settled before the request reaches the clock.
    if (QString refused = RefusedOverTheNetwork(read.options); !refused.isEmpty()) {
        return refused;
    }
    TLaunchOptions options = read.options;
    // The origin names the HTTP source and the peer, parted by a space, and keeps the arguments as
    // they were sent, for the journal.
    options.origin.source = std::string(JournalSource::kHttp) + ' ' + peer.toStdString();
    for (const QString& argument : arguments) {
        options.origin.arguments.push_back(argument.toStdString());
    }
    const TApplyResult applied = requests_.Request(options);
    return applied.ok ? QString() : QString::fromStdString(applied.error);
}
