// The splash window, the About window and the two help windows.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

namespace vesk {

// Shown while the program starts; a key or a click closes it at once.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* owner = nullptr);
    QWidget* Frame1;
    QLabel *imgLogo, *Label1, *lblCompanyProduct, *lblProductName, *lblPlatform, *lblVersion, *lblCompany, *lblCopyright;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* owner = nullptr);
    QLabel *imgLogo, *lblTitle, *lblVersion;
    QPushButton *cmdOK, *cmdSysInfo;

    void cmdOK_Click();
    void cmdSysInfo_Click();
};

class frmHelp1 : public QDialog {
    Q_OBJECT
public:
    explicit frmHelp1(QWidget* owner = nullptr);
    QLabel *Label24, *Label23, *Label3, *Label1, *Label2;

    void Label3_Click();
    void Label1_Click();
    void Label2_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openLink(QLabel* label, const QString& address);
};

class frmMEDHelp : public QDialog {
    Q_OBJECT
public:
    explicit frmMEDHelp(QWidget* owner = nullptr);
    QPlainTextEdit* fpMemo1;
    QPushButton* ctlClose;

    void ctlClose_Click();
};

// The MED help text, four paragraphs.
QString medHelpText();

}  // namespace vesk
