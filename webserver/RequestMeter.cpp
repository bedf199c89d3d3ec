#include "webserver/RequestMeter.h"

namespace {

// What the HTTP server skips before a request line: the line ends of a request before it.
bool IsSkippedBeforeRequest(char byte) {
    return byte == '\v' || byte == '\n' || byte == '\r' || byte == ' ' || byte == '\t';
}

}  // namespace

TRequestMeter::TRequestMeter(qsizetype headLimit, qsizetype bodyLimit)
    : headLimit_(headLimit), bodyLimit_(bodyLimit) {}

TRequestMeter::TVerdict TRequestMeter::Take(QByteArrayView bytes) {
    qsizetype i = 0;
    while (i < bytes.size() && stage_ != TStage::Body && stage_ != TStage::Refused) {
        const TVerdict verdict = TakeHeadByte(bytes[i]);
        ++i;
        if (verdict != TVerdict::NeedMore) {
            if (verdict == TVerdict::HeadComplete && stage_ == TStage::Body) {
                // The body's first bytes may have come with the head's last ones.
                const TVerdict bodyVerdict = TakeBody(bytes.size() - i);
                return bodyVerdict == TVerdict::NeedMore ? verdict : bodyVerdict;
            }
            return verdict;
        }
    }
    if (stage_ == TStage::Body) {
        return TakeBody(bytes.size() - i);
    }
    return TVerdict::NeedMore;
}

TRequestMeter::TVerdict TRequestMeter::TakeHeadByte(char byte) {
    // Leading line ends count too: an endless run of them is as costly as a long head.
    if (++headBytesSeen_ > headLimit_) {
        stage_ = TStage::Refused;
        return TVerdict::HeadTooLarge;
    }
    if (stage_ == TStage::BeforeRequest) {
        if (IsSkippedBeforeRequest(byte)) {
            return TVerdict::NeedMore;
        }
        stage_ = TStage::RequestLine;
    }
    headBytes_.append(byte);
    if (byte != '\n') {
        return TVerdict::NeedMore;
    }
    if (stage_ == TStage::RequestLine) {
        stage_ = TStage::Fields;
        fieldsStart_ = headBytes_.size();
        return TVerdict::NeedMore;
    }
    return FieldsEnded() ? EndHead() : TVerdict::NeedMore;
}

bool TRequestMeter::FieldsEnded() const {
    // As the HTTP server reads them: a blank line after the fields, or no fields at all.
    const QByteArrayView fields = QByteArrayView(headBytes_).sliced(fieldsStart_);
    return fields.endsWith("\n\r\n") || fields.endsWith("\n\n") || fields == "\r\n" ||
           fields == "\n";
}

TRequestMeter::TVerdict TRequestMeter::EndHead() {
    head_ = TRequestHead(headBytes_);
    headBytes_.clear();
    declaredBody_ = head_.ContentLength();
    stage_ = TStage::Body;
    if (declaredBody_ == -2) {
        stage_ = TStage::Refused;
        return TVerdict::Malformed;
    }
    if (declaredBody_ > bodyLimit_) {
        stage_ = TStage::Refused;
        return TVerdict::BodyTooLarge;
    }
    return TVerdict::HeadComplete;
}

TRequestMeter::TVerdict TRequestMeter::TakeBody(qsizetype bytes) {
    // Whatever follows the head counts, a declared body or not: the limit bounds what a
    // connection can make the server hold.
    bodySeen_ += bytes;
    if (bodySeen_ > bodyLimit_) {
        stage_ = TStage::Refused;
        return TVerdict::BodyTooLarge;
    }
    return TVerdict::NeedMore;
}
