#pragma once

#include <QString>
#include <QWidget>

#include "core/DateTime.h"

class QLabel;
struct TRoomState;

// What the room sees, for the operator at a glance: the span in its look with the caption, the
// start and the end, whether the clock stands, the programme's item, the next one and the offset,
// the message on screen, the audience display and the web server. It keeps nothing: each state
// it is given is shown whole.
class TConsoleGlance : public QWidget {
    Q_OBJECT

public:
    explicit TConsoleGlance(QWidget* parent = nullptr);

    void Show(const TRoomState& state);

private:
    QLabel* AddLabel(const char* name);
    void BuildLayout();
    void ShowSpan(const TRoomState& state);
    void ShowMoments(const TRoomState& state);
    void ShowProgramme(const TRoomState& state);
    void ShowMessage(const TRoomState& state);
    void ShowOutputs(const TRoomState& state);

    QLabel* caption_ = nullptr;
    QLabel* span_ = nullptr;
    QLabel* start_ = nullptr;
    QLabel* end_ = nullptr;
    QLabel* stopped_ = nullptr;
    QLabel* item_ = nullptr;
    QLabel* next_ = nullptr;
    QLabel* offset_ = nullptr;
    QLabel* message_ = nullptr;
    QLabel* audience_ = nullptr;
    QLabel* web_ = nullptr;
    QLabel* mqtt_ = nullptr;
};
