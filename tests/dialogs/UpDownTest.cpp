#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include "UpDown.h"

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
        upDown.SetMax(2050);
        upDown.SetMin(2013);
        upDown.SetAssociate(&edit);
        upDown.SetPosition(2049);
        QSignalSpy clicks(&upDown, &TUpDown::clicked);
        QTest::keyClick(&upDown, Qt::Key_Up);
        QCOMPARE(edit.text(), QStringLiteral("2050"));
        QTest::keyClick(&upDown, Qt::Key_Up);
        QCOMPARE(upDown.Position(), 2050);
        QCOMPARE(clicks.count(), 1);

        const auto buttons = upDown.findChildren<QToolButton*>();
        QToolButton* down = buttons[0]->arrowType() == Qt::DownArrow ? buttons[0] : buttons[1];
        QTest::mouseClick(down, Qt::LeftButton);
        QCOMPARE(edit.text(), QStringLiteral("2049"));
        QCOMPARE(clicks.count(), 2);
    }
};

QTEST_MAIN(UpDownTest)
#include "UpDownTest.moc"
