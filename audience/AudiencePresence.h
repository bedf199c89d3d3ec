#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "audience/AudienceDisplay.h"
#include "core/AudienceSettings.h"
#include "model/RoomState.h"

class QWidget;
class TRoomStateBuilder;
class TScreenSaverInhibitor;

// The audience display as the program sees it: opened and closed on request, showing what the
// room sees (the span and its moments, the programme's items, the examination, the stop, the
// clock's trust and the message), placed on the room's screen, and keeping that screen awake
// while it is up.
class TAudiencePresence : public QObject {
    Q_OBJECT

public:
    // The room's state and the settings outlive the presence; the main window is the one whose
    // screen the display avoids.
    TAudiencePresence(const TRoomStateBuilder& room, TAudienceSettings& settings,
                      QWidget* mainWindow, int flashStepMs = TAudienceDisplay::kFlashStepMs,
                      int messageFlashStepMs = TAudienceDisplay::kMessageFlashStepMs,
                      QObject* parent = nullptr);
    ~TAudiencePresence() override;

    void Toggle();
    void Open();
    void Close();
    bool IsOpen() const;
    TAudienceDisplay* Display() const;

signals:
    // A display was just put up; it goes when it closes.
    void opened(QWidget* display);

private:
    void Follow(const TRoomState& state);
    void ShowAll();
    void ShowEnd();
    void ShowStart();
    void ShowCurrent();
    void ShowLook();
    void ShowProgramme();
    void ShowExam();
    void Closed();

    const TRoomStateBuilder& room_;
    TAudienceSettings& settings_;
    QWidget* mainWindow_;
    int flashStepMs_;
    int messageFlashStepMs_;
    TScreenSaverInhibitor* inhibitor_;
    QPointer<TAudienceDisplay> display_;
    // What the display shows.
    TRoomState shown_;
};
