#pragma once

#include <QWidget>

#include "core/LaunchOptions.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TConsoleDesk;
class TConsoleGlance;
struct TRoomState;

// The operator's console: what the room sees at a glance, and one click for each thing the
// operator does in a session (start now, stop and resume, a minute less or more, the programme's
// previous and next items, the message, the audience display, the web server, the other
// windows). Every click is a request of the clock, as a command line's is, so that every view
// and the bus follow; what is refused is said in the window. It keeps no state of its own: it
// shows the room's.
class TConsoleWindow : public QWidget {
    Q_OBJECT

public:
    // The desk outlives the window.
    explicit TConsoleWindow(TConsoleDesk& desk, QWidget* parent = nullptr);

private:
    QPushButton* AddButton(const char* name, const QString& text);
    void AddRow(QGridLayout* grid, const QString& title, QHBoxLayout* row);
    QHBoxLayout* BuildClockRow();
    QHBoxLayout* BuildProgrammeRow();
    QHBoxLayout* BuildMessageRow();
    QHBoxLayout* BuildAudienceRow();
    QHBoxLayout* BuildWebRow();
    QHBoxLayout* BuildWindowRow();
    void BuildLayout();
    void AddKeys();
    void ListScreens();

    void Ask(const TLaunchOptions& options);
    void Tell(const TApplyResult& result);
    void StartNow();
    void StopClock(bool stop);
    void AddMinutes(int minutes);
    void Step(TProgrammeOptions::TStep step);
    void ShowMessage();
    void ClearMessage();
    void OpenAudience(bool onChosenScreen);
    void CloseAudience();
    void SwitchWeb(int choice);

    void Follow(const TRoomState& state);
    void EnableFor(const TRoomState& state);
    void CheckWeb(const TRoomState& state);

    TConsoleDesk& desk_;
    TConsoleGlance* glance_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* resume_ = nullptr;
    QPushButton* minusMinute_ = nullptr;
    QPushButton* plusMinute_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
    QLineEdit* messageText_ = nullptr;
    QCheckBox* messageFlash_ = nullptr;
    QPushButton* messageShow_ = nullptr;
    QPushButton* messageClear_ = nullptr;
    QComboBox* screens_ = nullptr;
    QPushButton* audienceClose_ = nullptr;
    QButtonGroup* web_ = nullptr;
    QLabel* refusal_ = nullptr;
};
