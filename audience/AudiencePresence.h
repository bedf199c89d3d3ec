#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "audience/AudienceDisplay.h"
#include "core/AlertCue.h"
#include "core/AudienceSettings.h"

class QWidget;
class TClockModel;
class TExamBoard;
class TPresenterMessage;
class TProgrammeRunner;
class TScreenSaverInhibitor;

// The audience display as the program sees it: opened and closed on request, showing what the
// clock model holds, placed on the room's screen, and keeping that screen awake while it is up.
class TAudiencePresence : public QObject {
    Q_OBJECT

public:
    // The model and the settings outlive the presence; the main window is the one whose screen
    // the display avoids.
    TAudiencePresence(const TClockModel& model, TAudienceSettings& settings, QWidget* mainWindow,
                      int flashStepMs = TAudienceDisplay::kFlashStepMs,
                      int messageFlashStepMs = TAudienceDisplay::kMessageFlashStepMs,
                      QObject* parent = nullptr);
    ~TAudiencePresence() override;

    // Shows the programme's running and next items while it runs; the runner outlives the
    // presence.
    void Follow(const TProgrammeRunner& programme);
    // Shows the examination's layout while it has details, the stop, and the notice that the
    // computer's clock is not synchronised; the board outlives the presence.
    void FollowExam(const TExamBoard& exam);
    // Shows the message to the presenter while there is one, flashing if asked; the message
    // outlives the presence.
    void FollowMessage(const TPresenterMessage& message);

    void Toggle();
    void Open();
    void Close();
    bool IsOpen() const;
    TAudienceDisplay* Display() const;

private:
    void ShowAll();
    void ShowEnd();
    void ShowStart();
    void ShowCurrent();
    void ShowLook();
    void ShowProgramme();
    void ShowExam();
    void ShowStopped();
    void ShowSync();
    void ShowMessage();
    void MarkCue(TAlertCue cue);
    void Closed();

    const TClockModel& model_;
    TAudienceSettings& settings_;
    QWidget* mainWindow_;
    int flashStepMs_;
    int messageFlashStepMs_;
    TScreenSaverInhibitor* inhibitor_;
    QPointer<TAudienceDisplay> display_;
    const TProgrammeRunner* programme_ = nullptr;
    const TExamBoard* exam_ = nullptr;
    const TPresenterMessage* message_ = nullptr;
};
