// The e-file status windows: the two waiting windows (a transmission's receipt, an acknowledgement
// fetch) and the three result windows (return received, transmission failed, fetch finished). The
// waits open and close them by name and write their Seconds counters; the only value that comes
// back is the cancel request of the acknowledgement wait (gblEFileWaitCancel).
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace vesk {

class WidgetWindowHost;

// The common frame: a fixed-size dialog 402 pixels wide (at 96 dots per inch) without minimize and
// maximize buttons, captions in a 12-point bold face.
class EFileStatusWindow : public QDialog {
    Q_OBJECT
public:
    EFileStatusWindow(QWidget* owner, const char* name, const QString& caption, bool closeBox);

protected:
    // Labels wrap at the client width unless `wrap` is false.
    QLabel* boldLabel(const char* name, const QString& text, bool wrap = true);
    QLabel* plainLabel(const char* name, const QString& text, bool wrap = true);
    QLineEdit* formField(const char* name);
    QPushButton* okButton();
};

// A waiting window keeps the focus while it is open: when another window of the program becomes
// the active one (a modal window of the program aside), it takes the focus back. Its counter shows
// "0" each time it becomes active, until the wait's next step writes it. Only the program closes it:
// neither Esc nor the window manager's close does.
class EFileWaitingWindow : public EFileStatusWindow {
    Q_OBJECT
public:
    using EFileStatusWindow::EFileStatusWindow;

protected:
    QLabel* countRow(QVBoxLayout* layout);
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    QLabel* Seconds = nullptr;

private:
    void takeFocusBack();
};

class frm_eFileWaiting : public EFileWaitingWindow {
    Q_OBJECT
public:
    explicit frm_eFileWaiting(QWidget* owner = nullptr);
};

class frm_eFileReceived : public EFileStatusWindow {
    Q_OBJECT
public:
    explicit frm_eFileReceived(QWidget* owner = nullptr);
};

class frm_eFileTransmitFailed : public EFileStatusWindow {
    Q_OBJECT
public:
    explicit frm_eFileTransmitFailed(QWidget* owner = nullptr);
};

class frm_eFileWaiting2 : public EFileWaitingWindow {
    Q_OBJECT
public:
    explicit frm_eFileWaiting2(QWidget* owner = nullptr);

private:
    QPushButton* buttCancel = nullptr;
};

class frm_eFileGetAcksFailed : public EFileStatusWindow {
    Q_OBJECT
public:
    explicit frm_eFileGetAcksFailed(QWidget* owner = nullptr);
};

void registerEFileWindows(WidgetWindowHost& host);

}  // namespace vesk
