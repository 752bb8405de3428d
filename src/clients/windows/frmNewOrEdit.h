// The small choosers in front of the setup windows: new or existing clients (and the DOS import),
// new or existing sites of a multi-site client; and the hidden link window.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <QWidget>

namespace vesk {

class OpenReturns;

class frmNewOrEdit : public QDialog {
    Q_OBJECT
public:
    explicit frmNewOrEdit(OpenReturns& returns, QWidget* owner = nullptr);
    QPushButton *Command5, *Command6, *Command1, *Command4;
    void Command5_Click();  // Setup New Client(s)
    void Command6_Click();  // Edit or Delete Client(s)
    void Command1_Click();  // Import DOS Clients
    void Command4_Click();  // Cancel

private:
    OpenReturns& returns_;
};

class frmSiteNewOrEdit : public QDialog {
    Q_OBJECT
public:
    explicit frmSiteNewOrEdit(QWidget* owner = nullptr);
    QPushButton *ctlSetupNewSite, *Command6, *Command4;
    void ctlSetupNewSite_Click();
    void Command6_Click();
    void Command4_Click();

private:
    void openSiteSetup(const QString& mode);
};

// The hidden link window: the parent of the browser's start from the rate-finder links.
class frmUpdateHyperlink : public QWidget {
    Q_OBJECT
public:
    explicit frmUpdateHyperlink(QWidget* owner = nullptr);
};

}  // namespace vesk
