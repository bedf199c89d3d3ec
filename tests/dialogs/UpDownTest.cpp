/*
 * Checks TUpDown, a control that holds an integer within a range and keeps the text of an
 * associated QLineEdit in step with it. Cases move the position by SetPosition, by a narrower
 * range, by arrow keys on the control or in the box, or by a mouse click, and compare Position
 * with the text. A QSignalSpy counts clicked, which comes once for a step that moves the position
 * and not at all at a limit. The last case compares pictures of the control with and without the
 * focus.
 */
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include "dialogs/UpDown.h"

class UpDownTest : public QObject {
    Q_OBJECT

private slots:
    void positionIsHeldWithinTheRange_data() {
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("held");
        QTest::newRow("inside") << 7 << 7;
        QTest::newRow("below") << -3 << 1;
        QTest::newRow("above") << 99 << 12;
        QTest::newRow("lowest") << 1 << 1;
        QTest::newRow("highest") << 12 << 12;
    }

    // A value beyond a limit is held at that limit: with 1 to 12, -3 becomes 1 and 99 becomes 12.
    // The box must show the held value, not the one asked for.
    void positionIsHeldWithinTheRange() {
        QFETCH(int, set);
        QFETCH(int, held);
        QLineEdit edit;
        TUpDown upDown;
        upDown.SetMin(1);
        upDown.SetMax(12);
        upDown.SetAssociate(&edit);
        upDown.SetPosition(set);
        QCOMPARE(upDown.Position(), held);
        QCOMPARE(edit.text(), QString::number(held));
    }

    // Lowering the maximum below the position pulls the position along and rewrites the box, with
    // no further SetPosition.
    void narrowingTheRangeMovesThePosition() {
        QLineEdit edit;
        TUpDown upDown;
        upDown.SetMax(31);
        upDown.SetAssociate(&edit);
        upDown.SetPosition(31);
        upDown.SetMax(28);
        QCOMPARE(upDown.Position(), 28);
        QCOMPARE(edit.text(), QStringLiteral("28"));
    }

    void stepsByOneWithoutWrapping() {
        QLineEdit edit;
        TUpDown upDown;
        // Raising the maximum first keeps the minimum from passing it, whatever maximum the
        // control starts with.
        upDown.SetMax(2050);
        upDown.SetMin(2013);
        upDown.SetAssociate(&edit);
        upDown.SetPosition(2049);
        QSignalSpy clicks(&upDown, &TUpDown::clicked);
        QTest::keyClick(&upDown, Qt::Key_Up);
        QCOMPARE(edit.text(), QStringLiteral("2050"));
        QTest::keyClick(&upDown, Qt::Key_Up);
        QCOMPARE(upDown.Position(), 2050);
        // The first Up went from 2049 to 2050 and was reported. The second met the maximum: it
        // neither wrapped round to 2013 nor counted as a click.
        QCOMPARE(clicks.count(), 1);

        const auto buttons = upDown.findChildren<QToolButton*>();
        // The down button is told by its arrow, so the order in which findChildren returns the two
        // does not matter.
        QToolButton* down = buttons[0]->arrowType() == Qt::DownArrow ? buttons[0] : buttons[1];
        QTest::mouseClick(down, Qt::LeftButton);
        QCOMPARE(edit.text(), QStringLiteral("2049"));
        QCOMPARE(clicks.count(), 2);
    }

    void arrowKeysInTheBoxStepIt_data() {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("to");
        QTest::newRow("up") << Qt::Key_Up << 5 << true << 6;
        QTest::newRow("down") << Qt::Key_Down << 5 << true << 4;
        QTest::newRow("up at the top") << Qt::Key_Up << 12 << true << 12;
        QTest::newRow("down at the bottom") << Qt::Key_Down << 1 << true << 1;
        // The box itself stays enabled and receives the key; it is the disabled control that must
        // not react.
        QTest::newRow("up-down disabled") << Qt::Key_Up << 5 << false << 5;
    }

    void arrowKeysInTheBoxStepIt() {
        QFETCH(Qt::Key, key);
        QFETCH(int, from);
        QFETCH(bool, enabled);
        QFETCH(int, to);
        QLineEdit edit;
        TUpDown upDown;
        upDown.SetMin(1);
        upDown.SetMax(12);
        upDown.SetAssociate(&edit);
        upDown.SetPosition(from);
        upDown.setEnabled(enabled);
        QSignalSpy clicks(&upDown, &TUpDown::clicked);
        QTest::keyClick(&edit, key);
        QCOMPARE(upDown.Position(), to);
        QCOMPARE(edit.text(), QString::number(to));
        // A step that moves nothing is not reported, so the rows at a limit and the disabled one
        // expect no click.
        QCOMPARE(clicks.count(), to == from ? 0 : 1);
    }

    // Associating a second box must release the first: Up in it no longer steps, yet it goes on
    // taking ordinary text.
    void anotherBoxTakesOverTheKeys() {
        QLineEdit first;
        QLineEdit second;
        TUpDown upDown;
        upDown.SetAssociate(&first);
        upDown.SetAssociate(&second);
        QTest::keyClick(&first, Qt::Key_Up);
        QCOMPARE(upDown.Position(), 0);
        QTest::keyClicks(&first, QStringLiteral("7"));
        // The 0 was written when the box was associated. The 7 typed behind it stays as typed, so
        // nothing rewrites the text any more.
        QCOMPARE(first.text(), QStringLiteral("07"));
        QTest::keyClick(&second, Qt::Key_Up);
        QCOMPARE(upDown.Position(), 1);
        QCOMPARE(second.text(), QStringLiteral("1"));
    }

    // With the focus, the outermost ring of pixels must take the palette's highlight colour, and
    // without it the old picture must return. The line edit is there to hold the focus in the
    // meantime.
    void focusIsMarkedByAFrame() {
        QWidget window;
        auto* edit = new QLineEdit(&window);
        edit->setGeometry(0, 0, 30, 21);
        auto* upDown = new TUpDown(&window);
        upDown->setGeometry(30, 0, 16, 21);
        window.show();
        // An inactive window gives no widget the focus, so hasFocus would stay false without this
        // wait.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        const QImage unfocused = upDown->grab().toImage();
        upDown->setFocus();
        QTRY_VERIFY(upDown->hasFocus());
        const QImage focused = upDown->grab().toImage();
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        const QImage focusLeft = upDown->grab().toImage();

        QVERIFY(focused != unfocused);
        QCOMPARE(focusLeft, unfocused);
        const QColor highlight = upDown->palette().color(QPalette::Highlight);
        const int right = upDown->width() - 1;
        const int bottom = upDown->height() - 1;
        int marked = 0;
        for (int y = 0; y <= bottom; ++y) {
            for (int x = 0; x <= right; ++x) {
                // Skips the inside: of the 16 by 21 pixels, those with x 0 or 15 or y 0 or 20 are
                // checked.
                if (x != 0 && y != 0 && x != right && y != bottom) {
                    continue;
                }
                QCOMPARE(focused.pixelColor(x, y), highlight);
                // Ring pixels that had the highlight colour without the focus would make the
                // comparison above prove little, so their count has to be 0.
                marked += unfocused.pixelColor(x, y) == highlight ? 1 : 0;
            }
        }
        QCOMPARE(marked, 0);
    }
};

QTEST_MAIN(UpDownTest)
#include "UpDownTest.moc"
