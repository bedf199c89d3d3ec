#include "weblink/WebSwitchBar.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/WebAddress.h"
#include "model/ClockRequests.h"
#include "web/WebSwitch.h"
#include "weblink/LinkLabels.h"

namespace {

const std::string kThisComputer = "127.0.0.1";
const std::string kEveryAddress = "0.0.0.0";

}  // namespace

TWebSwitchBar::TWebSwitchBar(TWebSwitch& web, TClockRequests& requests, QWidget* parent)
    : QWidget(parent), web_(web), requests_(requests), reach_(new QButtonGroup(this)) {
    auto* row = new QHBoxLayout;
    row->addWidget(PlainLabel("server", QStringLiteral("Webサーバー"), this));
    AddReach(TReach::Off, "off", QStringLiteral("停止"));
    AddReach(TReach::ThisComputer, "thisComputer", QStringLiteral("このコンピューターのみ"));
    AddReach(TReach::LocalNetwork, "localNetwork", QStringLiteral("ローカルネットワーク"));
    for (QAbstractButton* button : reach_->buttons()) {
        row->addWidget(button);
    }
    row->addSpacing(fontMetrics().averageCharWidth() * 2);

    port_ = new QSpinBox(this);
    port_->setObjectName(QStringLiteral("port"));
    port_->setRange(kLowestPort, kHighestPort);
    port_->setValue(kDefaultPort);
    // A port typed is taken once it is whole (Return or leaving the field), not digit by digit.
    port_->setKeyboardTracking(false);
    port_->setAccessibleName(QStringLiteral("ポート"));
    QLabel* portLabel = PlainLabel("portLabel", QStringLiteral("ポート"), this);
    portLabel->setBuddy(port_);
    row->addWidget(portLabel);
    row->addWidget(port_);
    row->addStretch(1);

    refusal_ = PlainLabel("refusal", QString(), this);
    refusal_->setWordWrap(true);
    refusal_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addLayout(row);
    layout->addWidget(refusal_);

    connect(reach_, &QButtonGroup::idClicked, this, &TWebSwitchBar::ReachChosen);
    connect(port_, &QSpinBox::valueChanged, this, &TWebSwitchBar::PortChosen);
    connect(&web_, &TWebSwitch::changed, this, &TWebSwitchBar::Follow);
    Follow();
}

void TWebSwitchBar::AddReach(TReach reach, const char* name, const QString& text) {
    auto* button = new QRadioButton(text, this);
    button->setObjectName(QString::fromLatin1(name));
    reach_->addButton(button, static_cast<int>(reach));
}

// The switch shows where the server serves or was asked to; the port stays as chosen here while
// the server is off, for the next time it is turned on.
void TWebSwitchBar::Follow() {
    const TOptionValue<TWebAddress> listen = ParseWebAddress(web_.Listen().toStdString());
    reached_ = TReach::Off;
    if (web_.State() != TWebSwitch::TState::Off && listen.value) {
        reached_ = listen.value->Loopback() ? TReach::ThisComputer : TReach::LocalNetwork;
    }
    reach_->button(static_cast<int>(reached_))->setChecked(true);
    if (listen.value) {
        const QSignalBlocker quiet(port_);
        port_->setValue(listen.value->port);
    }
}

// The reach the server already serves is not asked again, which would drop every viewer; a
// refused one is, as the port may be free by now.
void TWebSwitchBar::ReachChosen(int reach) {
    if (static_cast<TReach>(reach) == reached_ && web_.State() != TWebSwitch::TState::Refused) {
        return;
    }
    switch (static_cast<TReach>(reach)) {
        case TReach::Off:
            Ask(Off());
            break;
        case TReach::ThisComputer:
            Ask(ListenOn(kThisComputer));
            break;
        case TReach::LocalNetwork:
            Ask(ListenOn(kEveryAddress));
            break;
    }
}

// A new port keeps the address the server serves on.
void TWebSwitchBar::PortChosen(int port) {
    const TOptionValue<TWebAddress> listen = ParseWebAddress(web_.Listen().toStdString());
    if (web_.State() == TWebSwitch::TState::Off || !listen.value || listen.value->port == port) {
        return;
    }
    Ask(ListenOn(listen.value->host));
}

// A server that could not listen says why in the window already; any other refusal (a dialog of
// the clock open, the settings not written) is said here, the switch going back to the server as
// it stands.
void TWebSwitchBar::Ask(const TWebOptions& options) {
    TLaunchOptions request;
    request.web = options;
    const TApplyResult result = requests_.Request(request);
    const QString error = QString::fromStdString(result.error);
    const bool saidElsewhere = result.ok || error == web_.Refusal();
    refusal_->setText(saidElsewhere ? QString() : QStringLiteral("切り替えられません: ") + error);
    refusal_->setVisible(!saidElsewhere);
    Follow();
}

TWebOptions TWebSwitchBar::ListenOn(const std::string& host) const {
    TWebOptions options;
    options.listen = TWebAddress{host, port_->value()}.Text();
    return options;
}

TWebOptions TWebSwitchBar::Off() {
    TWebOptions options;
    options.off = true;
    return options;
}
