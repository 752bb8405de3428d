// The transmitter's main window.
#include "transmitter/windows/Form1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QVBoxLayout>

#include "transmitter/windows/TransmitterMessageBox.h"

namespace vesk::transmitter {

namespace {

// Builds the main window and drives one TransmitSession from it, serving as that session's view. A
// click on Transmit hands the fields to the session, which runs the request before returning and
// calls back into this window for warnings, progress and event handling. Each change of the
// session's log memo is copied into LogMemo. Because events are handled while a request runs,
// sending_ keeps the window open until the request ends, and closing then writes the log.
template <typename W>
W* place(W* widget, const char* name, int left, int top, int width = 0, int height = 0) {
    widget->setObjectName(QLatin1String(name));
    // Without a width the widget takes the size of its content: Label1 is only moved to 40, 11,
    // while UrlLabel gets a fixed 274 by 16.
    if (width > 0)
        widget->setGeometry(left, top, width, height);
    else {
        widget->move(left, top);
        widget->adjustSize();
    }
    return widget;
}

}  // namespace

// The session receives *this while the window is still being built; its constructor only keeps the
// reference, so no view method runs before the widgets exist.
Form1::Form1(const QString& appDir, const CarrowindSettings& settings, ProgressWindow& progress, QWidget* parent)
    : QWidget(parent), progress_(progress), session_(appDir, settings, *this) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Carrowind e-file transmitter 1.0"));
    setGeometry(268, 132, 483, 405);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // The panel keeps its height and the log takes the rest: 405 - 169 = 236 pixels at the
    // starting size, more when the window grows.
    Panel1->setFixedHeight(169);
    Label1 = place(new QLabel(QStringLiteral("URL:"), Panel1), "Label1", 40, 11);
    UrlLabel = place(new QLabel(session_.urlText(), Panel1), "UrlLabel", 72, 8, 274, 16);
    QFont bold = UrlLabel->font();
    bold.setBold(true);
    bold.setPixelSize(13);
    UrlLabel->setFont(bold);
    Label2 = place(new QLabel(QStringLiteral("Logon ID:"), Panel1), "Label2", 17, 45);
    UserEdit = place(new QLineEdit(Panel1), "UserEdit", 72, 40, 177, 21);
    Label4 = place(new QLabel(QStringLiteral("Password:"), Panel1), "Label4", 16, 77);
    PasswdEdit = place(new QLineEdit(Panel1), "PasswdEdit", 72, 72, 177, 21);
    PasswdEdit->setEchoMode(QLineEdit::Password);
    Label5 = place(new QLabel(QStringLiteral("DocID:"), Panel1), "Label5", 30, 110);
    DocEdit = place(new QLineEdit(Panel1), "DocEdit", 72, 104, 177, 21);
    Label3 = place(new QLabel(QStringLiteral("File:"), Panel1), "Label3", 40, 141);
    FileEdit = place(new QLineEdit(Panel1), "FileEdit", 72, 136, 289, 21);
    TransmitButton = place(new QPushButton(QStringLiteral("Transmit"), Panel1), "TransmitButton", 376, 40, 75, 25);
    QuitButton = place(new QPushButton(QStringLiteral("Quit"), Panel1), "QuitButton", 376, 72, 75, 25);
    BrowseButton = place(new QPushButton(QStringLiteral("Browse"), Panel1), "BrowseButton", 376, 134, 75, 25);
    Label6 = place(new QLabel(QStringLiteral("Use Windows Internet Explorer API"), Panel1), "Label6", 256, 109);
    CheckBox1 = place(new QCheckBox(Panel1), "CheckBox1", 431, 107, 25, 17);
    setTabOrder(UserEdit, PasswdEdit);
    setTabOrder(PasswdEdit, DocEdit);
    setTabOrder(DocEdit, FileEdit);
    setTabOrder(FileEdit, TransmitButton);
    setTabOrder(TransmitButton, QuitButton);
    setTabOrder(QuitButton, BrowseButton);
    setTabOrder(BrowseButton, CheckBox1);

    LogMemo = new QPlainTextEdit(this);
    LogMemo->setObjectName(QStringLiteral("LogMemo"));
    LogMemo->setReadOnly(true);
    LogMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The log borrows the tooltip colours of the current palette, so it follows the desktop's
    // theme and stands apart from the editable fields.
    QPalette tip = LogMemo->palette();
    tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::Text, tip.color(QPalette::ToolTipText));
    LogMemo->setPalette(tip);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(LogMemo, 1);

    // The dialog is a child of the window and is reused by each Browse click.
    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);

    connect(TransmitButton, &QPushButton::clicked, this, &Form1::TransmitButtonClick);
    connect(QuitButton, &QPushButton::clicked, this, &Form1::QuitButtonClick);
    connect(BrowseButton, &QPushButton::clicked, this, &Form1::BrowseButtonClick);
    // The callback captures this, which holds because the session is a member and its memo does
    // not outlive the window. The first showLog call shows what the memo holds already.
    session_.LogMemo().setOnChange([this] { showLog(); });
    showLog();
}

void Form1::showLog() {
    LogMemo->setPlainText(session_.LogMemo().lines().join(QLatin1Char('\n')));
}

void Form1::TransmitButtonClick() {
    TransmitButton->setEnabled(false);  // no second request while this one runs
    // Set before Transmit, since pumpEvents can deliver a close event while Transmit is still on
    // the call stack.
    sending_ = true;
    // The values follow the field order of TransmitInputs. The first four are all strings, so a
    // swapped pair would still compile.
    const bool made = session_.Transmit(
        {UserEdit->text(), PasswdEdit->text(), DocEdit->text(), FileEdit->text(), CheckBox1->isChecked()});
    sending_ = false;
    // A window makes at most one request; a request refused before it was made can be tried again.
    TransmitButton->setEnabled(!made);
}

void Form1::QuitButtonClick() {
    // Goes through closeEvent, so Quit is also ignored while a request runs.
    close();
}

void Form1::BrowseButtonClick() {
    // Cancelling the dialog leaves a path typed or chosen earlier in place.
    if (OpenDialog1->exec() != QDialog::Accepted) return;
    const QStringList files = OpenDialog1->selectedFiles();
    if (!files.isEmpty()) FileEdit->setText(files.first());
}

void Form1::FormClose() {
    session_.writeLog();
}

void Form1::closeEvent(QCloseEvent* event) {
    if (sending_) {  // the request finishes first; its log is written when the window then closes
        event->ignore();
        return;
    }
    FormClose();
    // The progress window has no parent, so it would not close along with this one; hiding it also
    // stops a delay that is still running.
    progress_.hide();
    event->accept();
}

void Form1::showWarning(const QString& text) {
    showMessageBox(this, QMessageBox::Warning, QLatin1String(kProgramTitle), text);
}

void Form1::showCertificateRefused(const QString& text) {
    showMessageBox(this, QMessageBox::Warning, QStringLiteral("Server Certificate Verification Failure"), text);
}

// Lets the window repaint and react while Transmit occupies the GUI thread.
void Form1::pumpEvents() {
    QCoreApplication::processEvents();
}

}  // namespace vesk::transmitter
