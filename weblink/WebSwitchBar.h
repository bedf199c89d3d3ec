#pragma once

#include <QWidget>

#include "core/LaunchOptions.h"

class QButtonGroup;
class QLabel;
class QSpinBox;
class TClockRequests;
class TWebSwitch;

// Whom the web server serves, 停止, このコンピューターのみ (127.0.0.1) or ローカルネットワーク
// (0.0.0.0), and on which port: each change is asked of the clock as --web ADDRESS:PORT or
// --no-web would ask it, so that the settings and every view follow. It shows the server as it
// stands, whoever changed it, and beneath it why a change was refused where the server itself
// does not say.
class TWebSwitchBar : public QWidget {
    Q_OBJECT

public:
    enum class TReach { Off, ThisComputer, LocalNetwork };

    // The port a server first turned on here listens on.
    static constexpr int kDefaultPort = 8730;
    // Below it a port is the system's to give.
    static constexpr int kLowestPort = 1024;
    static constexpr int kHighestPort = 65535;

    // Both outlive the bar.
    TWebSwitchBar(TWebSwitch& web, TClockRequests& requests, QWidget* parent);

private:
    void AddReach(TReach reach, const char* name, const QString& text);
    void Follow();
    void ReachChosen(int reach);
    void PortChosen(int port);
    void Ask(const TWebOptions& options);
    TWebOptions ListenOn(const std::string& host) const;
    static TWebOptions Off();

    TWebSwitch& web_;
    TClockRequests& requests_;
    QButtonGroup* reach_ = nullptr;
    QSpinBox* port_ = nullptr;
    QLabel* refusal_ = nullptr;
    // Where the server serves or was asked to, as the switch last showed it.
    TReach reached_ = TReach::Off;
};
