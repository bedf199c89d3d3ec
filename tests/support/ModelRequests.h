#pragma once

#include <QApplication>
#include <QList>

#include "model/ClockModel.h"
#include "model/ClockRequests.h"

// The clock's requests as the window sees them, carried out on the model alone: each request is
// noted, with whether a dialog of the clock was still open when it came (the program's handler
// would refuse it then).
class ModelRequests : public TClockRequests {
public:
    struct Noted {
        TLaunchOptions options;
        bool dialogOpen = false;
    };

    explicit ModelRequests(TClockModel& model) : model_(model) {}

    TApplyResult Request(const TLaunchOptions& options) override {
        noted.append({options, QApplication::activeModalWidget() != nullptr});
        return model_.Apply(options);
    }
    TApplyResult Unfold() override { return {}; }
    TApplyResult CloseAudience() override { return {}; }

    QList<Noted> noted;

private:
    TClockModel& model_;
};
