// "Data Files Found in New Path": switch to a data folder that already holds a client database,
// with or without adding the current folder's clients, or cancel.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace vesk {

class frmDataAppend : public QDialog {
    Q_OBJECT
public:
    explicit frmDataAppend(QWidget* owner = nullptr);
    QLabel *Label5, *Label1, *Label2;
    QPushButton *Command1, *Command2, *Command4;

    void Command1_Click();
    void Command2_Click();
    void Command4_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace vesk
