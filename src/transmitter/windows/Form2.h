// The progress window `Form2` ("Transfer Progress"): bytes transferred, total bytes and a bar,
// shown while data moves, in both modes.
#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>
#include <memory>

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

// The progress window of a run. `Form2` is made and shown once a transfer has lasted `showDelayMs`,
// as progress dialogs do: an exchange quicker than that would only flash an empty window on the
// screen (and would cost the run a window it cannot show in time).
class ProgressWindow {
public:
    explicit ProgressWindow(int showDelayMs = 300);
    ~ProgressWindow();

    void apply(const ProgressWindowState& state);
    void hide();
    // The window, or null while none was needed yet.
    Form2* window() const { return form_.get(); }

private:
    void showNow();

    ProgressWindowState state_;
    std::unique_ptr<Form2> form_;
    QTimer delay_;
};

// The windows of an unattended run: the progress window and no message boxes.
class UnattendedView : public TransmitView {
public:
    explicit UnattendedView(ProgressWindow& progress) : progress_(progress) {}
    bool isInteractive() const override { return false; }
    void showWarning(const QString&) override {}
    void showCertificateRefused(const QString&) override {}
    void progressChanged(const ProgressWindowState& state) override { progress_.apply(state); }
    void pumpEvents() override;

private:
    ProgressWindow& progress_;
};

}  // namespace vesk::transmitter
