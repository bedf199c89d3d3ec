#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/PeriodView.h"
#include "core/TextFormats.h"

// Remembers what the clock asked the window to do.
class RecordingView : public TPeriodView {
public:
    void LayoutPanels() override { calls.push_back("LayoutPanels"); }
    void ShowStartClock(TDateTime start) override {
        calls.push_back("ShowStartClock");
        startClock = start;
    }
    void ShowEndClock(TDateTime end) override {
        calls.push_back("ShowEndClock");
        endClock = end;
    }
    void ShowCurrentClock(TDateTime now) override { currentClock = now; }
    void ShowSpan(TDateTime span) override { shownSpan = FormatSpan(span); }
    void ShowViewMode() override { calls.push_back("ShowViewMode"); }
    void ApplyHalfDayRule() override { calls.push_back("ApplyHalfDayRule"); }
    void EnableSpanViewItems(bool enabled) override { spanItemsEnabled = enabled; }
    void CheckClockItem(bool twelveHour) override { twelveHourChecked = twelveHour; }
    void ResetIcons() override {
        calls.push_back("ResetIcons");
        style.reset();
    }
    void ApplyStyle(TStatusStyle applied) override {
        style = applied;
        styles.push_back(applied);
    }
    void ShowWarningBalloon(const std::string& text) override {
        balloon = text;
        balloons.push_back(text);
    }
    void WithdrawBalloon() override {
        if (!balloon.empty()) {
            withdrawals++;
        }
        balloon.clear();
    }
    void UpdateTrayHint(TDateTime span, const std::string& sign) override {
        hint = TrayHintText("経過時間", span, sign);
        hintSign = sign;
    }

    std::vector<std::string> calls;
    TDateTime startClock = 0;
    TDateTime endClock = 0;
    TDateTime currentClock = 0;
    std::string shownSpan;
    bool spanItemsEnabled = false;
    bool twelveHourChecked = false;
    std::optional<TStatusStyle> style;
    std::vector<TStatusStyle> styles;
    std::string balloon;
    std::vector<std::string> balloons;
    int withdrawals = 0;
    std::string hint;
    std::string hintSign;
};
