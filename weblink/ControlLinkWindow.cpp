/*
 * Builds the control page's address window: a bold title, a warning, and a TLinkPanel given the
 * control addresses and this window's words. The constructor does all the work; afterwards the
 * panel follows the server by itself and fits the window to its content. Escape closes the window,
 * which hides it without destroying it, so it can be shown again.
 */
#include "weblink/ControlLinkWindow.h"

#include <QAction>
#include <QLabel>
#include <QVBoxLayout>

#include "web/WebSwitch.h"
#include "weblink/LinkLabels.h"
#include "weblink/LinkPanel.h"

namespace {

const QString kTitle = QStringLiteral("操作用QRコード");
// The title stands out above the warning beneath it.
constexpr qreal kTitleScale = 1.25;

TLinkPanel::TWords ControlWords() {
    return {
        .readHeading = QStringLiteral("操作するスマートフォンで読み取ります"),
        .thisComputerHeading = QStringLiteral("このコンピューターのブラウザーで開きます"),
        .offDetail = QStringLiteral("Web表示のウィンドウ (F6) で起動します"),
        .noAddress = QStringLiteral("操作用のアドレスがありません"),
        .fieldName = QStringLiteral("操作用のアドレス"),
    };
}

}  // namespace

TControlLinkWindow::TControlLinkWindow(TWebSwitch& web, QWidget* parent)
    : QWidget(parent, Qt::Tool) {
    setWindowTitle(kTitle);
    // The clock ends with its main window, never for want of this one.
    setAttribute(Qt::WA_QuitOnClose, false);
    QLabel* title = PlainLabel("title", kTitle, this);
    QFont large = title->font();
    large.setBold(true);
    large.setPointSizeF(large.pointSizeF() * kTitleScale);
    title->setFont(large);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(
        PlainLabel("warning", QStringLiteral("このコードを読み取ると時計を操作できます"), this));
    // The stretch of 1 gives spare height to the panel.
    layout->addWidget(new TLinkPanel(web, &TWebSwitch::ControlAddresses, ControlWords(), this), 1);

    auto* close = new QAction(this);
    close->setObjectName(QStringLiteral("close"));
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    // The shortcut works only once the action belongs to a widget.
    addAction(close);
    connect(close, &QAction::triggered, this, &QWidget::close);
}
