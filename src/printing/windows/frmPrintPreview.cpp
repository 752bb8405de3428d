// The print preview window.
#include "printing/windows/frmPrintPreview.h"

#include <QShowEvent>

#include "core/Globals.h"
#include "platform/WindowHost.h"
#include "platform/widgets/WidgetServices.h"
#include "worksheet/LiabilityPeriod.h"
#include "worksheet/MainView.h"
#include "worksheet/OpenReturn.h"
#include "worksheet/WorksheetHooks.h"

namespace vesk {

frmPrintPreview::frmPrintPreview(OpenReturns& returns, QWidget* owner) : QDialog(owner), returns_(returns) {
    setObjectName(QStringLiteral("frmPrintPreview"));
    setWindowTitle(QStringLiteral("Print Preview"));
    resize(twipsToPixels(9375), twipsToPixels(6180));

    auto button = [this](const char* name, const char* caption, const char* tip, int left, int width) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromLatin1(tip));
        b->setGeometry(twipsRect(left, 105, width, 330));
        b->setAutoDefault(false);
        return b;
    };
    F1Book1 = new book::BookView(this);
    F1Book1->setObjectName(QStringLiteral("F1Book1"));
    F1Book1->setGeometry(twipsRect(120, 480, 9135, 5580));
    Command11 = button("Command11", "Close", "Close Print Preview", 1080, 705);
    Command6 = button("Command6", "Print", "Print return(s) now", 2040, 720);
    Command2 = button("Command2", "ST-1", "ST-1 (Sales Tax)", 3480, 465);
    ctlST2 = button("ctlST2", "ST-2", "ST-2 (Multiple Site Form)", 3960, 465);
    ctlST14 = button("ctlST14", "ST14", "ST-14 (Chic. Soft Drink tax)", 4440, 465);
    ctlST4 = button("ctlST4", "ST-4", "ST-4 (MPEA tax)", 4920, 465);
    ctlST8 = button("ctlST8", "ST-8", "ST-8 (Tire tax)", 5400, 465);
    ctlST8->setEnabled(false);
    // The sheet first, so that it holds the focus when the window is shown.
    QWidget::setTabOrder(F1Book1, Command11);
    QWidget::setTabOrder(Command11, Command6);
    QWidget::setTabOrder(Command6, Command2);
    QWidget::setTabOrder(Command2, ctlST2);
    QWidget::setTabOrder(ctlST2, ctlST14);
    QWidget::setTabOrder(ctlST14, ctlST4);
    QWidget::setTabOrder(ctlST4, ctlST8);
    F1Book1->setFocus();
    // No button is a default one (Enter on the sheet presses none); a button tabbed to takes Enter
    // (pressFocusedButtonsOnEnter, the program's rule for every window).

    connect(Command11, &QPushButton::clicked, this, &frmPrintPreview::Command11_Click);
    connect(Command6, &QPushButton::clicked, this, &frmPrintPreview::Command6_Click);
    connect(Command2, &QPushButton::clicked, this, [this] { showRegion(kPreviewST1); });
    connect(ctlST2, &QPushButton::clicked, this, [this] { showRegion(kPreviewST2); });
    connect(ctlST14, &QPushButton::clicked, this, [this] { showRegion(kPreviewST14); });
    connect(ctlST4, &QPushButton::clicked, this, [this] { showRegion(kPreviewST4); });
    connect(ctlST8, &QPushButton::clicked, this, [this] { showRegion(kPreviewST8); });
    connect(F1Book1, &book::BookView::focusReceived, this, &frmPrintPreview::F1Book1_GotFocus);

    // The open return as it stands, never editable here; the grid's wheel rule scrolls it.
    F1Book1->attach(&returns_.current().book(), true);
    const PreviewRegion& o = kPreviewOpening;
    F1Book1->setShownArea(o.firstRow, o.firstCol, o.lastRow, o.lastCol);
    F1Book1_GotFocus();
}

void frmPrintPreview::showRegion(const PreviewRegion& region) {
    // Widened first, so that no first column or row ever lies behind a last one while the limits change.
    F1Book1->setShownArea(1, 1, 196, 85);
    F1Book1->setShownArea(region.firstRow, region.firstCol, region.lastRow, region.lastCol);
    F1Book1->setFocus(Qt::OtherFocusReason);
    // The region's top left in view. Scrolling leaves the return's active cell where it was.
    F1Book1->scrollTo(region.firstRow, region.firstCol);
    F1Book1_GotFocus();
}

void frmPrintPreview::F1Book1_GotFocus() {
    const Globals& g = gbl();
    Command2->setEnabled(true);
    ctlST14->setEnabled(g.gblST14Default != 0);
    ctlST4->setEnabled(g.gblST4Flag != 0);
    ctlST2->setEnabled(g.gblMultiLocFlag != 0);
    if (g.gblMultiLocFlag != 0) {
        if (g.gblST8Default != 0) ctlST8->setEnabled(returnIsQuarterEnd(returns_.current().book()));
    } else {
        // The template's tire-tax marker B152 of the main window's return; a text that is no number is 0.
        bool ok = false;
        double marker = returns_.main().book().text(152, 2).trimmed().toDouble(&ok);
        if (!ok) marker = 0;
        ctlST8->setEnabled(marker != 0);
    }
}

void frmPrintPreview::Form_Activate() {
    bool mainMaximized = false;
    if (MainView* view = mainView()) {
        if (auto* w = qobject_cast<QWidget*>(view->window())) mainMaximized = w->isMaximized();
    }
    F1Book1->setViewScale(screenHeightTwips() > 11500 && mainMaximized ? 87 : 100);
}

void frmPrintPreview::Command6_Click() {
    // The printing-message window prints the return as the print command does, then unloads itself.
    showTaskWindow(QStringLiteral("frmPrintingMsg"), this);
    close();
}

void frmPrintPreview::Command11_Click() { close(); }

bool frmPrintPreview::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return QDialog::event(e);
}

void frmPrintPreview::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Form_Activate();
    F1Book1->setFocus(Qt::OtherFocusReason);
}

}  // namespace vesk
