// The ST-1-X window.
#include "amended/windows/frmST1X.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>

#include "amended/ST1XData.h"
#include "amended/ST1XForm.h"
#include "book/Workbook.h"
#include "core/Globals.h"
#include "dao/DaoError.h"
#include "dao/Recordset.h"
#include "platform/MsgBox.h"
#include "platform/WindowHost.h"
#include "platform/widgets/WidgetServices.h"
#include "worksheet/MainView.h"
#include "worksheet/OpenReturn.h"

namespace vesk {

namespace {

// Builds a fixed-size dialog whose buttons take the ST-1-X through its stages: the open return is
// saved as column A, saved again as column B once corrected, then shown as a filled form and
// archived. The click handlers keep no results between them; what one stage leaves for the next is
// in the data file on disk. Those that read the return or the client stop first if no client is
// picked, and a failed Status ends in a message box.
const QString kTitle = QStringLiteral("ST-1-X");

// The window was laid out in pixels of the classic dialog font; sized here for the font in use.
int scaled(int pixels) { return twipsToPixels(pixels * kTwipsPerPixel); }
// Converts position and size separately, so callers keep writing plain layout pixels.
QRect scaled(int x, int y, int w, int h) { return QRect(scaled(x), scaled(y), scaled(w), scaled(h)); }

// The parent owns the button and deletes it, so callers never free the pointer.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, int x, int y, int w, int h) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(scaled(x, y, w, h));
    return b;
}

// Success stays silent; only a failed Status puts up its message.
void reportFailure(const Status& s) {
    if (!s) MsgBox(s.message(), vbOKOnly + vbExclamation, kTitle);
}

}  // namespace

// Every line, the last included, gets its own CR LF, and the breaks are set by hand because the
// text box does not wrap.
QString frmST1X::instructions() {
    static const char* const lines[] = {
        "1) Recreate the original ST-1 using Do-Return. Be sure to set the Liability Date.",
        "",
        "2) Click on ST-1-X button to open this screen and click on \"Save Original Return\" button. Close ",
        "this screen.",
        "",
        "3) Make the changes to correct the return.",
        "",
        "4) Click on the ST-1-X button again and click on \"Save Corrected Return\".",
        "",
        "5) Click on \"Show/Edit ST-1-X\" button. You should see the filled-in ST-1-X in Adobe Reader. ",
        "(Note: The first time you do an ST-1-X, you may need to click on \"Options\" at the top right of the ",
        "Adobe Reader screen and choose \"Trust this document always\"",
        "",
        "6) Click on the appropriate items on the form for Step 2 and Step 3.",
        "",
        "7) Click on \"Print\" to print the ST-1-X.",
        "",
        "8) When closing the ST-1-X  PDF, you can save it (including boxes check on page 1.) If you ",
        "save it to the current archived year folder you will be able to open it just like a regular return. ",
        "Click on \"Archive ST-1-X\" to archive the return. (Note: Checkbox selections on page 1 will not ",
        "be saved in the archived return.) Saved ST-1-X returns take up much more space than ",
        "archived ones do.",
        "",
        "9) Send the hard copy ST-1-X (with payment if underpaid) to the address on the ST-1-X.",
        "",
        "Note: If you need make changes to Column A or Column B, you need to start the ST-1-X over.",
        "          ",
    };
    QString text;
    for (const char* line : lines) text += QString::fromLatin1(line) + QStringLiteral("\r\n");
    return text;
}

frmST1X::frmST1X(OpenReturn& main, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      main_(main) {
    setObjectName(QStringLiteral("frmST1X"));
    setWindowTitle(kTitle);
    // All child geometry is absolute, so the size is fixed to match it. In the top row the third
    // button starts at 430 and is 200 wide, ending at 630, which leaves the same margin of 10 as
    // on the left; below it, 430 + 95 + 10 + 95 also ends at 630.
    setFixedSize(scaled(640), scaled(560));
    buttST1X_ColumnA = makeButton(this, "buttST1X_ColumnA", QStringLiteral("Save Original Return  ( Column A)"), 10, 10, 200, 44);
    buttST1X_ColumnB = makeButton(this, "buttST1X_ColumnB", QStringLiteral("Save Corrected Return (Column B)"), 220, 10, 200, 44);
    Open_ST1X = makeButton(this, "Open_ST1X", QStringLiteral("Show/Edit ST-1-X"), 430, 10, 200, 44);
    Label1 = new QLabel(QStringLiteral("ST-1-X Prep Instructions:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    bold.setPointSizeF(12);
    Label1->setFont(bold);
    Label1->setGeometry(scaled(10, 64, 300, 28));
    buttArchiveST1X = makeButton(this, "buttArchiveST1X", QStringLiteral("Archive ST-1-X"), 430, 64, 95, 28);
    buttPrintInstructions = makeButton(this, "buttPrintInstructions", QStringLiteral("Print Instructions"), 535, 64, 95, 28);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    QFont small = Text1->font();
    small.setPointSizeF(9.75);
    Text1->setFont(small);
    // With no scroll bars and no wrapping, the instructions have to fit the 620 by 410 box.
    // Printing takes a picture of the window, so a line that runs out of the box is missing on
    // paper too.
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setPlainText(instructions());
    Text1->setGeometry(scaled(10, 100, 620, 410));
    buttClose = makeButton(this, "buttClose", QStringLiteral("Close"), 270, 520, 100, 30);

    // Each call places its second widget after its first, so the pairs must stay chained in this
    // order. The chain begins at Show/Edit, not at the leftmost button.
    setTabOrder(Open_ST1X, buttST1X_ColumnA);
    setTabOrder(buttST1X_ColumnA, buttST1X_ColumnB);
    setTabOrder(buttST1X_ColumnB, buttClose);
    setTabOrder(buttClose, Text1);
    setTabOrder(Text1, buttArchiveST1X);
    setTabOrder(buttArchiveST1X, buttPrintInstructions);

    connect(buttST1X_ColumnA, &QPushButton::clicked, this, &frmST1X::buttST1X_ColumnA_Click);
    connect(buttST1X_ColumnB, &QPushButton::clicked, this, &frmST1X::buttST1X_ColumnB_Click);
    connect(Open_ST1X, &QPushButton::clicked, this, &frmST1X::Open_ST1X_Click);
    connect(buttArchiveST1X, &QPushButton::clicked, this, &frmST1X::buttArchiveST1X_Click);
    connect(buttPrintInstructions, &QPushButton::clicked, this, &frmST1X::buttPrintInstructions_Click);
    connect(buttClose, &QPushButton::clicked, this, &frmST1X::buttClose_Click);
    centreOnScreen(this);
}

// The base class handles the event first, then focus goes to Close. This happens at every
// activation, not just the first showing, and the base class's result is returned unchanged.
bool frmST1X::event(QEvent* e) {
    const bool handled = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate) buttClose->setFocus();
    return handled;
}

// On false the user has already been told and focus is back on the clicked button, so the caller
// only has to return.
bool frmST1X::clientPicked(QPushButton* button) {
    if (clientIsPicked()) return true;
    MsgBox(QStringLiteral("Have to pick a client before you can do this..."), vbOKOnly,
           QStringLiteral("No Current Client/Return"));
    button->setFocus();
    return false;
}

void frmST1X::buttST1X_ColumnA_Click() {
    if (!clientPicked(buttST1X_ColumnA)) return;
    reportFailure(amended::WriteST1XColumnA(main_.book()));
}

// Reads the same workbook as column A does, so the two columns differ only by what was changed in
// it between the two clicks.
void frmST1X::buttST1X_ColumnB_Click() {
    if (!clientPicked(buttST1X_ColumnB)) return;
    reportFailure(amended::WriteST1XColumnB(main_.book()));
}

// Needs no picked client, because the form is filled from the data file and not from the open
// return.
void frmST1X::Open_ST1X_Click() { reportFailure(amended::OpenST1XForm()); }

void frmST1X::buttArchiveST1X_Click() {
    if (!clientPicked(buttArchiveST1X)) return;
    QString clientName;
    // The recordset read reports trouble by throwing, unlike the Status calls, and the exception
    // must not leave a slot run by Qt's event loop. Nothing is archived in that case.
    try {
        clientName = clientHandles().rsClient->value(QStringLiteral("ClientName")).toString();
    } catch (const dao::DaoError& e) {
        MsgBox(QString::fromUtf8(e.what()), vbOKOnly + vbExclamation, kTitle);
        return;
    }
    // Client name and label are those current at the click, while the archived content is the data
    // file, so both must belong to the same return.
    const QString label = main_.book().text(1, 3, 3);  // C3, the period label
    reportFailure(amended::ArchiveST1X(gbl().gblArchiveYearPath, clientName, label));
}

void frmST1X::buttPrintInstructions_Click() {
    // Printed as the letter and the worksheets are: the print dialog, then the print system, which makes of the
    // page what the chosen printer speaks (a PCL printer sent a PDF raw prints garbage).
    const QPixmap image = grab();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("ST-1-X Prep Instructions"));
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    QPainter painter;
    if (!painter.begin(&printer)) {
        MsgBox(QStringLiteral("The instructions could not be printed on ") + printer.printerName() + QLatin1Char('.'),
               vbOKOnly + vbExclamation, kTitle);
        return;
    }
    // The picture grows or shrinks to the largest size that fits the page without distortion. A
    // 640 by 560 image on a 4800 by 6400 page is scaled by 7.5, the smaller of the two ratios, to
    // 4800 by 4200 and sits at the top left.
    const QRect page = painter.viewport();
    painter.drawPixmap(QRect(QPoint(0, 0), image.size().scaled(page.size(), Qt::KeepAspectRatio)), image);
    painter.end();
}

// The dialog is finished before the main window is shown and raised, so that window ends up in
// front. With no main view, or one whose window is not a QWidget, the dialog just closes.
void frmST1X::buttClose_Click() {
    done(QDialog::Accepted);
    if (MainView* view = mainView())
        if (auto* w = qobject_cast<QWidget*>(view->window())) {
            w->show();
            w->raise();
        }
}

}  // namespace vesk
