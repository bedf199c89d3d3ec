#pragma once

#include <QObject>

class TClockRequests;
class TRoomStateBuilder;

// What the operator's console works on: the room's state it shows, the clock's requests every
// click goes through, and the other windows it asks for, which the program opens.
class TConsoleDesk : public QObject {
    Q_OBJECT

public:
    // The room and the requests outlive the desk.
    TConsoleDesk(const TRoomStateBuilder& room, TClockRequests& requests,
                 QObject* parent = nullptr);

    const TRoomStateBuilder& Room() const { return room_; }
    TClockRequests& Requests() const { return requests_; }

    void AskWindow(Qt::Key key) { emit windowAsked(key); }
    void ToggleWindow(Qt::Key key) { emit windowToggled(key); }
    void AskControlLink() { emit controlLinkAsked(); }

signals:
    // A button: the window of that key in the main window (F3, F4, F6 to F9) is to open.
    void windowAsked(Qt::Key key);
    // A key pressed in the console: its window is to open or close as in the main window (F3,
    // F4, F6 to F9, F11).
    void windowToggled(Qt::Key key);
    // The QR code a phone controls the clock through is asked for.
    void controlLinkAsked();

private:
    const TRoomStateBuilder& room_;
    TClockRequests& requests_;
};
