#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include "webserver/RequestHead.h"

// Weighs a connection's first request as its bytes arrive, finding the end of its head where
// the HTTP server will find it, so that an oversized head or body is refused before the server
// has buffered it. Every byte after the head counts towards the body, chunk framing included;
// the server answers one request a connection, so nothing after that one is read.
class TRequestMeter {
public:
    enum class TVerdict {
        NeedMore,      // nothing to do yet
        HeadComplete,  // the head just ended: Head() holds it (reported once)
        HeadTooLarge,
        BodyTooLarge,
        Malformed,  // a body length that is not a number
    };

    TRequestMeter(qsizetype headLimit, qsizetype bodyLimit);

    TVerdict Take(QByteArrayView bytes);
    const TRequestHead& Head() const { return head_; }

private:
    enum class TStage { BeforeRequest, RequestLine, Fields, Body, Refused };

    TVerdict TakeHeadByte(char byte);
    bool FieldsEnded() const;
    TVerdict EndHead();
    TVerdict TakeBody(qsizetype bytes);

    const qsizetype headLimit_;
    const qsizetype bodyLimit_;
    TStage stage_ = TStage::BeforeRequest;
    qsizetype headBytesSeen_ = 0;
    QByteArray headBytes_;
    qsizetype fieldsStart_ = 0;
    qint64 declaredBody_ = -1;
    qint64 bodySeen_ = 0;
    TRequestHead head_;
};
