#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include "httpwire/WebSocketFrameReader.h"

class QTcpSocket;

// The server's end of a WebSocket whose handshake has been answered: text messages out, the
// peer's messages and pings in, and the closing handshake. Messages are assembled up to a
// limit; a peer that breaks the protocol or passes the limit is closed with the code that says
// why.
class TWebSocket : public QObject {
    Q_OBJECT

public:
    enum class TCloseCode : quint16 {
        Normal = 1000,
        GoingAway = 1001,
        ProtocolError = 1002,
        BadData = 1007,
        PolicyViolated = 1008,
        TooMuchData = 1009,
    };

    // Takes the socket, whose child it becomes, and the bytes already read after the handshake.
    TWebSocket(QTcpSocket* socket, const QByteArray& alreadyRead, quint64 messageLimit);

    // Reads the bytes that came with the handshake and those that follow; once the signals are
    // connected.
    void Start();
    void SendText(const QString& message);
    // Answers a ping with its payload.
    void SendPong(const QByteArray& payload);
    // Asks the peer to show it is still there: any frame of its own will do.
    void SendPing();
    // Begins the closing handshake; the connection ends when the peer answers or is aborted.
    void Close(TCloseCode code);
    void Abort();
    qint64 BytesToWrite() const;
    // Hands what is queued to the kernel now rather than on the next turn of the loop.
    void Flush();

signals:
    // Any frame of the peer's, before it is taken: what the owner counts against a rate.
    void frameArrived();
    void textMessageReceived(const QString& message);
    void binaryMessageReceived(const QByteArray& message);
    // Left to the owner to answer, so that a peer's pings count as its messages do.
    void pingReceived(const QByteArray& payload);
    // The connection is ending of itself: the peer closed it or broke the protocol. Nothing
    // more is sent or read; disconnected follows once the peer has gone.
    void closing();
    void disconnected();

private:
    void OnBytes();
    void TakeFrames();
    void TakeFrame(const TWebSocketFrameReader::TFrame& frame);
    void TakeDataFrame(const TWebSocketFrameReader::TFrame& frame);
    void EndMessage();
    void Fail(TCloseCode code);
    // Sends the closing frame unless one was sent, stops reading and ends the connection.
    void EndWith(const QByteArray& closePayload);
    // The closing frame, once at most.
    void SendClose(const QByteArray& payload);
    void Send(TWebSocketFrameReader::TOpcode opcode, QByteArrayView payload);

    QTcpSocket* socket_;
    const quint64 messageLimit_;
    TWebSocketFrameReader reader_;
    QByteArray message_;
    TWebSocketFrameReader::TOpcode messageOpcode_ = TWebSocketFrameReader::TOpcode::Text;
    bool inMessage_ = false;
    bool closeSent_ = false;
    bool ending_ = false;
};
