/*
 * Keeps the set of connected viewers and passes each status on to them. A viewer enters the set in
 * Add and leaves it through its gone signal; count_ follows both changes, so Count never touches
 * the set itself.
 */
#include "webserver/ViewerHub.h"

#include "webserver/ViewerConnection.h"

TViewerHub::TViewerHub(const TWebLimits& limits, const TWebHost& host, QObject* parent)
    : QObject(parent), limits_(limits), host_(host) {}

void TViewerHub::Add(std::unique_ptr<TWebSocket> socket, const QString& statusMessage) {
    auto* viewer = new TViewerConnection(std::move(socket), limits_, host_, this);
    connect(viewer, &TViewerConnection::gone, this, &TViewerHub::OnGone);
    viewers_.insert(viewer);
    count_ = static_cast<int>(viewers_.size());
    // Sent last: a viewer dropped by its first message must already be in the set when OnGone
    // removes it.
    if (!statusMessage.isEmpty()) {
        viewer->Send(statusMessage);
    }
}

void TViewerHub::Broadcast(const QString& message) {
    // A viewer dropped on the way leaves the set: go through a copy.
    const QList<TViewerConnection*> viewers = viewers_.values();
    for (TViewerConnection* viewer : viewers) {
        viewer->Send(message);
    }
}

void TViewerHub::CloseAll(TWebSocket::TCloseCode code) {
    const QList<TViewerConnection*> viewers = viewers_.values();
    for (TViewerConnection* viewer : viewers) {
        viewer->Close(code);
    }
}

void TViewerHub::OnGone(TViewerConnection* viewer) {
    viewers_.remove(viewer);
    count_ = static_cast<int>(viewers_.size());
}
