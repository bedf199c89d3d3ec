/*
 * Opens the version dialog, reads its labels through DialogDriver and closes it by OK or the close
 * box.
 */
#include <QLabel>
#include <QtTest>

#include "dialogs/VersionDlg.h"
#include "tests/dialogs/DialogDriver.h"

class VersionDlgTest : public QObject {
    Q_OBJECT

private slots:
    void showsIconNameAndCopyright() {
        TVersionForm dialog(nullptr);
        DialogDriver d(dialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("バージョン情報"));
        QCOMPARE(d.Find<QLabel>("Lversion")->text(), QStringLiteral("Pavrelo Version 1.0"));
        QVERIFY(d.Find<QLabel>("Lcopyright")->text().startsWith(QStringLiteral("Copyright")));
        const QPixmap icon = d.Find<QLabel>("Iapp")->pixmap();
        QCOMPARE(icon.size(), QSize(48, 48));
        // The alpha channel lets the background show through around the icon.
        QVERIFY(icon.hasAlphaChannel());
    }

    void okAndCloseBoxBothCancel_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("ok") << false;
        QTest::newRow("close box") << true;
    }

    // OK ends as Rejected, the same as the close box. Rejected is also a dialog's result before it
    // closes, so the visibility check is what proves the closing.
    void okAndCloseBoxBothCancel() {
        QFETCH(bool, closeBox);
        TVersionForm dialog(nullptr);
        dialog.show();
        if (closeBox) {
            dialog.close();
        } else {
            DialogDriver(dialog).Press("OKBtn");
        }
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(VersionDlgTest)
#include "VersionDlgTest.moc"
