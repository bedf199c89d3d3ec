#include "webserver/WebFacade.h"

#include "webapi/WebHost.h"
#include "webserver/PageAddresses.h"
#include "webserver/QrCode.h"
#include "webserver/WebTokens.h"
#include "webserver/WebWorker.h"

namespace {

// Why the tokens cannot be served with; empty when they can.
QString TokensRefusal(const QString& viewToken, const QString& controlToken) {
    if (!TWebTokens::IsWellFormed(viewToken) || !TWebTokens::IsWellFormed(controlToken)) {
        return QStringLiteral("the tokens are not 32 lowercase hexadecimal digits each");
    }
    // The view token is in every page address; the control token must not be.
    if (viewToken == controlToken) {
        return QStringLiteral("the view token and the control token are the same");
    }
    return QString();
}

}  // namespace

TWebFacade::TWebFacade(TWebHost* host, const TWebLimits& limits)
    : host_(host), worker_(new TWebWorker(*host, limits)) {
    thread_.setObjectName(QStringLiteral("web server"));
    worker_->moveToThread(&thread_);
    // An object with a parent cannot be moved to another thread, so the worker is given none, and
    // this connection is what frees it.
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    connect(worker_, &TWebWorker::applyRequested, this, &TWebFacade::Apply, Qt::QueuedConnection);
    thread_.start();
}

TWebFacade::~TWebFacade() {
    // The worker is deleted on its own thread as that thread ends.
    thread_.quit();
    // Destroying a QThread that still runs is fatal, so thread_ must have ended before the members
    // go.
    thread_.wait();
}

template <typename TWork>
void TWebFacade::RunOnServerThread(TWork&& work) {
    // Blocking lets the work capture the caller's locals by reference, as it is done before this
    // returns. Called from the worker's own thread it would deadlock.
    QMetaObject::invokeMethod(worker_, std::forward<TWork>(work), Qt::BlockingQueuedConnection);
}

QString TWebFacade::Listen(const QString& address, quint16 port, const QString& viewToken,
                           const QString& controlToken) {
    // Closing first means that a refused Listen leaves listening_ false and PageAddresses empty.
    Close();
    QString tokensRefusal = TokensRefusal(viewToken, controlToken);
    if (!tokensRefusal.isEmpty()) {
        return tokensRefusal;
    }
    TWebWorker::TListening listening;
    const TWebTokens tokens(viewToken, controlToken);
    RunOnServerThread([&] { listening = worker_->Listen(address, port, tokens); });
    if (!listening.refusal.isEmpty()) {
        return listening.refusal;
    }
    listening_ = true;
    address_ = QHostAddress(address);
    port_ = listening.port;
    viewToken_ = viewToken;
    return QString();
}

void TWebFacade::SetConnectionsPerAddress(int connections) {
    // Not waited for: queued like every call to the worker, it takes effect before a Listen
    // that follows.
    QMetaObject::invokeMethod(
        worker_, [worker = worker_, connections] { worker->SetConnectionsPerAddress(connections); },
        Qt::QueuedConnection);
}

void TWebFacade::Close() {
    RunOnServerThread([this] { worker_->Close(); });
    listening_ = false;
}

void TWebFacade::SetTokens(const QString& viewToken, const QString& controlToken) {
    // Tokens that cannot be served with leave none: every client is refused rather than
    // served with tokens the clock did not mean.
    const TWebTokens tokens = TokensRefusal(viewToken, controlToken).isEmpty()
                                  ? TWebTokens(viewToken, controlToken)
                                  : TWebTokens();
    RunOnServerThread([this, &tokens] { worker_->SetTokens(tokens); });
    // Taken from the tokens in force, not from the argument, so that refused tokens do not live on
    // in the page addresses.
    viewToken_ = tokens.View();
}

void TWebFacade::Publish(const QByteArray& statusJson) {
    // The call runs after Publish has returned, so the lambda holds its own copy of the bytes, not
    // a reference.
    QMetaObject::invokeMethod(
        worker_, [worker = worker_, statusJson] { worker->Publish(statusJson); },
        Qt::QueuedConnection);
}

void TWebFacade::PublishVenue(const QByteArray& venueJson) {
    QMetaObject::invokeMethod(
        worker_, [worker = worker_, venueJson] { worker->PublishVenue(venueJson); },
        Qt::QueuedConnection);
}

QStringList TWebFacade::PageAddresses() const {
    if (!listening_) {
        return {};
    }
    return PageAddressesFor(address_, port_, viewToken_);
}

QImage TWebFacade::QrCode(const QString& text) const {
    return QrCodeImage(text);
}

int TWebFacade::ViewerCount() const {
    return worker_->ViewerCount();
}

int TWebFacade::OpenConnections() const {
    return worker_->OpenConnections();
}

void TWebFacade::Apply(quint64 request, const QStringList& arguments, const QString& peer) {
    const QString refusal = host_->ApplyArguments(arguments, peer);
    QMetaObject::invokeMethod(
        worker_, [worker = worker_, request, refusal] { worker->FinishApply(request, refusal); },
        Qt::QueuedConnection);
}
