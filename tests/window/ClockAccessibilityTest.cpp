/*
 * Checks what a screen reader gets from the window's four clock labels: name, role, description,
 * value, text and the place of each character. Each test builds a window at a fixed launch time,
 * ticks it and compares the label with its accessible interface, in two of them again after time
 * has moved on. Accessibility events go to a recording bridge that a plugin linked into this
 * program hands to Qt. Its list of events is shared by the whole process, so a test must clear it
 * just before the step it watches.
 */
#include <QAccessible>
#include <QAccessibleBridge>
#include <QAccessibleBridgePlugin>
#include <QtPlugin>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <utility>

#include "tests/support/WindowFixture.h"
#include "widgets/FormStyle.h"

namespace {

// The seconds matter: the start clock counts from the whole minute, so at 15:07:45 the span
// already reads 00:00:45.
const TDateTime kLaunch = At(2013, 3, 1, 15, 7, 45);
// A limit of 1 hour 30 minutes puts the planned end at 15:07 + 1:30 = 16:37.
const QByteArray kSettings = "[Option]\nlimith=1\nlimitm=30\n";
const char* const kClocks[] = {"Lstarttime", "Lendtime", "Lcurrenttime", "Lprtime"};

// What a screen reader gets when it reads the whole text of an accessible object.
QString TextOf(QAccessibleInterface* accessible) {
    // An object without a text interface gives an empty string, so a comparison with an expected
    // time fails instead of crashing the test.
    QAccessibleTextInterface* text = accessible->textInterface();
    return text != nullptr ? text->text(0, text->characterCount()) : QString();
}

// Two seconds on, then the start moved back as the start-time dialog does, so that each of
// the four clocks has something new to show.
void MoveOn(WindowFixture& f) {
    // Tick first, then move the start: the current clock gains two seconds, the start becomes
    // 14:30, the end 14:30 + 1:30 = 16:00, and the span 15:07:47 - 14:30:00 = 00:37:47.
    f.TickUntil(At(2013, 3, 1, 15, 7, 47));
    f.model->Apply(StartAt(At(2013, 3, 1, 14, 30, 0)));
}

}  // namespace

// Stands where a screen reader's bridge would: every accessibility event the program sends
// reaches it, whether or not anything is listening.
class RecordingBridge : public QAccessibleBridge {
public:
    using TEvent = std::pair<const QObject*, QAccessible::Event>;

    // The list is static because the tests have no handle on the bridge that Qt asked the plugin
    // for. It is made on first use, whichever of the bridge or a test comes first.
    static QList<TEvent>& Events() {
        static QList<TEvent> events;
        return events;
    }

    // The types of the events sent about the object.
    static QList<QAccessible::Event> About(const QObject* object) {
        // Types stay in the order they were sent, with repeats, so comparing with a list of one
        // also proves that there was just one event.
        QList<QAccessible::Event> types;
        for (const auto& [source, type] : Events()) {
            if (source == object) {
                types.append(type);
            }
        }
        return types;
    }

    void setRootObject(QAccessibleInterface*) override {}
    // Copies the object's address and the type, as the event itself belongs to the sender. The
    // address is only compared, never followed, so an entry may outlive its object.
    void notifyAccessibilityUpdate(QAccessibleEvent* event) override {
        Events().append({event->object(), event->type()});
    }
};

class RecordingBridgePlugin : public QAccessibleBridgePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QAccessibleBridgeFactoryInterface_iid FILE "RecordingBridge.json")

public:
    // Qt keeps the bridge it asks for to the end but never frees it; the plugin does.
    QAccessibleBridge* create(const QString&) override {
        // Later calls get the same bridge, so one object stays owned here however often Qt asks.
        if (!bridge_) {
            bridge_ = std::make_unique<RecordingBridge>();
        }
        return bridge_.get();
    }

private:
    std::unique_ptr<RecordingBridge> bridge_;
};

// The plugin is compiled into the test program rather than loaded from a folder. Without this
// import Qt would not know of it, no bridge would record, and the event list would stay empty.
Q_IMPORT_PLUGIN(RecordingBridgePlugin)

class ClockAccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SubstituteDesignedFonts(); }

    void clocksReadTheTimeTheyShow_data() {
        QTest::addColumn<QByteArray>("objectName");
        QTest::addColumn<QString>("accessibleName");
        QTest::addColumn<QString>("shownFirst");
        QTest::addColumn<QString>("shownLater");
        QTest::newRow("start clock") << QByteArray("Lstarttime") << "開始時刻"
                                     << "15:07"
                                     << "14:30";
        QTest::newRow("end clock") << QByteArray("Lendtime") << "終了予定時刻"
                                   << "16:37"
                                   << "16:00";
        QTest::newRow("current clock") << QByteArray("Lcurrenttime") << "現在時刻"
                                       << "15:07:45"
                                       << "15:07:47";
        // Counts up from the start: 15:07:45 - 15:07:00 at first, 15:07:47 - 14:30:00 after the
        // move.
        QTest::newRow("span display") << QByteArray("Lprtime") << "経過時間／残り時間"
                                      << "00:00:45"
                                      << "00:37:47";
    }

    void clocksReadTheTimeTheyShow() {
        QFETCH(QByteArray, objectName);
        QFETCH(QString, accessibleName);
        QFETCH(QString, shownFirst);
        QFETCH(QString, shownLater);
        WindowFixture f(kLaunch, kSettings);
        f.Tick();
        QLabel* clock = f.Find(objectName.constData());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(clock);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->role(), QAccessible::StaticText);
        QVERIFY(!clock->accessibleDescription().isEmpty());
        // Compared with the label's own description, so its wording can change freely; the check
        // above only demands that there is one.
        QCOMPARE(accessible->text(QAccessible::Description), clock->accessibleDescription());
        QCOMPARE(clock->text(), shownFirst);
        QCOMPARE(TextOf(accessible), shownFirst);
        QCOMPARE(accessible->text(QAccessible::Value), shownFirst);
        QCOMPARE(accessible->text(QAccessible::Name), accessibleName);

        // The same interface is read again after the change, so it must follow the label's text
        // and not keep what it held when it was queried. Name and description must stay as they
        // were.
        MoveOn(f);
        QCOMPARE(clock->text(), shownLater);
        QCOMPARE(TextOf(accessible), shownLater);
        QCOMPARE(accessible->text(QAccessible::Value), shownLater);
        QCOMPARE(accessible->text(QAccessible::Name), accessibleName);
        QCOMPARE(accessible->text(QAccessible::Description), clock->accessibleDescription());
    }

    void newTimesAreNotAnnounced() {
        WindowFixture f(kLaunch, kSettings);
        f.Tick();
        // Drops what building the window and the first tick sent; only events from here on count.
        RecordingBridge::Events().clear();
        MoveOn(f);
        f.TickUntil(At(2013, 3, 1, 15, 7, 52));
        QLabel* current = f.Find("Lcurrenttime");
        // Proves that the clock did move on, so the empty event lists below mean silence and not a
        // stopped clock.
        QCOMPARE(TextOf(QAccessible::queryAccessibleInterface(current)), "15:07:52");
        for (const char* name : kClocks) {
            QVERIFY2(RecordingBridge::About(f.Find(name)).isEmpty(), name);
        }

        // The bridge hears a clock that has lost its name: its time is then its name, and each
        // new time is announced as a new name.
        current->setAccessibleName(QString());
        // Taking the name away is itself a name change, so the list is cleared again. The one
        // event expected below then belongs to the single second from 15:07:52 to 15:07:53.
        RecordingBridge::Events().clear();
        f.TickUntil(At(2013, 3, 1, 15, 7, 53));
        QCOMPARE(RecordingBridge::About(current), {QAccessible::NameChanged});
        QCOMPARE(QAccessible::queryAccessibleInterface(current)->text(QAccessible::Name),
                 "15:07:53");
    }

    void charactersLieWhereTheyAreDrawn_data() {
        QTest::addColumn<QByteArray>("objectName");
        QTest::newRow("start clock") << QByteArray("Lstarttime");
        QTest::newRow("current clock") << QByteArray("Lcurrenttime");
    }

    void charactersLieWhereTheyAreDrawn() {
        QFETCH(QByteArray, objectName);
        WindowFixture f(kLaunch, kSettings);
        f.Tick();
        QLabel* clock = f.Find(objectName.constData());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(clock);
        QAccessibleTextInterface* text = accessible->textInterface();
        QVERIFY(text != nullptr);
        const QImage image = clock->grab().toImage();
        // Equal sizes mean one image pixel for each widget pixel, so image columns can be compared
        // directly with widget coordinates.
        QCOMPARE(image.size(), clock->size());
        QList<int> inkColumns;
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                // One pixel darker than mid-grey marks the column. Leaving the inner loop there
                // enters each column once, in rising order, so first() and last() are the outer
                // edges of the drawn text.
                if (qGray(image.pixel(x, y)) < 128) {
                    inkColumns.append(x);
                    break;
                }
            }
        }
        QVERIFY(!inkColumns.isEmpty());
        // Lets the first character begin at column 0.
        int previousRight = -1;
        for (int offset = 0; offset < text->characterCount(); ++offset) {
            const QRect global = text->characterRect(offset);
            const QRect local(clock->mapFromGlobal(global.topLeft()), global.size());
            QVERIFY(!local.isEmpty());
            // QRect::right() is the last column inside the rectangle, so a strictly greater left
            // edge means that neighbours share no column.
            QVERIFY(local.left() > previousRight);
            previousRight = local.right();
            QVERIFY2(std::any_of(inkColumns.begin(), inkColumns.end(),
                                 [&](int x) { return x >= local.left() && x <= local.right(); }),
                     qPrintable(QStringLiteral("no ink in character %1").arg(offset)));
            // Goes the other way round: the middle of a character's rectangle must lead back to
            // its offset.
            QCOMPARE(text->offsetAtPoint(global.center()), offset);
        }
        const QRect first = text->characterRect(0);
        const QRect last = text->characterRect(text->characterCount() - 1);
        const int left = clock->mapFromGlobal(first.topLeft()).x();
        const int right = clock->mapFromGlobal(last.topRight()).x();
        // Together the first and last rectangles must span all the ink, so no drawn part lies
        // outside the characters reported.
        QVERIFY(inkColumns.first() >= left && inkColumns.last() <= right);
        // An offset equal to the count is one past the last character, and has no rectangle.
        QVERIFY(text->characterRect(text->characterCount()).isEmpty());
        // Five pixels to the right of the last character there is no text, which is reported as
        // -1.
        QCOMPARE(text->offsetAtPoint(last.topRight() + QPoint(5, 0)), -1);
    }
};

QTEST_MAIN(ClockAccessibilityTest)
#include "ClockAccessibilityTest.moc"
