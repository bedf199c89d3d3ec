/*
 * Loads sittings of several exam papers from CSV text and checks when each one finishes, through
 * stops, refused files and a restart. Each test builds its own fixture at 10:00, loads or restores
 * papers, moves time on with TickUntil where it matters, and then compares the board's rows as
 * short texts. The same settings store lies under the clock model and the board, so the restart
 * test can build a second pair from the folder of the first.
 */
#include <QSignalSpy>
#include <QtTest>

#include "model/ExamBoard.h"
#include "tests/support/ClockFixture.h"

namespace {

// The fixture's starting moment: papers without a start of their own are expected to run from
// here.
const TDateTime kTen = At(2013, 3, 1, 10, 0, 0);
// A limit of one hour, which puts the main clock's end at 11:00 as long as no papers file changes
// it.
const QByteArray kHour = "[Option]\nlimith=1\nlimitm=0\nwarning=1\nwarnyllw=10\nwarnred=5\n";
// Started at 10:00, 数学 ends at 11:00. 英語 has its own start, 10:30, and ends at 11:00, or 11:10
// with ten minutes more. 理科 ends at 11:30, and 25% of its 90 minutes is 22:30, so 11:52:30.
const QByteArray kThreePapers =
    "科目,試験,時間,開始,延長\n"
    "数学,第1部,1:00,,\n"
    "英語,リスニング,0:30,10:30,+10\n"
    "理科,第2部,1:30,,25%\n";

// Gives one text for each paper, such as "英語 11:00:00 +10=11:10:00". Dropping 11 characters takes
// the date and the T off an ISO time. A stopped paper gets a suffix, so comparing these texts also
// checks that no other paper stands still.
QStringList FinishesOf(const TExamBoard& board) {
    QStringList finishes;
    for (const TExamBoard::TPaperRow& paper : board.Papers()) {
        QStringList extra;
        for (const TExamBoard::TFinish& finish : paper.finishes) {
            extra << finish.allowance + QLatin1Char('=') + finish.iso.mid(11);
        }
        finishes << paper.subject + QLatin1Char(' ') + paper.finishIso.mid(11) +
                        (extra.isEmpty() ? QString() : QLatin1Char(' ') + extra.join(' ')) +
                        (paper.stopped ? QStringLiteral(" 中断中") : QString());
    }
    return finishes;
}

struct PapersFixture {
    explicit PapersFixture(const QByteArray& settings = kHour) : clock(kTen, settings) {
        board = std::make_unique<TExamBoard>(*clock.model, *clock.store);
        clock.Tick();
    }

    // Returns the path in the file system's own encoding. The QFile closes as the function
    // returns, so the text is on disk before the caller uses the path.
    std::string File(const char* name, const QByteArray& text) const {
        const QString path = clock.dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return QFile::encodeName(path).toStdString();
    }

    // Every load writes over the same papers.csv, so after a refused load the file on disk is the
    // bad one, and the papers still shown cannot have come from it.
    TApplyResult Load(const QByteArray& text) {
        return board->LoadPapers(File("papers.csv", text));
    }

    // Declared before the board, and so destroyed after it: the board is built on this clock's
    // model and store.
    ClockFixture clock;
    std::unique_ptr<TExamBoard> board;
};

// Papers are counted from 0 here, and an empty optional asks nothing of that kind.
TExamOptions PaperRequest(std::optional<int> stop, std::optional<int> resume) {
    TExamOptions options;
    options.stopPaper = stop;
    options.resumePaper = resume;
    return options;
}

}  // namespace

class ExamPapersTest : public QObject {
    Q_OBJECT

private slots:
    // Each paper starts as its file says; the main clock takes the limit of the one that
    // finishes last, and the window's details name it.
    void theMainClockFollowsThePaperThatFinishesLast() {
        PapersFixture f;
        QSignalSpy finishes(f.board.get(), &TExamBoard::finishesChanged);
        QVERIFY(f.Load(kThreePapers).ok);
        QVERIFY(!finishes.isEmpty());
        QCOMPARE(FinishesOf(*f.board), (QStringList{"数学 11:00:00", "英語 11:00:00 +10=11:10:00",
                                                    "理科 11:30:00 25%=11:52:30"}));
        QCOMPARE(f.board->Papers().at(1).startIso, QStringLiteral("2013-03-01T10:30:00"));
        QCOMPARE(f.board->Papers().at(2).duration, QStringLiteral("1:30"));
        // The latest finish without allowances decides: 11:30 for 理科, not its 11:52:30.
        QCOMPARE(f.clock.model->EndClock().clock, QStringLiteral("11:30"));
        QCOMPARE(f.board->Subject(), QStringLiteral("理科"));
        QVERIFY(f.board->HasDetails());
    }

    // A bad file is refused whole, naming its line and column, and the sitting stays.
    void aRefusedFileKeepsTheSittingInUse() {
        PapersFixture f;
        QVERIFY(f.Load(kThreePapers).ok);
        const QStringList before = FinishesOf(*f.board);
        // Compared after each refusal, to show that a refused file writes nothing to the settings
        // either.
        const QString settings = f.clock.SettingsText();
        const TApplyResult refused = f.Load("科目,試験,時間\n数学,第1部,1:00\n英語,第2部,1時間\n");
        QVERIFY(!refused.ok);
        QVERIFY2(QString::fromStdString(refused.error).contains(QStringLiteral("3 行目の「時間」")),
                 refused.error.c_str());
        QCOMPARE(FinishesOf(*f.board), before);
        QCOMPARE(f.clock.SettingsText(), settings);
        // Texts the room is shown keep their own rules: no control characters, one line.
        const TApplyResult broken = f.Load("科目,試験,時間\n数学,\"第1部\x1b[2J\",1:00\n");
        QVERIFY(!broken.ok);
        QVERIFY2(broken.error.find("paper 1") != std::string::npos, broken.error.c_str());
        QCOMPARE(f.clock.SettingsText(), settings);
        QCOMPARE(f.clock.model->EndClock().clock, QStringLiteral("11:30"));
        // A line break inside quotes is not refused: it becomes a space, which keeps the paper on
        // one line of the settings.
        QVERIFY(f.Load("科目,試験,時間\n\"数\n学\",第1部,1:00\n").ok);
        QCOMPARE(f.board->Papers().constFirst().subject, QStringLiteral("数 学"));
        QVERIFY(f.clock.SettingsText().contains(QStringLiteral("Paper1=数 学,第1部,1:00,,")));
    }

    // The room's stop moves every started paper; a paper's own stop moves it alone; a paper
    // out of range is refused before anything changes.
    void stopsOfTheRoomAndOfOnePaper() {
        PapersFixture f;
        QVERIFY(f.Load(kThreePapers).ok);
        f.clock.TickUntil(At(2013, 3, 1, 10, 10, 0, 100));
        QVERIFY(f.board->Stop().ok);
        f.clock.TickUntil(At(2013, 3, 1, 10, 15, 0, 100));
        QVERIFY(f.board->Resume().ok);
        QVERIFY(f.board->Request(PaperRequest(0, std::nullopt)).ok);
        f.clock.TickUntil(At(2013, 3, 1, 10, 17, 0, 100));
        QVERIFY(f.board->Request(PaperRequest(std::nullopt, 0)).ok);
        // The room stood from 10:10 to 10:15, which moves 数学 and 理科 by five minutes; 英語 starts
        // only at 10:30 and stays. The paper's own stop from 10:15 to 10:17 adds two more to 数学
        // alone: 11:07.
        QCOMPARE(FinishesOf(*f.board), (QStringList{"数学 11:07:00", "英語 11:00:00 +10=11:10:00",
                                                    "理科 11:35:00 25%=11:57:30"}));
        QCOMPARE(f.clock.model->EndClock().clock, QStringLiteral("11:35"));
        // Three papers have the numbers 0 to 2, so 3 is the first one out of range.
        QVERIFY(!f.board->Check(PaperRequest(3, std::nullopt)).ok);
        QVERIFY2(!f.board->Request(PaperRequest(1, std::nullopt)).ok, "英語 has not started");
        QVERIFY(!f.board->Papers().at(1).stopped);
    }

    // Killed in the middle, with the room's stops behind it and a paper standing, the clock
    // comes back with every finish as it was.
    void aClockKilledMidSittingComesBackWithEveryFinish() {
        PapersFixture f;
        QVERIFY(f.board->SetDetails(QStringLiteral("12345"), {}, {}).ok);
        QVERIFY(f.Load(kThreePapers).ok);
        f.clock.TickUntil(At(2013, 3, 1, 10, 20, 0, 100));
        QVERIFY(f.board->Stop().ok);
        f.clock.TickUntil(At(2013, 3, 1, 10, 24, 0, 100));
        QVERIFY(f.board->Resume().ok);
        f.clock.TickUntil(At(2013, 3, 1, 10, 40, 0, 100));
        // 英語 has been running since 10:30, so unlike at 10:17 in the test above it can be stopped.
        QVERIFY(f.board->StopPaper(1).ok);
        f.clock.TickUntil(At(2013, 3, 1, 10, 45, 0, 100));
        const QList<TExamBoard::TPaperRow> before = f.board->Papers();
        QVERIFY(before.at(1).stopped);

        // The second clock begins at the first one's present moment, so the rows of both are
        // compared at the same instant while 英語 still stands.
        FakeTimeSource time(f.clock.time.LocalNow());
        const std::unique_ptr<TSettingsStore> store = LoadedStore(f.clock.dir.path() + "/");
        TClockModel model(time, *store, kQuarterTickIntervalMs);
        model.Start();
        TExamBoard again(model, *store);
        again.Restore();
        QCOMPARE(again.Papers(), before);
        QCOMPARE(again.Centre(), QStringLiteral("12345"));
        // 理科 ends at 11:30, plus the room's four minutes from 10:20 to 10:24.
        QCOMPARE(model.EndClock().clock, QStringLiteral("11:34"));
        model.Stop();
    }

    // A section written before there were papers is a sitting of its one paper.
    void anOldSectionIsASittingOfOnePaper() {
        PapersFixture f(kHour +
                        "[Exam]\nDate=2013-03-01\nCentre=12345\nSubject=数学\n"
                        "Paper=第1部\nAllowances=25%\nStopped=0\n");
        f.board->Restore();
        // The section names no times, so the finish is the main clock's: 10:00 plus the hour, and
        // 25% of it is 15 minutes.
        QCOMPARE(FinishesOf(*f.board), (QStringList{"数学 11:00:00 25%=11:15:00"}));
        QCOMPARE(f.board->Papers().constFirst().paper, QStringLiteral("第1部"));
        QCOMPARE(f.board->Centre(), QStringLiteral("12345"));
    }

    // Without a papers file the details' paper is the sitting's one, on the main clock.
    void theDetailsAreASittingOfOnePaper() {
        PapersFixture f;
        QVERIFY(f.board->Papers().isEmpty());
        QVERIFY(f.board->SetDetails({}, QStringLiteral("数学"), QStringLiteral("第1部")).ok);
        QVERIFY(f.board->SetAllowances({{TAllowance::TKind::Percent, 25}}).ok);
        QCOMPARE(FinishesOf(*f.board), (QStringList{"数学 11:00:00 25%=11:15:00"}));
        QCOMPARE(f.board->Papers().constFirst().duration, QStringLiteral("1:00"));
        f.clock.TickUntil(At(2013, 3, 1, 10, 5, 0, 100));
        QVERIFY(f.board->Request(PaperRequest(0, std::nullopt)).ok);
        // With a single paper on the main clock, stopping paper 0 stops the whole room, and
        // resuming it below frees the room again.
        QVERIFY(f.board->Stopped());
        QVERIFY(f.board->Papers().constFirst().stopped);
        // The section stays as the program wrote it before there were papers.
        QVERIFY(!f.clock.SettingsText().contains(QStringLiteral("RoomStops")));
        QVERIFY(!f.clock.SettingsText().contains(QStringLiteral("Papers")));
        QVERIFY(!f.board->Check(PaperRequest(std::nullopt, 1)).ok);
        QVERIFY(f.board->Request(PaperRequest(std::nullopt, 0)).ok);
        QVERIFY(!f.board->Stopped());
    }
};

QTEST_GUILESS_MAIN(ExamPapersTest)
#include "ExamPapersTest.moc"
