/*
 * Stands in for the window in tests: what the clock asks for through TPeriodView is stored in the
 * inherited ViewRecord fields. Some calls keep just the latest value, some also add to a history
 * and others are counted, so a test can check both the final picture and how it came about.
 */
#pragma once

#include <string>

#include "core/PeriodView.h"
#include "core/TextFormats.h"
#include "tests/core/ViewRecord.h"

// Remembers what the clock asked the window to show.
class RecordingView : public TPeriodView, public ViewRecord {
public:
    void LayoutPanels() override {
        layouts++;
        // Keeps the setting as it stood at the last layout, so a test can tell whether it was
        // changed before or after.
        spanItemsAtLayout = spanItemsEnabled;
    }
    void ShowStartClock(TDateTime start) override { startClock = start; }
    void ShowEndClock(TDateTime end) override {
        endClock = end;
        endClocks.push_back(end);
    }
    void ShowCurrentClock(TDateTime now) override { currentClock = now; }
    void ShowSpan(TDateTime span) override { shownSpan = FormatSpan(span); }
    void ShowViewMode() override { viewModeShows++; }
    void ApplyHalfDayRule() override { halfDayRules++; }
    void EnableSpanViewItems(bool enabled) override { spanItemsEnabled = enabled; }
    void CheckClockItem(bool twelveHour) override { twelveHourChecked = twelveHour; }
    void ResetIcons() override {
        iconResets++;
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
        // A withdrawal counts only while a balloon is up, so repeated calls add one at most.
        if (!balloon.empty()) {
            withdrawals++;
        }
        balloon.clear();
    }
    void UpdateTrayHint(TDateTime span, const std::string& sign) override {
        hint = TrayHintText("経過時間", span, sign);
        hints.push_back(hint);
        hintSign = sign;
    }

    // What the window shows now, and showed on the way.
    const ViewRecord& Record() const { return *this; }
};
