#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include "httpwire/RequestHead.h"

// Reads a connection's one request as its bytes arrive, finding the end of its head and then
// its declared body, so that an oversized head or body is refused before it is held. A body
// must declare its length: the requests this server takes are small and whole.
class TRequestReader {
public:
    enum class TVerdict {
        NeedMore,      // nothing to do yet
        Complete,      // the head and its body are in: Head() and Body() hold them (reported once)
        HeadTooLarge,  // past the bytes or the fields allowed
        BodyTooLarge,
        Malformed,           // not a request by the grammar, or framed in doubt: see Problem()
        VersionUnsupported,  // neither HTTP/1.1 nor HTTP/1.0
        LengthRequired,      // a chunked body
        CodingUnknown,       // a transfer coding other than chunked
    };

    TRequestReader(qsizetype headLimit, qsizetype bodyLimit);

    TVerdict Take(QByteArrayView bytes);
    const TRequestHead& Head() const { return head_; }
    const QByteArray& Body() const { return body_; }
    // What came in the same bytes after the request: a WebSocket's first frames.
    const QByteArray& Rest() const { return rest_; }
    // Why a malformed request was refused, in a few words.
    const char* Problem() const { return problem_; }

private:
    enum class TStage { BeforeRequest, RequestLine, Fields, Body, Done };

    TVerdict TakeHeadByte(char byte);
    bool FieldsEnded() const;
    TVerdict EndHead();
    TVerdict JudgeCodings();
    TVerdict TakeBody(QByteArrayView bytes);
    TVerdict Finish(TVerdict verdict);

    const qsizetype headLimit_;
    const qsizetype bodyLimit_;
    TStage stage_ = TStage::BeforeRequest;
    qsizetype headBytesSeen_ = 0;
    QByteArray headBytes_;
    qsizetype fieldsStart_ = 0;
    int fieldLines_ = 0;
    qint64 declaredBody_ = 0;
    TRequestHead head_;
    QByteArray body_;
    QByteArray rest_;
    const char* problem_ = "";
};
