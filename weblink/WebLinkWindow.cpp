#include "weblink/WebLinkWindow.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "web/WebSwitch.h"

namespace {

// The notice's width in characters, and the room a field leaves about its text.
constexpr int kNoticeChars = 50;
constexpr int kFieldPadding = 2;

constexpr Qt::TextInteractionFlags kSelectable =
    Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;

QLabel* NewLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Addresses and the program's reasons are shown as they are, never read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* Heading(const QString& text, QWidget* parent) {
    QLabel* heading = NewLabel("heading", text, parent);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    return heading;
}

}  // namespace

TWebLinkWindow::TWebLinkWindow(TWebSwitch& web, QWidget* parent)
    : QWidget(parent, Qt::Tool), web_(web) {
    setWindowTitle(QStringLiteral("Web表示"));
    // The clock ends with its main window, never for want of this one.
    setAttribute(Qt::WA_QuitOnClose, false);
    layout_ = new QVBoxLayout(this);
    connect(&web_, &TWebSwitch::changed, this, &TWebLinkWindow::Follow);

    auto* close = new QAction(this);
    close->setObjectName(QStringLiteral("close"));
    close->setShortcuts({QKeySequence(Qt::Key_F6), QKeySequence(Qt::Key_Escape)});
    addAction(close);
    connect(close, &QAction::triggered, this, &QWidget::close);
}

void TWebLinkWindow::showEvent(QShowEvent* event) {
    if (stale_) {
        Rebuild();
    }
    QWidget::showEvent(event);
}

void TWebLinkWindow::Follow() {
    stale_ = true;
    if (isVisible()) {
        Rebuild();
    }
}

void TWebLinkWindow::Rebuild() {
    stale_ = false;
    delete content_;
    content_ = MakeContent();
    layout_->addWidget(content_);
    // Shown now rather than after the event loop, as the layout would, so that the window's size
    // can be fitted to it.
    content_->show();
    adjustSize();
}

QWidget* TWebLinkWindow::MakeContent() {
    if (web_.State() == TWebSwitch::TState::Listening) {
        return AddressList();
    }
    if (web_.State() == TWebSwitch::TState::Refused) {
        return Notice(QStringLiteral("Webサーバーを起動できません"), web_.Refusal());
    }
    return Notice(QStringLiteral("Webサーバーは止まっています"),
                  QStringLiteral("--web 127.0.0.1:8730 で起動します"));
}

QWidget* TWebLinkWindow::Notice(const QString& heading, const QString& detail) {
    auto* notice = new QWidget(this);
    QLabel* detailLabel = NewLabel("detail", detail, notice);
    // Wide enough for the usual reasons on one line, wrapping the long ones.
    detailLabel->setWordWrap(true);
    detailLabel->setMinimumWidth(detailLabel->fontMetrics().averageCharWidth() * kNoticeChars);
    detailLabel->setTextInteractionFlags(kSelectable);
    auto* layout = new QVBoxLayout(notice);
    layout->setContentsMargins({});
    layout->addWidget(Heading(heading, notice));
    layout->addWidget(detailLabel);
    return notice;
}

QWidget* TWebLinkWindow::AddressList() {
    const QStringList addresses = web_.PageAddresses();
    if (addresses.isEmpty()) {
        return Notice(QStringLiteral("Webサーバーは動いています"),
                      QStringLiteral("ページのアドレスがありません"));
    }
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins({});
    layout->addWidget(Heading(QStringLiteral("スマートフォンやタブレットで読み取ります"), page));
    layout->addWidget(ScrollingRows(addresses, page), 1);
    return page;
}

QScrollArea* TWebLinkWindow::ScrollingRows(const QStringList& addresses, QWidget* parent) {
    auto* rows = new QWidget;
    auto* layout = new QVBoxLayout(rows);
    layout->setContentsMargins({});
    for (const QString& address : addresses) {
        layout->addLayout(AddressRow(address, rows));
    }
    layout->addStretch(1);
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("addresses"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(rows);
    FitToScreen(scroll);
    return scroll;
}

QLayout* TWebLinkWindow::AddressRow(const QString& address, QWidget* parent) {
    QLineEdit* text = AddressField(address, parent);
    auto* copy = new QPushButton(QStringLiteral("コピー"), parent);
    copy->setObjectName(QStringLiteral("copy"));
    copy->setAccessibleName(QStringLiteral("アドレスをコピー"));
    copy->setAccessibleDescription(address);
    connect(copy, &QPushButton::clicked, this,
            [address] { QGuiApplication::clipboard()->setText(address); });

    auto* side = new QVBoxLayout;
    side->addWidget(text);
    side->addWidget(copy, 0, Qt::AlignLeft);
    side->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addWidget(QrCodeLabel(address, parent), 0, Qt::AlignTop);
    row->addLayout(side, 1);
    return row;
}

// Read-only, so that the address can be selected but not changed; wide enough to show it whole
// unless, beside its code, it would leave the screen, where it scrolls within the field.
QLineEdit* TWebLinkWindow::AddressField(const QString& address, QWidget* parent) const {
    auto* field = new QLineEdit(address, parent);
    field->setObjectName(QStringLiteral("address"));
    field->setReadOnly(true);
    field->setAccessibleName(QStringLiteral("ページのアドレス"));
    field->setCursorPosition(0);
    const QFontMetrics metrics = field->fontMetrics();
    const int whole =
        metrics.horizontalAdvance(address) + kFieldPadding * metrics.averageCharWidth();
    field->setMinimumWidth(std::min(whole, screen()->availableGeometry().width() * 3 / 5));
    return field;
}

QLabel* TWebLinkWindow::QrCodeLabel(const QString& address, QWidget* parent) {
    const QImage code = web_.QrCode(address);
    if (code.isNull()) {
        return NewLabel("qr", QStringLiteral("QRコードを作れません"), parent);
    }
    QLabel* label = NewLabel("qr", QString(), parent);
    label->setPixmap(QPixmap::fromImage(
        code.scaled(code.size() * kModulePixels, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    label->setAccessibleName(QStringLiteral("QRコード"));
    label->setAccessibleDescription(address);
    return label;
}

// Every address is shown whole where the screen has room for all of them; beyond that they
// scroll.
void TWebLinkWindow::FitToScreen(QScrollArea* scroll) const {
    const QSize wanted = scroll->widget()->sizeHint();
    const int room = screen()->availableGeometry().height() * 2 / 3;
    const int scrollBar =
        wanted.height() > room ? scroll->verticalScrollBar()->sizeHint().width() : 0;
    scroll->setMinimumSize(wanted.width() + scrollBar, std::min(wanted.height(), room));
}
