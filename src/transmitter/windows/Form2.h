// The progress window `Form2` ("Transfer Progress"): bytes transferred, total bytes and a bar,
// shown while data moves, in both modes.
#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QWidget>

#include "transmitter/Transmit.h"

namespace vesk::transmitter {

class Form2 : public QWidget {
    Q_OBJECT
public:
    explicit Form2(QWidget* parent = nullptr);

    // Shows or hides the window and puts the state into its labels and bar.
    void apply(const ProgressWindowState& state);

    QWidget* TransferPanel;
    QLabel* LblTransferred;
    QLabel* LblByteCnt;
    QLabel* LblTotal;
    QLabel* LblTotalCnt;
    QProgressBar* ProgressBar1;
};

// The windows of an unattended run: the progress window and no message boxes.
class UnattendedView : public TransmitView {
public:
    explicit UnattendedView(Form2& progress) : progress_(progress) {}
    bool isInteractive() const override { return false; }
    void showWarning(const QString&) override {}
    void showCertificateRefused(const QString&) override {}
    void progressChanged(const ProgressWindowState& state) override { progress_.apply(state); }
    void pumpEvents() override;

private:
    Form2& progress_;
};

}  // namespace vesk::transmitter
