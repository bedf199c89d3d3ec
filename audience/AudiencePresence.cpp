/*
 * Carries the state of the clock model, the programme, the examination and the presenter's message
 * to the audience display. The display exists only from Open until its closed signal reaches
 * Closed; in between, each source's signals lead to a Show method that reads the source afresh and
 * passes on its part. These methods do nothing without a display, so signals may come at any time,
 * and Open makes up for what was missed by calling ShowAll. The programme, the examination and the
 * message are optional: their pointers stay null until a Follow method sets them.
 */
#include "audience/AudiencePresence.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "audience/AudienceDisplay.h"
#include "desktop/AudienceScreen.h"
#include "desktop/ScreenSaverInhibitor.h"
#include "model/ClockModel.h"
#include "model/ExamBoard.h"
#include "model/PresenterMessage.h"
#include "model/ProgrammeRunner.h"
#include "widgets/StatusLook.h"

namespace {

// Falls back to the primary screen when no connected screen has the name, as when a remembered
// projector is unplugged.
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

}  // namespace

TAudiencePresence::TAudiencePresence(const TClockModel& model, TAudienceSettings& settings,
                                     QWidget* mainWindow, int flashStepMs, int messageFlashStepMs,
                                     QObject* parent)
    : QObject(parent),
      model_(model),
      settings_(settings),
      mainWindow_(mainWindow),
      flashStepMs_(flashStepMs),
      messageFlashStepMs_(messageFlashStepMs),
      inhibitor_(new TScreenSaverInhibitor(this)) {
    // The caption is sent only from ShowAll, so a change of view mode resends everything.
    connect(&model_, &TClockModel::viewModeChanged, this, &TAudiencePresence::ShowAll);
    connect(&model_, &TClockModel::spanChanged, this, [this] {
        if (display_) {
            display_->ShowSpan(model_.Span());
        }
    });
    connect(&model_, &TClockModel::endChanged, this, &TAudiencePresence::ShowEnd);
    // The layout decides whether the end line is shown, so it leads to the same method as the end
    // itself.
    connect(&model_, &TClockModel::layoutChanged, this, &TAudiencePresence::ShowEnd);
    connect(&model_, &TClockModel::startChanged, this, &TAudiencePresence::ShowStart);
    connect(&model_, &TClockModel::currentChanged, this, &TAudiencePresence::ShowCurrent);
    connect(&model_, &TClockModel::styleChanged, this, &TAudiencePresence::ShowLook);
    connect(&model_, &TClockModel::cueGiven, this, &TAudiencePresence::MarkCue);
}

// A display closed here is deleted at once: the event loop may not run again to do it.
TAudiencePresence::~TAudiencePresence() {
    // Closing can run Closed, which clears display_, so a second pointer is kept for the delete.
    // Being a QPointer, it turns null if the widget is already gone, and deleting null does
    // nothing.
    const QPointer<TAudienceDisplay> display = display_;
    Close();
    delete display;
}

void TAudiencePresence::Follow(const TProgrammeRunner& programme) {
    programme_ = &programme;
    // The three signals must have the same signature to stand in one list. Nothing is shown here
    // at once: a display already open gets the programme at the next of these signals or the next
    // ShowAll.
    for (auto changed : {&TProgrammeRunner::programmeChanged, &TProgrammeRunner::runningChanged,
                         &TProgrammeRunner::offsetChanged}) {
        connect(programme_, changed, this, &TAudiencePresence::ShowProgramme);
    }
}

void TAudiencePresence::FollowExam(const TExamBoard& exam) {
    exam_ = &exam;
    connect(exam_, &TExamBoard::detailsChanged, this, &TAudiencePresence::ShowExam);
    // The finishes travel inside the same TExamDetails as the titles, so either change rebuilds
    // the whole set.
    connect(exam_, &TExamBoard::finishesChanged, this, &TAudiencePresence::ShowExam);
    connect(exam_, &TExamBoard::stoppedChanged, this, &TAudiencePresence::ShowStopped);
    connect(exam_, &TExamBoard::syncChanged, this, &TAudiencePresence::ShowSync);
    ShowAll();
}

void TAudiencePresence::FollowMessage(const TPresenterMessage& message) {
    message_ = &message;
    connect(message_, &TPresenterMessage::changed, this, &TAudiencePresence::ShowMessage);
    ShowMessage();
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
    // Filled before it is shown, so that the room never sees an empty display.
    ShowAll();
    connect(display_, &TAudienceDisplay::closed, this, &TAudiencePresence::Closed);
    const QString screen = ChooseAudienceScreen(QString::fromStdString(settings_.Screen),
                                                mainWindow_->screen()->name(), ScreenNames());
    display_->ShowOn(ScreenNamed(screen));
    // Held until Closed releases it.
    inhibitor_->Inhibit(QStringLiteral("経過時間／残り時間を表示しています"));
}

// Leaves display_ set: the tidying is done in Closed, on the display's signal, so that it is the
// same however the display was closed.
void TAudiencePresence::Close() {
    if (display_) {
        display_->close();
    }
}

TAudienceDisplay* TAudiencePresence::Display() const {
    return display_;
}

bool TAudiencePresence::IsOpen() const {
    // A display that exists but is hidden counts as not open.
    return !display_.isNull() && display_->isVisible();
}

// The screen is remembered only where there was a choice, so that a run without the projector
// does not forget it.
void TAudiencePresence::Closed() {
    if (QGuiApplication::screens().size() >= 2 && display_) {
        // Takes the screen the display is on at closing, which may differ from the one chosen in
        // Open. It must be read before display_ is cleared below.
        settings_.Screen = display_->screen()->name().toStdString();
    }
    inhibitor_->Release();
    display_ = nullptr;
}

void TAudiencePresence::ShowAll() {
    if (!display_) {
        return;
    }
    display_->ShowCaption(model_.Caption());
    display_->ShowSpan(model_.Span());
    ShowEnd();
    ShowStart();
    ShowCurrent();
    ShowLook();
    ShowProgramme();
    ShowExam();
    ShowStopped();
    ShowSync();
    ShowMessage();
}

void TAudiencePresence::ShowEnd() {
    if (display_) {
        const TClockModel::TShownClock& end = model_.EndClock();
        // The clock is passed even when the end is not shown; the last argument alone decides
        // that.
        display_->ShowEnd(end.halfDay, end.clock, model_.Layout().end);
    }
}

void TAudiencePresence::ShowStart() {
    if (display_) {
        const TClockModel::TShownClock& start = model_.StartClock();
        display_->ShowStart(start.halfDay, start.clock);
    }
}

void TAudiencePresence::ShowCurrent() {
    if (display_) {
        const TClockModel::TShownClock& current = model_.CurrentClock();
        display_->ShowCurrent(current.halfDay, current.clock);
    }
}

void TAudiencePresence::ShowLook() {
    if (display_) {
        display_->ApplyLook(LookOf(model_.Style()));
    }
}

// The offset is said only while the programme is not on time, and only once an item runs.
void TAudiencePresence::ShowProgramme() {
    if (!display_ || programme_ == nullptr) {
        return;
    }
    // A negative index means that no item is running; three empty texts take both programme lines
    // away.
    if (programme_->RunningIndex() < 0) {
        display_->ShowProgramme({}, {}, {});
        return;
    }
    // At 0 seconds the text is empty and no offset appears; at 1 or -1 it is OffsetText().
    const QString offset = programme_->OffsetSeconds() == 0 ? QString() : programme_->OffsetText();
    display_->ShowProgramme(programme_->RunningTitle(), programme_->NextTitle(), offset);
}

void TAudiencePresence::ShowExam() {
    if (!display_ || exam_ == nullptr) {
        return;
    }
    if (!exam_->HasDetails()) {
        display_->HideExam();
        return;
    }
    TExamDetails details{exam_->Centre(), exam_->Subject(), exam_->Paper(), {}};
    // The board's order is kept: with two finishes, the exam layout lists the start, the finish if
    // shown, then these two.
    for (const TExamBoard::TFinish& finish : exam_->Finishes()) {
        details.allowances.append({finish.label, finish.clock});
    }
    display_->ShowExam(details);
}

void TAudiencePresence::ShowStopped() {
    if (display_ && exam_ != nullptr) {
        display_->ShowStopped(exam_->Stopped());
    }
}

void TAudiencePresence::ShowSync() {
    if (display_ && exam_ != nullptr) {
        // Only a definite No raises the notice; any other state of the synchronisation hides it.
        display_->ShowSyncNotice(exam_->Sync() == TExamBoard::TSync::No);
    }
}

void TAudiencePresence::ShowMessage() {
    if (display_ && message_ != nullptr) {
        display_->ShowMessage(message_->Text(), message_->Flashing());
    }
}

// The end moment flashes the display, where it is up and the settings let it.
void TAudiencePresence::MarkCue(TAlertCue cue) {
    // The setting is read at each cue, so a change to it counts from the next end without
    // reconnecting.
    if (cue == TAlertCue::End && display_ && settings_.EndFlash) {
        display_->Flash();
    }
}
