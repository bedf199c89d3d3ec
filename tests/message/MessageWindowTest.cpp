#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "message/MessagePresence.h"
#include "message/MessageWindow.h"
#include "model/PresenterMessage.h"
#include "tests/support/ToolWindowFixture.h"

namespace {

const QString kWrapUp = QStringLiteral("あと5分でまとめてください");

struct MessageParts {
    TPresenterMessage message;
};

// The message, a stand-in for the main window and the message window's presence on it.
struct MessageFixture : MessageParts, ToolWindowFixture<TMessagePresence> {
    MessageFixture() : ToolWindowFixture(message) {}

    QLineEdit* Field() const { return Find<QLineEdit>("text"); }

    // Types the text in place of what the field holds, as the input method hands it over once
    // converted.
    void Type(const QString& text) const {
        QTest::mouseClick(Field(), Qt::LeftButton);
        QTest::keyClick(Field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Field(), Qt::Key_Delete);
        // The whole text arrives as one insertion and not key by key, so tooLongIsCutAndTold meets
        // the length limit in a single step.
        QInputMethodEvent converted;
        converted.setCommitString(text);
        QApplication::sendEvent(Field(), &converted);
    }

    void SetFlashing(bool flashing) const {
        auto* box = Find<QCheckBox>("flashing");
        // A click toggles the box, so it is clicked only when its state differs from the one
        // wanted.
        if (box->isChecked() != flashing) {
            // Half the height in from the left edge lands on the indicator. The default point, the
            // middle of the widget, can miss the clickable part when a layout stretches the box.
            QTest::mouseClick(box, Qt::LeftButton, {},
                              QPoint(box->height() / 2, box->height() / 2));
        }
    }

    void Click(const char* button) const {
        QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton);
    }
};

}  // namespace

class MessageWindowTest : public QObject {
    Q_OBJECT

private slots:
    void f7AndEscapeClose_data() { MessageFixture::AddCloseKeyRows(); }

    // The window closed is kept, with what was typed in it.
    void f7AndEscapeClose() {
        QFETCH(int, key);
        MessageFixture f;
        QVERIFY(f.OpensFirstTime());
        QCOMPARE(f.window->windowTitle(), QStringLiteral("メッセージ"));
        QCOMPARE(QApplication::focusWidget(), f.Field());
        f.Type(kWrapUp);
        QVERIFY(f.ClosesByAndReopens(Qt::Key(key)));
        QCOMPARE(f.Field()->text(), kWrapUp);
        QVERIFY(f.MainWindowKeyCloses());
        QVERIFY(!f.message.Shown());
    }

    void typedMessageIsShown_data() {
        QTest::addColumn<bool>("flashing");
        QTest::addColumn<bool>("byButton");
        QTest::addColumn<QString>("current");
        QTest::newRow("Return") << false << false << "表示中: " + kWrapUp;
        QTest::newRow("Return, flashing") << true << false << "表示中 (点滅): " + kWrapUp;
        QTest::newRow("表示") << false << true << "表示中: " + kWrapUp;
        QTest::newRow("表示, flashing") << true << true << "表示中 (点滅): " + kWrapUp;
    }

    // What is typed goes up as the display shows it, its spaces made single; 消去 takes it off.
    void typedMessageIsShown() {
        QFETCH(bool, flashing);
        QFETCH(bool, byButton);
        QFETCH(QString, current);
        MessageFixture f;
        QVERIFY(f.OpenWindow() != nullptr);
        QCOMPARE(f.Label("current"), QStringLiteral("表示していません"));
        QVERIFY(!f.Find<QPushButton>("clear")->isEnabled());
        QVERIFY2(!f.Find<QPushButton>("show")->isEnabled(), "nothing typed, nothing to show");
        // Spying starts before the box is ticked, so the count of 1 below also proves that ticking
        // and typing alone change nothing in the message.
        QSignalSpy changed(&f.message, &TPresenterMessage::changed);
        f.SetFlashing(flashing);
        // Two spaces in front, two inside and one behind: the outer ones go and the inner pair
        // becomes one.
        f.Type(QStringLiteral("  あと5分で  まとめてください "));
        if (byButton) {
            f.Click("show");
        } else {
            f.Key(Qt::Key_Return);
        }
        QCOMPARE(f.message.Text(), QStringLiteral("あと5分で まとめてください"));
        QCOMPARE(f.message.Flashing(), flashing);
        QCOMPARE(changed.count(), 1);
        // The rows build the label from kWrapUp, which has no space inside, so the text is swapped
        // for the message's own before comparing.
        QCOMPARE(f.Label("current"), QString(current).replace(kWrapUp, f.message.Text()));
        QCOMPARE(f.Label("status"), QString());

        f.Click("clear");
        QVERIFY(!f.message.Shown());
        QVERIFY(!f.message.Flashing());
        QCOMPARE(changed.count(), 2);
        QCOMPARE(f.Label("current"), QStringLiteral("表示していません"));
        QVERIFY(!f.Find<QPushButton>("clear")->isEnabled());
        QVERIFY2(!f.Field()->text().isEmpty(), "the message stays to be shown again");
    }

    // A blank field shows nothing and clears nothing.
    void blankFieldLeavesTheMessage() {
        MessageFixture f;
        // Flashing starts as true, so a blank Return that replaced the message with a steady one
        // would be noticed.
        QVERIFY(f.message.Show(kWrapUp, true).ok);
        QVERIFY(f.OpenWindow() != nullptr);
        f.Type(QStringLiteral("   "));
        f.Key(Qt::Key_Return);
        QCOMPARE(f.message.Text(), kWrapUp);
        QVERIFY(f.message.Flashing());
    }

    // A message put up or taken off elsewhere (the bus, the command line) shows at once.
    void currentFollowsTheMessage() {
        MessageFixture f;
        QVERIFY(f.OpenWindow() != nullptr);
        QVERIFY(f.message.Show(kWrapUp, false).ok);
        // No events are processed between the change and this check, so the label has to follow
        // within the call to Show.
        QCOMPARE(f.Label("current"), "表示中: " + kWrapUp);
        QVERIFY(f.Find<QPushButton>("clear")->isEnabled());
        QVERIFY(f.message.Show(kWrapUp, true).ok);
        QCOMPARE(f.Label("current"), "表示中 (点滅): " + kWrapUp);
        f.message.Clear();
        QCOMPARE(f.Label("current"), QStringLiteral("表示していません"));
    }

    // The field takes no more than the display shows and says so; below that, nothing is said.
    void tooLongIsCutAndTold() {
        MessageFixture f;
        QVERIFY(f.OpenWindow() != nullptr);
        const QString tooLong = QStringLiteral("延").repeated(TPresenterMessage::kMaxLength + 20);
        f.Type(tooLong);
        QCOMPARE(f.Field()->text(), tooLong.left(TPresenterMessage::kMaxLength));
        QVERIFY2(f.Label("status").contains(QString::number(TPresenterMessage::kMaxLength)),
                 qPrintable(f.Label("status")));
        f.Key(Qt::Key_Return);
        QCOMPARE(f.message.Text(), tooLong.left(TPresenterMessage::kMaxLength));
        // One character off the full field brings it just below the limit, where the notice has to
        // go.
        f.Key(Qt::Key_Backspace);
        QCOMPARE(f.Label("status"), QString());
    }
};

QTEST_MAIN(MessageWindowTest)
#include "MessageWindowTest.moc"
