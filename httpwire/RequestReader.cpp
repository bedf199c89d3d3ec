#include "httpwire/RequestReader.h"

#include <algorithm>

namespace {

// Far more than a browser or a script sends (a score or so): a head of many short fields would
// otherwise cost many times its size once read.
constexpr int kMostFieldLines = 100;

// What is skipped before a request line: the line ends of a request before it. Spaces are
// not: a request line begins with its method.
bool IsSkippedBeforeRequest(char byte) {
    return byte == '\n' || byte == '\r';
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
    problem_ = head_.Problem();
    switch (head_.Fault()) {
        case TRequestHead::TFault::None:
            break;
        case TRequestHead::TFault::Malformed:
            return Finish(TVerdict::Malformed);
        case TRequestHead::TFault::VersionUnsupported:
            return Finish(TVerdict::VersionUnsupported);
    }
    if (head_.FieldCount("transfer-encoding") > 0) {
        return Finish(JudgeCodings());
    }
    declaredBody_ = std::max<qint64>(head_.ContentLength(), 0);
    if (declaredBody_ > bodyLimit_) {
        return Finish(TVerdict::BodyTooLarge);
    }
    stage_ = TStage::Body;
    body_.reserve(declaredBody_);
    return TVerdict::NeedMore;
}

TRequestReader::TVerdict TRequestReader::JudgeCodings() {
    const QList<QByteArray> codings = head_.Elements("transfer-encoding");
    const bool onlyChunked = std::all_of(codings.begin(), codings.end(), [](const QByteArray& c) {
        return c.compare("chunked", Qt::CaseInsensitive) == 0;
    });
    if (!onlyChunked) {
        return TVerdict::CodingUnknown;
    }
    // Chunked once is a body of unknown length; none, or chunked twice, is no framing at all.
    if (codings.size() != 1) {
        problem_ = "a transfer coding that frames no body";
        return TVerdict::Malformed;
    }
    return TVerdict::LengthRequired;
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
