/*
 * Shows the server's addresses in a scroll area, one row for each: a QR code or a short note on
 * the left, a read-only field with its copy button on the right. The rows are built in the
 * constructor from the list given, so a changed list needs a new widget. Codes come from the web
 * switch, which may open the server's module to draw them. FitToScreen runs last, as it measures
 * the finished rows.
 */
#include "weblink/AddressRows.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "core/WebAddress.h"
#include "web/WebSwitch.h"
#include "weblink/LinkLabels.h"

namespace {

// The room a field leaves about its text, in characters.
constexpr int kFieldPadding = 2;

}  // namespace

TAddressRows::TAddressRows(TWebSwitch& web, const QStringList& addresses, const QString& fieldName,
                           QWidget* parent)
    : QScrollArea(parent), web_(web), fieldName_(fieldName) {
    setObjectName(QStringLiteral("addresses"));
    auto* rows = new QWidget;
    auto* layout = new QVBoxLayout(rows);
    layout->setContentsMargins({});
    for (const QString& address : addresses) {
        layout->addLayout(AddressRow(address, rows));
    }
    // Takes up the spare height, so that a few rows stay together at the top.
    layout->addStretch(1);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(rows);
    FitToScreen();
}

bool TAddressRows::ThisComputerOnly(const QString& address) {
    // The port is left at 0, as the question is about the host.
    return TWebAddress{QUrl(address).host().toStdString(), 0}.Loopback();
}

QLayout* TAddressRows::AddressRow(const QString& address, QWidget* parent) {
    QLineEdit* text = AddressField(address, parent);
    auto* copy = new QPushButton(QStringLiteral("コピー"), parent);
    copy->setObjectName(QStringLiteral("copy"));
    copy->setAccessibleName(QStringLiteral("アドレスをコピー"));
    // Tells the copy buttons of several rows apart for a screen reader, since they share one name.
    copy->setAccessibleDescription(address);
    // The address is captured by value: a click comes after the constructor's list may be gone.
    connect(copy, &QPushButton::clicked, this,
            [address] { QGuiApplication::clipboard()->setText(address); });

    auto* side = new QVBoxLayout;
    side->addWidget(text);
    side->addWidget(copy, 0, Qt::AlignLeft);
    side->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addWidget(CodeOrPlace(address, parent), 0, Qt::AlignTop);
    row->addLayout(side, 1);
    return row;
}

// Read-only, so that the address can be selected but not changed; wide enough to show it whole
// unless, beside its code, it would leave the screen, where it scrolls within the field.
QLineEdit* TAddressRows::AddressField(const QString& address, QWidget* parent) const {
    auto* field = new QLineEdit(address, parent);
    field->setObjectName(QStringLiteral("address"));
    field->setReadOnly(true);
    field->setAccessibleName(fieldName_);
    // Shows an address too long for the field from its beginning.
    field->setCursorPosition(0);
    const QFontMetrics metrics = field->fontMetrics();
    const int whole =
        metrics.horizontalAdvance(address) + kFieldPadding * metrics.averageCharWidth();
    // On a screen 1920 pixels wide the minimum is at most 1152, so an address needing 1500 scrolls
    // within the field.
    field->setMinimumWidth(std::min(whole, screen()->availableGeometry().width() * 3 / 5));
    return field;
}

// A loopback address gets no code: a phone that scanned it would be led to itself.
QLabel* TAddressRows::CodeOrPlace(const QString& address, QWidget* parent) {
    if (ThisComputerOnly(address)) {
        return PlainLabel("thisComputerOnly", QStringLiteral("このコンピューターのみ"), parent);
    }
    return QrCodeLabel(address, parent);
}

QLabel* TAddressRows::QrCodeLabel(const QString& address, QWidget* parent) {
    const QImage code = web_.QrCode(address);
    if (code.isNull()) {
        return PlainLabel("qr", QStringLiteral("QRコードを作れません"), parent);
    }
    QLabel* label = PlainLabel("qr", QString(), parent);
    // The code comes with one pixel a module; the fast scaling repeats pixels, where a smooth one
    // would blur the edges a scanner needs.
    label->setPixmap(QPixmap::fromImage(
        code.scaled(code.size() * kModulePixels, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    label->setAccessibleName(QStringLiteral("QRコード"));
    label->setAccessibleDescription(address);
    return label;
}

void TAddressRows::FitToScreen() {
    const QSize wanted = widget()->sizeHint();
    const int room = screen()->availableGeometry().height() * 2 / 3;
    // Past two thirds of the screen's height the area scrolls, and the bar's width is added so
    // that it takes none from the rows. With 1080 pixels the limit is 720: rows of 900 get 720 and
    // a bar, rows of 500 get 500 and none.
    const int scrollBar = wanted.height() > room ? verticalScrollBar()->sizeHint().width() : 0;
    setMinimumSize(wanted.width() + scrollBar, std::min(wanted.height(), room));
}
