#pragma once

#include <QByteArray>
#include <QPointer>

class QTcpSocket;

// The way back to a client whose request waits for the clock's answer. The client may end its
// side of the connection once the request is sent (a script piping it into a network tool
// does); Qt's socket then closes altogether, and a copy of its descriptor taken beforehand keeps
// the connection open for the answer.
class TAnswerLine {
public:
    explicit TAnswerLine(QTcpSocket* socket);
    ~TAnswerLine();
    TAnswerLine(TAnswerLine&& other) noexcept;
    TAnswerLine& operator=(TAnswerLine&& other) noexcept;
    TAnswerLine(const TAnswerLine&) = delete;
    TAnswerLine& operator=(const TAnswerLine&) = delete;

    // Writes the answer and ends this side of the connection; nothing when the client has gone.
    void Answer(const QByteArray& answer);

private:
    void CloseSpare();

    QPointer<QTcpSocket> socket_;
    int spare_ = -1;
};
