/*
 * Checks the help window's text and layout through the text browser inside it. One test searches
 * the plain text for spaces that line breaks in the source would leave between Japanese
 * characters; the other shows the window at two widths and demands that every line fits.
 */
#include "window/HelpViewer.h"

#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBrowser>
#include <QtTest>

namespace {

QTextBrowser* BrowserOf(const THelpViewer& viewer) {
    return viewer.findChild<QTextBrowser*>();
}

}  // namespace

class HelpViewerTest : public QObject {
    Q_OBJECT

private slots:
    void japaneseTextHasNoStraySpaces_data() {
        QTest::addColumn<QString>("pattern");
        // Looks for spaces or tabs with more text after them on the same line; a mark that ends
        // its line does not match.
        QTest::newRow("after a comma") << QStringLiteral("、[ \\t]+\\S");
        QTest::newRow("after a full stop") << QStringLiteral("。[ \\t]+\\S");
        // Needs a character from these ranges on both sides, so 時 刻 is caught while a space beside
        // a Latin word is allowed.
        QTest::newRow("between Japanese characters") << QStringLiteral(
            "[\\x{3000}-\\x{9FFF}\\x{FF00}-\\x{FFEF}][ \\t]+"
            "[\\x{3000}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]");
    }

    // The source's line breaks must not show as spaces, which Japanese text never has.
    void japaneseTextHasNoStraySpaces() {
        QFETCH(QString, pattern);
        THelpViewer viewer;
        const QString text = BrowserOf(viewer)->document()->toPlainText();
        // An empty document would match no pattern and pass, so the text must first prove to be
        // there.
        QVERIFY(text.contains(QStringLiteral("ヘルプ")));
        const QRegularExpressionMatch match = QRegularExpression(pattern).match(text);
        QVERIFY2(!match.hasMatch(),
                 qPrintable(QStringLiteral("stray space in \"%1\"")
                                .arg(text.mid(std::max<qsizetype>(0, match.capturedStart() - 12),
                                              match.capturedLength() + 24))));
    }

    void codeLinesWrapInTheWindow_data() {
        QTest::addColumn<int>("width");
        // Zero keeps the width that the window opens with.
        QTest::newRow("as it opens") << 0;
        QTest::newRow("narrowed") << 400;
    }

    // The command lines wrap with the text: nothing runs off the side to be scrolled to.
    void codeLinesWrapInTheWindow() {
        QFETCH(int, width);
        THelpViewer viewer;
        if (width > 0) {
            viewer.resize(width, viewer.height());
        }
        viewer.show();
        // The text is laid out to the window's width, so the widths are measured only once the
        // window is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QTextBrowser* browser = BrowserOf(viewer);
        // Without a command line in the text the width check would prove nothing about such lines.
        QVERIFY(browser->document()->toPlainText().contains(QStringLiteral("curl -H")));
        QTextDocument* document = browser->document();
        // The ideal width exceeds the text width when some line cannot be broken to fit.
        QVERIFY2(document->idealWidth() <= document->textWidth(),
                 qPrintable(QStringLiteral("a line %1 wide in %2")
                                .arg(document->idealWidth())
                                .arg(document->textWidth())));
        // A scroll range of 0 means that there is nothing to the side to scroll to.
        QCOMPARE(browser->horizontalScrollBar()->maximum(), 0);
    }
};

QTEST_MAIN(HelpViewerTest)
#include "HelpViewerTest.moc"
