#pragma once

#include <QWidget>

#include "audience/ExamLayout.h"
#include "audience/RoomLook.h"

class QHBoxLayout;
class QLabel;
class QScreen;
class QStackedLayout;
class QTimer;
class TCaptionRow;
class TClockLabel;

// A frameless window that covers one screen and shows the room the span, its caption, and
// beneath them the end and the current time, in the looks of the span panel; during an
// examination with details, its own layout (TExamLayout) instead. Escape, F11 or a
// double-click closes it; the pointer hides while it rests.
class TAudienceDisplay : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPointerRestMs = 2000;
    // Six steps: inverted and back three times, about two seconds in all.
    static constexpr int kFlashStepMs = 333;
    static constexpr int kFlashSteps = 6;
    // A flashing message to the presenter swaps its colours once a second while it is up.
    static constexpr int kMessageFlashStepMs = 1000;

    explicit TAudienceDisplay(int pointerRestMs = kPointerRestMs, int flashStepMs = kFlashStepMs,
                              int messageFlashStepMs = kMessageFlashStepMs);

    void ShowCaption(const QString& caption);
    void ShowSpan(const QString& span);
    // A half-day word (empty on the 24-hour clock) and the clock; the end line is hidden while
    // the period has no end.
    void ShowEnd(const QString& halfDay, const QString& clock, bool shown);
    void ShowCurrent(const QString& halfDay, const QString& clock);
    // While a programme runs: its running item's title above the caption, larger than the line
    // beneath the span with the next item's title ("次: …") and the offset when the programme is
    // not on time. All empty: no programme, and neither line is shown.
    void ShowProgramme(const QString& title, const QString& next, const QString& offset);
    // "中断中" beside the caption, in either layout, while the clock is stopped.
    void ShowStopped(bool stopped);
    // An examination's details: the room sees the exam layout in place of the usual one until
    // HideExam brings the usual one back.
    void ShowExam(const TExamDetails& details);
    void HideExam();
    // The start, and the notice that the computer's clock is not synchronised: only the exam
    // layout shows them.
    void ShowStart(const QString& halfDay, const QString& clock);
    void ShowSyncNotice(bool shown);
    // The message to the presenter, large in a band of its own beneath the span in either
    // layout, the span making room for it; empty: none, and the display is as without it.
    void ShowMessage(const QString& message, bool flashing);
    bool IsMessageFlashing() const;
    void ApplyLook(const TRoomLook& look);
    const TRoomLook& Look() const;
    // Swaps the field's and the digits' colours three times over about two seconds, then shows
    // the look applied last.
    void Flash();
    bool IsFlashing() const;
    // Covers the screen and shows itself there.
    void ShowOn(QScreen* screen);

signals:
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* AddLineLabel(QHBoxLayout* line, const QString& text, bool clock);
    bool ExamShown() const;
    void ShowPage(QWidget* page);
    void FitFonts();
    void PaintLook(bool swapped);
    void FlashStep();
    void MessageFlashStep();
    // The height the message takes beneath the span, none without one.
    int FitMessageLines();

    void ShowElided(QLabel* label, const QString& text);
    void ElideProgrammeLines();

    QStackedLayout* pages_ = nullptr;
    QWidget* usualPage_ = nullptr;
    TExamLayout* examPage_ = nullptr;
    QLabel* itemTitle_ = nullptr;
    QLabel* nextItem_ = nullptr;
    QLabel* message_ = nullptr;
    QString messageText_;
    // The seconds last shown, for the page that comes up.
    QString spanText_;
    QString currentHalfDayText_;
    QString currentClockText_;
    QString itemTitleText_;
    QString nextItemText_;
    // The next item's line and the offsets, which make the line beneath the span together.
    QString nextLineText_;
    QString offsetText_;
    TCaptionRow* captionRow_ = nullptr;
    TClockLabel* span_ = nullptr;
    QHBoxLayout* lines_ = nullptr;
    QWidget* endLine_ = nullptr;
    QLabel* endHalfDay_ = nullptr;
    QLabel* endClock_ = nullptr;
    QLabel* currentWord_ = nullptr;
    QLabel* currentHalfDay_ = nullptr;
    QLabel* currentClock_ = nullptr;
    QTimer* pointerRest_ = nullptr;
    QTimer* flashTimer_ = nullptr;
    int flashStep_ = 0;
    bool lookSwapped_ = false;
    QTimer* messageFlash_ = nullptr;
    // A flashing message's band is filled, then framed, then filled again, a step a second.
    bool messageFilled_ = true;
    TRoomLook look_;
    int fittedLength_ = 0;
};
