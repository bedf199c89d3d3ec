#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpSocket>

// A viewer's WebSocket made by hand, to see the server's own frames: its pings are counted and,
// when the viewer is told to, answered, as a browser does; otherwise it says nothing at all, as
// a phone gone from the network.
class TRawViewer : public QObject {
    Q_OBJECT

public:
    TRawViewer(quint16 port, const QByteArray& target, bool answersPings);

    bool upgraded = false;
    bool disconnected = false;
    int pings = 0;

private:
    void OnBytes();
    void TakeFrames();

    QTcpSocket socket_;
    QByteArray received_;
    const bool answersPings_;
};
