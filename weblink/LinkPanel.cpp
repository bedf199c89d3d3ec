/*
 * Shows one page's addresses, or a notice in their place, in step with the server. The switch's
 * changed signal marks the content stale; a visible panel rebuilds at once, a hidden one waits for
 * its next show event. Rebuilding replaces the whole content widget with one made from the
 * switch's present state, so nothing in it is updated in place.
 */
#include "weblink/LinkPanel.h"

#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "web/WebSwitch.h"
#include "weblink/AddressRows.h"
#include "weblink/LinkLabels.h"

namespace {

// The notice's width in characters.
constexpr int kNoticeChars = 50;

constexpr Qt::TextInteractionFlags kSelectable =
    Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;

}  // namespace

// Nothing is built here: stale_ starts true, so the first show makes the content.
TLinkPanel::TLinkPanel(TWebSwitch& web, TAddresses addresses, TWords words, QWidget* parent)
    : QWidget(parent), web_(web), addresses_(addresses), words_(std::move(words)) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins({});
    connect(&web_, &TWebSwitch::changed, this, &TLinkPanel::Follow);
}

void TLinkPanel::showEvent(QShowEvent* event) {
    if (stale_) {
        Rebuild();
    }
    QWidget::showEvent(event);
}

void TLinkPanel::Follow() {
    stale_ = true;
    if (isVisible()) {
        Rebuild();
    }
}

void TLinkPanel::Rebuild() {
    stale_ = false;
    // Null on the first build, which delete allows. Later it takes the old labels and rows along
    // as children and leaves the layout empty for the new content.
    delete content_;
    content_ = MakeContent();
    layout_->addWidget(content_);
    // Shown now rather than after the event loop, as the layout would, so that the window's size
    // can be fitted to it.
    content_->show();
    window()->adjustSize();
}

QWidget* TLinkPanel::MakeContent() {
    if (web_.State() == TWebSwitch::TState::Listening) {
        return AddressList();
    }
    if (web_.State() == TWebSwitch::TState::Refused) {
        return Notice(QStringLiteral("Webサーバーを起動できません"), web_.Refusal());
    }
    return Notice(QStringLiteral("Webサーバーは止まっています"), words_.offDetail);
}

QWidget* TLinkPanel::Notice(const QString& heading, const QString& detail) {
    auto* notice = new QWidget(this);
    QLabel* detailLabel = PlainLabel("detail", detail, notice);
    // Wide enough for the usual reasons on one line, wrapping the long ones.
    detailLabel->setWordWrap(true);
    // With an average character of 7 pixels, the detail is at least 350 pixels wide.
    detailLabel->setMinimumWidth(detailLabel->fontMetrics().averageCharWidth() * kNoticeChars);
    detailLabel->setTextInteractionFlags(kSelectable);
    auto* layout = new QVBoxLayout(notice);
    layout->setContentsMargins({});
    layout->addWidget(HeadingLabel(heading, notice));
    layout->addWidget(detailLabel);
    return notice;
}

QWidget* TLinkPanel::AddressList() {
    const QStringList addresses = (web_.*addresses_)();
    if (addresses.isEmpty()) {
        return Notice(QStringLiteral("Webサーバーは動いています"), words_.noAddress);
    }
    // One address that a phone can reach is enough: with one local and one network address, all_of
    // is false and readable is true.
    const bool readable =
        !std::all_of(addresses.begin(), addresses.end(), &TAddressRows::ThisComputerOnly);
    auto* list = new QWidget(this);
    auto* layout = new QVBoxLayout(list);
    layout->setContentsMargins({});
    layout->addWidget(
        HeadingLabel(readable ? words_.readHeading : words_.thisComputerHeading, list));
    layout->addWidget(new TAddressRows(web_, addresses, words_.fieldName, list), 1);
    return list;
}
