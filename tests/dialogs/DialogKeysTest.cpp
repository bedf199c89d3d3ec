/*
 * Checks what Return, keypad Enter, Escape and Space do in three dialogs, depending on which
 * control has the focus. A table of focus cases is crossed with the keys into data rows, and for
 * each row the form is opened afresh, sent one key and checked for its visibility, its finished
 * signal and its result code. One control is changed before the key is sent, so for the forms that
 * give a result the test can also tell whether the change was handed on or dropped.
 */
#include <QSignalSpy>
#include <QtTest>
#include <functional>
#include <memory>
#include <utility>

#include "dialogs/SettingDlg.h"
#include "dialogs/TimeAlterDlg.h"
#include "dialogs/VersionDlg.h"
#include "tests/core/FakeTimeSource.h"
#include "tests/dialogs/DialogDriver.h"

namespace {

enum class Form { Settings, StartTime, About };
enum class Outcome { StillOpen, Accepted, Rejected };

const TDateTime kLaunch = At(2013, 3, 1, 10, 23, 45);
const TDateTime kStart = At(2013, 3, 1, 10, 23);
const FakeTimeSource kOpened(At(2013, 3, 1, 10, 30));

// A form open on the given data, with one change already made in its controls so that a
// confirmed result would show it.
struct OpenedForm {
    std::unique_ptr<QDialog> dialog;
    // Whether the dialog's result differs from the data it was given; empty for a form that
    // gives no result.
    std::function<bool()> resultChanged;
};

OpenedForm Open(Form form) {
    switch (form) {
        case Form::Settings: {
            const TClockSettings given;
            auto dialog = std::make_unique<TSettingForm>(nullptr, given, QString());
            DialogDriver(*dialog).StepUp("UDhour");
            // Taken before the move below: moving the unique_ptr leaves the form at the same
            // address, so the pointer in the lambda stays good for as long as OpenedForm holds the
            // dialog.
            const TSettingForm* opened = dialog.get();
            return {std::move(dialog), [opened, given] { return opened->Result() != given; }};
        }
        case Form::StartTime: {
            auto dialog = std::make_unique<TTimeAlterForm>(nullptr, kStart, kLaunch, kOpened);
            DialogDriver(*dialog).StepDown("UDhour");
            const TTimeAlterForm* opened = dialog.get();
            return {std::move(dialog), [opened] { return opened->ChosenStart() != kStart; }};
        }
        case Form::About:
            // The empty function tests as false, so the test leaves out the comparison of results.
            return {std::make_unique<TVersionForm>(nullptr), {}};
    }
    return {};
}

// One control to focus in one form. onEnter is expected for Return and keypad Enter, and for Space
// too where the focus is on a button.
struct FocusCase {
    Form form;
    Outcome onEnter;
    const char* formName;
    const char* focus;  // empty: where the form puts it at opening
};

// Eight of these cases start on a button and take four keys, five start elsewhere and take three,
// which makes 8 * 4 + 5 * 3 = 47 rows.
const FocusCase kFocusCases[] = {
    {Form::Settings, Outcome::Accepted, "settings", ""},
    {Form::Settings, Outcome::Accepted, "settings", "OKBtn"},
    {Form::Settings, Outcome::Rejected, "settings", "CancelBtn"},
    {Form::Settings, Outcome::StillOpen, "settings", "Ehour"},
    {Form::Settings, Outcome::StillOpen, "settings", "UDhour"},
    {Form::Settings, Outcome::StillOpen, "settings", "CBwarning"},
    {Form::StartTime, Outcome::Accepted, "start time", ""},
    {Form::StartTime, Outcome::Accepted, "start time", "OKBtn"},
    {Form::StartTime, Outcome::Rejected, "start time", "CancelBtn"},
    {Form::StartTime, Outcome::StillOpen, "start time", "Eyear"},
    {Form::StartTime, Outcome::StillOpen, "start time", "Eminute"},
    // The About box's OK closes it, which ends it as rejected.
    {Form::About, Outcome::Rejected, "about", ""},
    {Form::About, Outcome::Rejected, "about", "OKBtn"},
};

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

const KeyCase kReturn{"Return", Qt::Key_Return, Qt::NoModifier};
const KeyCase kKeypadEnter{"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier};
const KeyCase kEscape{"Escape", Qt::Key_Escape, Qt::NoModifier};
const KeyCase kSpace{"Space", Qt::Key_Space, Qt::NoModifier};

}  // namespace

// Lets the enums travel through the test's data columns. It has to stand at global scope, before
// the columns are added and fetched.
Q_DECLARE_METATYPE(Form)
Q_DECLARE_METATYPE(Outcome)

class DialogKeysTest : public QObject {
    Q_OBJECT

private slots:
    void keyOnTheFocusedControl_data() {
        QTest::addColumn<Form>("form");
        QTest::addColumn<QByteArray>("focus");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<Outcome>("outcome");
        for (const FocusCase& c : kFocusCases) {
            const QByteArray focus(c.focus);
            // An empty focus counts as a button because the forms open on OKBtn, which the test
            // itself confirms.
            const bool onButton = focus.isEmpty() || focus.endsWith("Btn");
            // Escape never closes; Enter, like Space, clicks only a focused button.
            const std::pair<KeyCase, Outcome> keys[] = {{kReturn, c.onEnter},
                                                        {kKeypadEnter, c.onEnter},
                                                        {kEscape, Outcome::StillOpen},
                                                        {kSpace, c.onEnter}};
            for (const auto& [key, outcome] : keys) {
                // Outside a button Space types or toggles instead of clicking, so it has no
                // outcome in the table.
                if (key.key == Qt::Key_Space && !onButton) {
                    continue;
                }
                QTest::addRow("%s, %s, %s", c.formName, focus.isEmpty() ? "at opening" : c.focus,
                              key.name)
                    << c.form << focus << key.key << key.modifiers << outcome;
            }
        }
    }

    void keyOnTheFocusedControl() {
        QFETCH(Form, form);
        QFETCH(QByteArray, focus);
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(Outcome, outcome);
        const OpenedForm opened = Open(form);
        QDialog& dialog = *opened.dialog;
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.show();
        // Until the window is active, the application has no focus widget to send the key to.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        if (!focus.isEmpty()) {
            DialogDriver(dialog).Find(focus.constData())->setFocus();
        }
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused != nullptr);
        // For an empty focus this checks the form's own choice at opening.
        QCOMPARE(focused->objectName().toLatin1(), focus.isEmpty() ? QByteArray("OKBtn") : focus);

        QTest::keyClick(focused, key, modifiers);

        if (outcome == Outcome::StillOpen) {
            QVERIFY(dialog.isVisible());
            QCOMPARE(finished.count(), 0);
        } else {
            QVERIFY(!dialog.isVisible());
            // Exactly one signal: a key handled both by the button and by the dialog would show
            // here as two.
            QCOMPARE(finished.count(), 1);
            const int result = outcome == Outcome::Accepted ? QDialog::Accepted : QDialog::Rejected;
            QCOMPARE(finished.at(0).at(0).toInt(), result);
        }
        if (opened.resultChanged) {
            // The control was changed in every such form, yet the result may differ only after
            // acceptance.
            QCOMPARE(opened.resultChanged(), outcome == Outcome::Accepted);
        }
    }
};

QTEST_MAIN(DialogKeysTest)
#include "DialogKeysTest.moc"
