/*
 * Builds the web page's address window from two parts that share the subject's switch: a bar that
 * asks for changes to the server, and beneath it a panel that shows the resulting addresses.
 * Neither part calls the other; both follow the switch's changed signal. Closing the window hides
 * it without destroying it.
 */
#include "weblink/WebLinkWindow.h"

#include <QAction>
#include <QVBoxLayout>

#include "web/WebSwitch.h"
#include "weblink/LinkPanel.h"
#include "weblink/WebLinkSubject.h"
#include "weblink/WebSwitchBar.h"

namespace {

TLinkPanel::TWords PageWords() {
    return {
        .readHeading = QStringLiteral("スマートフォンやタブレットで読み取ります"),
        .thisComputerHeading = QStringLiteral("このコンピューターのブラウザーで開きます"),
        .offDetail = QStringLiteral(
            "「このコンピューターのみ」か「ローカルネットワーク」を選ぶと起動します"),
        .noAddress = QStringLiteral("ページのアドレスがありません"),
        .fieldName = QStringLiteral("ページのアドレス"),
    };
}

}  // namespace

TWebLinkWindow::TWebLinkWindow(const TWebLinkSubject& subject, QWidget* parent)
    : QWidget(parent, Qt::Tool) {
    setWindowTitle(QStringLiteral("Web表示"));
    // The clock ends with its main window, never for want of this one.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new TWebSwitchBar(subject.web, subject.requests, this));
    layout->addWidget(new TLinkPanel(subject.web, &TWebSwitch::PageAddresses, PageWords(), this),
                      1);

    auto* close = new QAction(this);
    close->setObjectName(QStringLiteral("close"));
    close->setShortcuts({QKeySequence(Qt::Key_F6), QKeySequence(Qt::Key_Escape)});
    // Without a menu or button to carry it, the action must be added to the window for its
    // shortcuts to work.
    addAction(close);
    connect(close, &QAction::triggered, this, &QWidget::close);
}
