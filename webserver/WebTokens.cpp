/*
 * Checks given tokens against the two held, leaving form and comparison to the core functions.
 */
#include "webserver/WebTokens.h"

#include <string_view>

#include "core/WebTokens.h"

namespace {

std::string_view View(QByteArrayView bytes) {
    return {bytes.data(), static_cast<std::size_t>(bytes.size())};
}

}  // namespace

TWebTokens::TWebTokens(const QString& view, const QString& control)
    : view_(view.toLatin1()), control_(control.toLatin1()) {}

bool TWebTokens::IsWellFormed(const QString& token) {
    return IsWebToken(token.toStdString());
}

bool TWebTokens::AllowsView(QByteArrayView given) const {
    // The leading :: is needed: inside the class, plain View means the member that returns the
    // view token.
    return SameToken(::View(given), ::View(view_));
}

bool TWebTokens::AllowsControl(QByteArrayView given) const {
    return SameToken(::View(given), ::View(control_));
}
