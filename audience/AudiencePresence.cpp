/*
 * Puts up at most one audience display at a time and keeps it in step with the room's state. The
 * state is followed even while no display is up, so opening one can fill it whole from shown_;
 * after that, each new state is compared with the one before and only the differences are passed
 * on. The smaller Show functions read shown_, so it has to hold the new state before they run.
 * Closing runs through the display's closed signal, which saves the screen, lets the screen saver
 * go and drops the pointer.
 */
#include "audience/AudiencePresence.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <utility>

#include "audience/AudienceDisplay.h"
#include "audience/RoomLook.h"
#include "audience/RoomSpan.h"
#include "desktop/AudienceScreen.h"
#include "desktop/ScreenSaverInhibitor.h"
#include "model/RoomStateBuilder.h"

namespace {

// A name that matches no connected screen falls back to the primary one.
QScreen* ScreenNamed(const QString& name) {
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == name) {
            return screen;
        }
    }
    return QGuiApplication::primaryScreen();
}

QStringList ScreenNames() {
    QStringList names;
    for (const QScreen* screen : QGuiApplication::screens()) {
        names.append(screen->name());
    }
    return names;
}

// Compares every field that ShowProgramme reads; a field newly used there must be added here, or
// its changes will not reach the display.
bool SameProgramme(const TRoomState& a, const TRoomState& b) {
    return a.itemIndex == b.itemIndex && a.itemTitle == b.itemTitle && a.nextTitle == b.nextTitle &&
           a.offsetSeconds == b.offsetSeconds && a.programmeEndText == b.programmeEndText &&
           a.itemOffsetSeconds == b.itemOffsetSeconds && a.itemOffsetText == b.itemOffsetText;
}

// The time over the end is said as such only where the span counts it.
TRoomSpan ShownSpanOf(const TRoomState& state) {
    // With a limit passed, the flag is true while the span shows the remaining time and false
    // while it shows the elapsed time.
    return RoomSpanOf(state.caption, state.span,
                      state.overtime && state.hasLimit && !state.showsElapsed);
}

bool SameExam(const TRoomState& a, const TRoomState& b) {
    return a.examShown == b.examShown && a.centre == b.centre && a.subject == b.subject &&
           a.paper == b.paper && a.finishes == b.finishes;
}

}  // namespace

TAudiencePresence::TAudiencePresence(const TRoomStateBuilder& room, TAudienceSettings& settings,
                                     QWidget* mainWindow, int flashStepMs, int messageFlashStepMs,
                                     QObject* parent)
    : QObject(parent),
      room_(room),
      settings_(settings),
      mainWindow_(mainWindow),
      flashStepMs_(flashStepMs),
      messageFlashStepMs_(messageFlashStepMs),
      inhibitor_(new TScreenSaverInhibitor(this)),
      shown_(room.State()) {
    // Connected for the presence's whole life, not just while a display is up, so that shown_ is
    // current whenever one opens.
    connect(&room_, &TRoomStateBuilder::changed, this, &TAudiencePresence::Follow);
}

// A display closed here is deleted at once: the event loop may not run again to do it.
TAudiencePresence::~TAudiencePresence() {
    // Closing clears display_ through Closed, so a second pointer is kept for the delete. Being a
    // QPointer, it turns null if the display has already gone, and deleting null does nothing.
    const QPointer<TAudienceDisplay> display = display_;
    Close();
    delete display;
}

void TAudiencePresence::Toggle() {
    if (IsOpen()) {
        Close();
    } else {
        Open();
    }
}

void TAudiencePresence::Open() {
    if (IsOpen()) {
        return;
    }
    display_ =
        new TAudienceDisplay(TAudienceDisplay::kPointerRestMs, flashStepMs_, messageFlashStepMs_);
    // Filled before it is shown, so that it comes up with the current state.
    ShowAll();
    connect(display_, &TAudienceDisplay::closed, this, &TAudiencePresence::Closed);
    const QString screen = ChooseAudienceScreen(QString::fromStdString(settings_.Screen),
                                                mainWindow_->screen()->name(), ScreenNames());
    display_->ShowOn(ScreenNamed(screen));
    inhibitor_->Inhibit(QStringLiteral("経過時間／残り時間を表示しています"));
    emit opened(display_);
}

void TAudiencePresence::Close() {
    if (display_) {
        // The signal arrives during this call, so display_ is already null when it returns.
        display_->close();
    }
}

TAudienceDisplay* TAudiencePresence::Display() const {
    return display_;
}

bool TAudiencePresence::IsOpen() const {
    return !display_.isNull() && display_->isVisible();
}

// The screen is remembered only where there was a choice, so that a run without the projector
// does not forget it.
void TAudiencePresence::Closed() {
    if (QGuiApplication::screens().size() >= 2 && display_) {
        settings_.Screen = display_->screen()->name().toStdString();
    }
    inhibitor_->Release();
    // The window itself is deleted later, by its delete-on-close attribute. Clearing the pointer
    // now stops Follow from updating it and lets Open make a new one at once.
    display_ = nullptr;
}

// Only what changed is shown anew; the end moment flashes the display, where the settings
// let it.
void TAudiencePresence::Follow(const TRoomState& state) {
    // Stored before the check for a display, so that changes made while none is up are there at
    // the next opening.
    const TRoomState before = std::exchange(shown_, state);
    if (!display_) {
        return;
    }
    // The texts as shown are compared, not the raw caption and span, because the overtime flags
    // take part in them too.
    const TRoomSpan span = ShownSpanOf(state);
    const TRoomSpan spanBefore = ShownSpanOf(before);
    if (span.caption != spanBefore.caption) {
        display_->ShowCaption(span.caption);
    }
    if (span.span != spanBefore.span) {
        display_->ShowSpan(span.span);
    }
    if (state.end != before.end || state.endToTheSecond != before.endToTheSecond ||
        state.endPanel != before.endPanel) {
        ShowEnd();
    }
    if (state.start != before.start || state.startToTheSecond != before.startToTheSecond) {
        ShowStart();
    }
    if (state.current != before.current) {
        ShowCurrent();
    }
    if (state.look != before.look) {
        ShowLook();
    }
    if (!SameProgramme(state, before)) {
        ShowProgramme();
    }
    if (!SameExam(state, before)) {
        ShowExam();
    }
    if (state.stopped != before.stopped) {
        display_->ShowStopped(state.stopped);
    }
    if (state.sync != before.sync) {
        display_->ShowSyncNotice(state.sync == TExamBoard::TSync::No);
    }
    if (state.message != before.message || state.messageFlashing != before.messageFlashing) {
        display_->ShowMessage(state.message, state.messageFlashing);
    }
    // The count of ends must grow: from 2 to 3 flashes, from 3 back to 0 does not, and two ends in
    // one update flash once. This comes last so that the flash swaps the colours of the look just
    // applied.
    if (state.ends > before.ends && settings_.EndFlash) {
        display_->Flash();
    }
}

// Does not flash: ends that passed before the display opened are not replayed.
void TAudiencePresence::ShowAll() {
    const TRoomSpan span = ShownSpanOf(shown_);
    display_->ShowCaption(span.caption);
    display_->ShowSpan(span.span);
    ShowEnd();
    ShowStart();
    ShowCurrent();
    ShowLook();
    ShowProgramme();
    ShowExam();
    display_->ShowStopped(shown_.stopped);
    display_->ShowSyncNotice(shown_.sync == TExamBoard::TSync::No);
    display_->ShowMessage(shown_.message, shown_.messageFlashing);
}

void TAudiencePresence::ShowEnd() {
    display_->ShowEnd(shown_.end.halfDay, shown_.endToTheSecond, shown_.endPanel);
}

void TAudiencePresence::ShowStart() {
    display_->ShowStart(shown_.start.halfDay, shown_.startToTheSecond);
}

void TAudiencePresence::ShowCurrent() {
    display_->ShowCurrent(shown_.current.halfDay, shown_.current.clock);
}

void TAudiencePresence::ShowLook() {
    // The theme is read from the settings at each call, while the status comes from the room's
    // state.
    display_->ApplyLook(RoomLookOf(settings_.Theme, shown_.look));
}

// How late the item started and when the programme will end are each said only while not on
// time, and only once an item runs.
void TAudiencePresence::ShowProgramme() {
    if (shown_.itemIndex < 0) {
        display_->ShowProgramme({}, {}, {});
        return;
    }
    // With an item offset of 0 and a programme offset of 120, only the programme's end text is
    // given; with both at 0 the joined text is empty and the display leaves the offsets out.
    QStringList offsets;
    if (shown_.itemOffsetSeconds != 0) {
        offsets.append(shown_.itemOffsetText);
    }
    if (shown_.offsetSeconds != 0) {
        offsets.append(shown_.programmeEndText);
    }
    display_->ShowProgramme(shown_.itemTitle, shown_.nextTitle, offsets.join(QStringLiteral("　")));
}

void TAudiencePresence::ShowExam() {
    if (!shown_.examShown) {
        display_->HideExam();
        return;
    }
    TExamDetails details{shown_.centre, shown_.subject, shown_.paper, {}};
    for (const TExamBoard::TFinish& finish : shown_.finishes) {
        // The order is kept, as the exam layout places the allowances in the order given.
        details.allowances.append({finish.label, finish.clock});
    }
    display_->ShowExam(details);
}
