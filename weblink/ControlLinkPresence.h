#pragma once

#include <QObject>
#include <memory>

#include "weblink/ControlLinkWindow.h"

class QWidget;

// The control page's address window, made the first time it is asked for and kept while closed.
// It has no key: the operator's own window opens it, and it comes up in front of that window on
// that window's screen, never where the window manager would put a new window, which may be the
// room's display.
class TControlLinkPresence : public QObject {
    Q_OBJECT

public:
    // The switch outlives the presence.
    explicit TControlLinkPresence(TWebSwitch& web, QObject* parent = nullptr);
    ~TControlLinkPresence() override;

    // Opens the window over the asking window (any widget of it).
    void OpenOver(QWidget* asking);
    void Close();
    bool IsOpen() const;

    // Nothing until it was first opened.
    TControlLinkWindow* Window() const { return window_.get(); }

private:
    void PlaceOver(const QWidget* asking);

    TWebSwitch& web_;
    std::unique_ptr<TControlLinkWindow> window_;
};
