// The transmitter's main window `Form1`, for sending by hand: logon ID, password, document id and
// file, the Transmit, Quit and Browse buttons, and the run log below.
#pragma once

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include "transmitter/Transmit.h"
#include "transmitter/windows/Form2.h"

namespace vesk::transmitter {

class Form1 : public QWidget, public TransmitView {
    Q_OBJECT
public:
    // `appDir` receives the reply and the log; `progress` is the progress window of the run.
    Form1(const QString& appDir, const CarrowindSettings& settings, ProgressWindow& progress, QWidget* parent = nullptr);

    TransmitSession& session() { return session_; }

    // TransmitView
    bool isInteractive() const override { return true; }
    void showWarning(const QString& text) override;
    void showCertificateRefused(const QString& text) override;
    void progressChanged(const ProgressWindowState& state) override { progress_.apply(state); }
    void pumpEvents() override;

    QWidget* Panel1;
    QLabel* Label1;
    QLabel* UrlLabel;
    QLabel* Label2;
    QLineEdit* UserEdit;
    QLabel* Label4;
    QLineEdit* PasswdEdit;
    QLabel* Label5;
    QLineEdit* DocEdit;
    QLabel* Label3;
    QLineEdit* FileEdit;
    QPushButton* TransmitButton;
    QPushButton* QuitButton;
    QPushButton* BrowseButton;
    QLabel* Label6;
    QCheckBox* CheckBox1;
    QPlainTextEdit* LogMemo;
    QFileDialog* OpenDialog1;

    void TransmitButtonClick();
    void QuitButtonClick();
    void BrowseButtonClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormClose();
    void showLog();

    ProgressWindow& progress_;
    TransmitSession session_;
    bool sending_ = false;
};

}  // namespace vesk::transmitter
