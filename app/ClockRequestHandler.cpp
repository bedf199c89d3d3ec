#include "app/ClockRequestHandler.h"

#include "audience/AudiencePresence.h"
#include "model/ClockModel.h"
#include "window/DialogLauncher.h"
#include "window/MainUnit.h"

namespace {

TApplyResult Refusal() {
    return {false, TClockRequests::kDialogOpen};
}

}  // namespace

TClockRequestHandler::TClockRequestHandler(TClockModel& model, TMainForm& window,
                                           TAudiencePresence& audience)
    : model_(model), window_(window), audience_(audience) {}

TApplyResult TClockRequestHandler::Request(const TLaunchOptions& options) {
    if (TDialogLauncher::DialogOpen()) {
        return Refusal();
    }
    TApplyResult result = model_.Apply(options);
    if (!result.ok) {
        return result;
    }
    if (options.folded) {
        window_.Fold();
    }
    if (options.audience) {
        audience_.Open();
    }
    return result;
}

TApplyResult TClockRequestHandler::Unfold() {
    if (TDialogLauncher::DialogOpen()) {
        return Refusal();
    }
    window_.Unfold();
    return {};
}

TApplyResult TClockRequestHandler::CloseAudience() {
    if (TDialogLauncher::DialogOpen()) {
        return Refusal();
    }
    audience_.Close();
    return {};
}
