#pragma once

#include <QObject>
#include <memory>

class QWidget;
class TWebLinkWindow;
class TWebSwitch;

// The web page's address window as the program sees it: made the first time it is asked for,
// opened and closed by F6 in the main window (a key in no menu) and by F6 or Escape in itself,
// and kept while closed. It is a window of its own, not the main window's child, so that the
// main window's keys do not act in it.
class TWebLinkPresence : public QObject {
    Q_OBJECT

public:
    // The web server's switch and the main window outlive the presence.
    TWebLinkPresence(TWebSwitch& web, QWidget* mainWindow, QObject* parent = nullptr);
    ~TWebLinkPresence() override;

    void Toggle();
    void Open();
    void Close();
    bool IsOpen() const;
    // Nothing until it was first opened.
    TWebLinkWindow* Window() const;

private:
    TWebSwitch& web_;
    std::unique_ptr<TWebLinkWindow> window_;
};
