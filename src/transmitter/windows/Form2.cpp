// The progress window.
#include "transmitter/windows/Form2.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace vesk::transmitter {

namespace {

// Shows the progress of a transfer in a small window that appears only when the transfer lasts
// long enough. ProgressWindow receives each state, remembers the latest and uses a single-shot
// timer to decide when Form2 is created and shown. Once visible, Form2 gets each further state
// directly, until a state with visible false hides it.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    font.setPixelSize(13);
    label->setFont(font);
    label->move(left, top);
    label->adjustSize();
    return label;
}

}  // namespace

// The hints leave a title bar without a close button, so the user cannot dismiss the window during
// a transfer.
Form2::Form2(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Transfer Progress"));
    setGeometry(528, 155, 310, 124);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    TransferPanel = new QWidget(this);
    TransferPanel->setObjectName(QStringLiteral("TransferPanel"));
    TransferPanel->setFixedHeight(65);
    LblTransferred = makeLabel(TransferPanel, "LblTransferred", QStringLiteral("Bytes Transferred..............."), 16, 8);
    LblByteCnt = makeLabel(TransferPanel, "LblByteCnt", QStringLiteral(" 0          "), 171, 8);
    LblTotal = makeLabel(TransferPanel, "LblTotal", QStringLiteral("Total Bytes............................."), 16, 32);
    LblTotalCnt = makeLabel(TransferPanel, "LblTotalCnt", QStringLiteral("0"), 174, 32);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setFixedHeight(24);
    layout->addWidget(TransferPanel);
    layout->addStretch();
    layout->addWidget(ProgressBar1);
}

void Form2::apply(const ProgressWindowState& state) {
    LblByteCnt->setText(state.byteCnt);
    // No layout manages these labels, so each must be resized by hand or a longer number would be
    // cut off.
    LblByteCnt->adjustSize();
    LblTotalCnt->setText(state.totalCnt);
    LblTotalCnt->adjustSize();
    ProgressBar1->setValue(state.percent);
    // Comes last, so the window appears with the current numbers already in place.
    if (state.visible != isVisible()) setVisible(state.visible);
}

ProgressWindow::ProgressWindow(int showDelayMs) {
    delay_.setSingleShot(true);
    delay_.setInterval(showDelayMs);
    // The lambda may capture this because the timer is a member and stops with its owner.
    QObject::connect(&delay_, &QTimer::timeout, [this] { showNow(); });
}

ProgressWindow::~ProgressWindow() = default;

// With a delay of 300 ms, a transfer that starts at 0 and ends at 200 starts the timer, then stops
// it, and no window appears.
void ProgressWindow::apply(const ProgressWindowState& state) {
    state_ = state;
    if (form_ && form_->isVisible()) {
        form_->apply(state_);
        if (!state_.visible) delay_.stop();
    } else if (!state_.visible) {
        // The transfer ended before the window was shown.
        delay_.stop();
    } else if (!delay_.isActive()) {
        // A running timer is left alone; restarting it at each update would put the window off for
        // as long as updates kept coming.
        delay_.start();
    }
}

void ProgressWindow::hide() {
    state_.visible = false;
    apply(state_);
}

void ProgressWindow::showNow() {
    if (!state_.visible) return;
    // Created at first need, then kept and reused after being hidden.
    if (!form_) form_ = std::make_unique<Form2>();
    form_->apply(state_);
}

void UnattendedView::pumpEvents() {
    QCoreApplication::processEvents();
}

}  // namespace vesk::transmitter
