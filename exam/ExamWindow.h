#pragma once

#include <QWidget>

#include "core/LaunchOptions.h"

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class TExamBoard;

// The examination board at the desk: the centre, subject and paper, applied as each field's
// editing finishes; the candidates' extra time with their finishes, added from a field and
// removed from the list; the button that stops and resumes the clock, with the time stopped so
// far; and a notice when the computer's clock is not synchronised. On a later day than the last
// sitting's, the fields are empty and a button takes that sitting's details up again. Everything
// shown follows the board, whoever changes it.
class TExamWindow : public QWidget {
    Q_OBJECT

public:
    // The board outlives the window.
    explicit TExamWindow(TExamBoard& board, QWidget* parent = nullptr);
    ~TExamWindow() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QLabel* AddLabel(const char* name, const QString& text = {});
    QLineEdit* AddField(const char* name);
    QAction* AddCommand(const char* name, const QList<QKeySequence>& keys);
    QLayout* BuildDetails();
    QLayout* BuildAllowances();
    QLayout* BuildStop();
    void BuildLayout();
    void ConnectBoard();

    void ApplyDetails();
    void AddAllowance();
    static QString RefusalOf(const QString& typed, std::size_t inUse);
    void RemoveAllowance();
    void TakeUpLastSitting();
    void StopOrResume();
    void Tell(const TApplyResult& result);

    void ShowLastSitting();
    void ShowDetails();
    void ShowAllowances();
    void ShowStop();
    void ShowStoppedTime();
    void ShowSync();
    // The stopped time counts up once a second, only where it is seen.
    void FollowStoppedTime();

    TExamBoard& board_;
    QTimer* stoppedTicks_;
    QPushButton* takeUpLast_ = nullptr;
    QLineEdit* centre_ = nullptr;
    QLineEdit* subject_ = nullptr;
    QLineEdit* paper_ = nullptr;
    QListWidget* allowances_ = nullptr;
    QLineEdit* allowance_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* stop_ = nullptr;
    QLabel* stopped_ = nullptr;
    QLabel* sync_ = nullptr;
    QLabel* message_ = nullptr;
};
