#include "httpwire/RequestReader.h"

namespace {

// Far more than a browser or a script sends (a score or so): a head of many short fields would
// otherwise cost many times its size once read.
constexpr int kMostFieldLines = 100;

// What is skipped before a request line: the line ends of a request before it.
bool IsSkippedBeforeRequest(char byte) {
    return byte == '\v' || byte == '\n' || byte == '\r' || byte == ' ' || byte == '\t';
}

}  // namespace

TRequestReader::TRequestReader(qsizetype headLimit, qsizetype bodyLimit)
    : headLimit_(headLimit), bodyLimit_(bodyLimit) {}

TRequestReader::TVerdict TRequestReader::Take(QByteArrayView bytes) {
    qsizetype i = 0;
    while (i < bytes.size() && stage_ != TStage::Body && stage_ != TStage::Done) {
        const TVerdict verdict = TakeHeadByte(bytes[i]);
        ++i;
        if (verdict != TVerdict::NeedMore) {
            return verdict;
        }
    }
    if (stage_ == TStage::Body) {
        return TakeBody(bytes.sliced(i));
    }
    return TVerdict::NeedMore;
}

TRequestReader::TVerdict TRequestReader::TakeHeadByte(char byte) {
    // Leading line ends count too: an endless run of them is as costly as a long head.
    if (++headBytesSeen_ > headLimit_) {
        return Finish(TVerdict::HeadTooLarge);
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
    if (FieldsEnded()) {
        return EndHead();
    }
    return ++fieldLines_ > kMostFieldLines ? Finish(TVerdict::HeadTooLarge) : TVerdict::NeedMore;
}

bool TRequestReader::FieldsEnded() const {
    // A blank line after the fields, or no fields at all; bare line feeds are taken as well.
    const QByteArrayView fields = QByteArrayView(headBytes_).sliced(fieldsStart_);
    return fields.endsWith("\n\r\n") || fields.endsWith("\n\n") || fields == "\r\n" ||
           fields == "\n";
}

TRequestReader::TVerdict TRequestReader::EndHead() {
    head_ = TRequestHead(headBytes_);
    headBytes_.clear();
    if (head_.IsChunked()) {
        return Finish(TVerdict::LengthRequired);
    }
    declaredBody_ = std::max<qint64>(head_.ContentLength(), 0);
    if (head_.ContentLength() == -2) {
        return Finish(TVerdict::Malformed);
    }
    if (declaredBody_ > bodyLimit_) {
        return Finish(TVerdict::BodyTooLarge);
    }
    stage_ = TStage::Body;
    body_.reserve(declaredBody_);
    return TVerdict::NeedMore;
}

TRequestReader::TVerdict TRequestReader::TakeBody(QByteArrayView bytes) {
    const qsizetype wanted = static_cast<qsizetype>(declaredBody_) - body_.size();
    body_.append(bytes.first(std::min(wanted, bytes.size())));
    if (body_.size() < declaredBody_) {
        return TVerdict::NeedMore;
    }
    rest_ = bytes.sliced(wanted).toByteArray();
    return Finish(TVerdict::Complete);
}

TRequestReader::TVerdict TRequestReader::Finish(TVerdict verdict) {
    stage_ = TStage::Done;
    return verdict;
}
