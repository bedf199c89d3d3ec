#include "app/ClockRequestHandler.h"

#include "audience/AudiencePresence.h"
#include "model/ClockModel.h"
#include "model/ExamBoard.h"
#include "model/ProgrammeRunner.h"
#include "window/DialogLauncher.h"
#include "window/MainUnit.h"

namespace {

TApplyResult Refusal() {
    return {false, TClockRequests::kDialogOpen};
}

}  // namespace

TClockRequestHandler::TClockRequestHandler(TClockModel& model, TProgrammeRunner& programme,
                                           TExamBoard& exam, TMainForm& window,
                                           TAudiencePresence& audience)
    : model_(model), programme_(programme), exam_(exam), window_(window), audience_(audience) {}

TApplyResult TClockRequestHandler::Request(const TLaunchOptions& options) {
    if (TDialogLauncher::DialogOpen()) {
        return Refusal();
    }
    // The command line never gives a programme's move beside a change of the period, so the
    // item's start is not planned over again by the options that follow.
    if (options.programme.Asked()) {
        const TApplyResult moved = programme_.Request(options.programme);
        if (!moved.ok) {
            return moved;
        }
    }
    TApplyResult result = model_.Apply(options);
    if (!result.ok) {
        return result;
    }
    // After the period's own changes, so that a stop given with a new start stops that period.
    if (options.exam.Asked()) {
        result = exam_.Request(options.exam);
        if (!result.ok) {
            return result;
        }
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
