// The year-to-date window: one client's printed periods in a small grid with totals, corrected or
// added to and saved back, one client's or every client's rows deleted, the grid printed.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <vector>

#include "book/view/BookView.h"
#include "controls/PickCombo.h"
#include "worksheet/windows/PickListAdapter.h"

namespace vesk {

class frmYTDSum : public QDialog {
    Q_OBJECT
public:
    explicit frmYTDSum(QWidget* owner = nullptr);
    controls::PickCombo* fpCombo1;
    book::BookView* F1Book1;
    QPushButton *Command11, *buttDelThese, *buttDelAll, *Command6, *Command1;

    void Form_Load();
    void ShowYTDSummary();
    void SaveYTDSummary();
    void buttDelThese_Click();
    void buttDelAll_Click();
    void Command6_Click();
    void Command1_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    PickComboClients pickList_;
    std::vector<qint64> shown_;  // the RecordNums of the rows the grid was filled from
};

}  // namespace vesk
