// The transmitter's windows under the offscreen platform: Form1 with its controls, a request sent
// by hand to the local test gateway, the refused certificate, and the progress window.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "support/gateway/TestGateway.h"
#include "transmitter/windows/Form1.h"
#include "transmitter/windows/Form2.h"
#include "transmitter/windows/TransmitterMessageBox.h"

namespace vesk::transmitter {
namespace {

using test::GatewayCertificate;
using test::TestGateway;

// Gives each test its own gateway, work folder and progress window. Message boxes are answered by
// a responder that records them as "title | text", so a test can check them and none waits for a
// user.
class Form1Window : public ::testing::Test {
protected:
    void SetUp() override {
        setMessageBoxResponder([this](const QString& title, const QString& text) { boxes << title + " | " + text; });
        gateway.writeTransmitterSettings(work.path());
        // The e-file is 26 bytes long: 13 up to the last asterisk, 11 for "FHDETIN0001" and 2 for
        // the line end. The receipt expected after a transfer is worked out from this length, so
        // the two have to change together. Leaving SetUp closes the file, which puts its text on
        // disk before the test reads it.
        QFile efile(QDir(work.path()).filePath("STeFile.TXT"));
        ASSERT_TRUE(efile.open(QIODevice::WriteOnly));
        efile.write("***ST1V3.0***FHDETIN0001\r\n");
    }
    // The responder holds a pointer to this fixture, so it is taken out before the fixture is
    // destroyed.
    void TearDown() override { setMessageBoxResponder({}); }

    // Reads the file anew at each call, so a test that rewrites the settings must do so before it
    // builds its Form1.
    CarrowindSettings settings() const { return loadCarrowindSettings({work.path()}); }
    void fill(Form1& w, const QString& file) const {
        w.UserEdit->setText("ETIN0001");
        w.PasswdEdit->setText("s3cret-Pw");
        w.DocEdit->setText("DocID");
        w.FileEdit->setText(file);
    }
    QString efile() const { return QDir(work.path()).filePath("STeFile.TXT"); }

    TestGateway gateway;
    QTemporaryDir work;
    QStringList boxes;
    ProgressWindow progress;
};

TEST_F(Form1Window, OpensWithItsNamedControls) {
    Form1 w(work.path(), settings(), progress);
    w.show();
    // Lets the events queued by show() run before the window's state is checked.
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.objectName(), "Form1");
    EXPECT_EQ(w.size(), QSize(483, 405));
    const struct {
        const char* name;
        const char* text;
    } labels[] = {{"Label1", "URL:"},   {"Label2", "Logon ID:"}, {"Label4", "Password:"},
                  {"Label5", "DocID:"}, {"Label3", "File:"},     {"Label6", "Use Windows Internet Explorer API"}};
    // The controls are looked up by object name, so renaming one fails here even if the window
    // looks the same.
    for (const auto& l : labels) {
        auto* label = w.findChild<QLabel*>(l.name);
        ASSERT_NE(label, nullptr) << l.name;
        EXPECT_EQ(label->text(), l.text);
    }
    EXPECT_EQ(w.findChild<QLabel*>("UrlLabel")->text(),
              QString::fromStdString("https://" + gateway.host() + "/il/gateway"));
    for (const char* name : {"UserEdit", "PasswdEdit", "DocEdit", "FileEdit"})
        EXPECT_NE(w.findChild<QLineEdit*>(name), nullptr) << name;
    EXPECT_EQ(w.PasswdEdit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w.findChild<QPushButton*>("TransmitButton")->text(), "Transmit");
    EXPECT_EQ(w.findChild<QPushButton*>("QuitButton")->text(), "Quit");
    EXPECT_EQ(w.findChild<QPushButton*>("BrowseButton")->text(), "Browse");
    EXPECT_FALSE(w.findChild<QCheckBox*>("CheckBox1")->isChecked());
    EXPECT_NE(w.findChild<QWidget*>("Panel1"), nullptr);
    EXPECT_NE(w.findChild<QWidget*>("OpenDialog1"), nullptr);
    EXPECT_EQ(w.findChild<QPlainTextEdit*>("LogMemo")->toPlainText(), "");  // one empty line
    // The tab order runs down the edits, then the buttons and the check box.
    QList<QWidget*> tabOrder;
    // The focus chain is a ring that also holds widgets the Tab key skips, so those are passed
    // over and the walk stops after eight hits. With a control missing from the tab order, the
    // walk would come round to UserEdit again and the comparison would fail.
    for (QWidget* next = w.UserEdit; tabOrder.size() < 8; next = next->nextInFocusChain())
        if (next->focusPolicy() & Qt::TabFocus) tabOrder << next;
    EXPECT_EQ(tabOrder, (QList<QWidget*>{w.UserEdit, w.PasswdEdit, w.DocEdit, w.FileEdit, w.TransmitButton,
                                         w.QuitButton, w.BrowseButton, w.CheckBox1}));
    EXPECT_TRUE(gateway.requests().empty());  // nothing is sent until Transmit is pressed
}

// Both refusals come before anything is sent. That is why the button stays enabled here, while a
// request that was sent disables it.
TEST_F(Form1Window, TransmitWithoutAFileWarnsAndMayBeTriedAgain) {
    Form1 w(work.path(), settings(), progress);
    fill(w, "");
    w.TransmitButton->click();
    EXPECT_EQ(boxes, QStringList{"Carrowind | No file selected to transmit"});
    EXPECT_TRUE(w.TransmitButton->isEnabled());
    EXPECT_EQ(w.session().ExitStatus(), 1);

    w.FileEdit->setText(QDir(work.path()).filePath("Missing.TXT"));
    w.TransmitButton->click();
    EXPECT_EQ(boxes.last(), "Carrowind | Cannot find file to transmit");
    EXPECT_TRUE(w.TransmitButton->isEnabled());
    EXPECT_TRUE(gateway.requests().empty());
    // The memo starts with one empty line, hence the leading line break. Each refusal then adds
    // its message once.
    EXPECT_EQ(w.LogMemo->toPlainText(), "\nNo file selected to transmit\nCannot find file to transmit");
}

TEST_F(Form1Window, TransmitSendsOnceAndQuitWritesTheLog) {
    Form1 w(work.path(), settings(), progress);
    w.show();
    fill(w, efile());
    w.CheckBox1->setChecked(true);
    // The click returns only when the transfer is over, so the checks below need no event loop of
    // their own.
    w.TransmitButton->click();
    // This must be an ASSERT, because the next lines index the first request and would read past
    // an empty list.
    ASSERT_EQ(gateway.requests().size(), 1u);
    EXPECT_EQ(gateway.requests()[0].body, "***ST1V3.0***FHDETIN0001\r\n");
    EXPECT_EQ(gateway.requests()[0].password, "s3cret-Pw");
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_FALSE(w.TransmitButton->isEnabled());  // at most one request a window
    EXPECT_EQ(w.session().ExitStatus(), 0);
    EXPECT_TRUE(QFile::exists(QDir(work.path()).filePath("Response.ack")));
    const QString memo = w.LogMemo->toPlainText();
    EXPECT_TRUE(memo.startsWith("The platform internet API flag is ignored")) << memo.toStdString();
    EXPECT_TRUE(memo.contains("Transfer done"));
    EXPECT_FALSE(memo.contains("s3cret-Pw"));
    // The progress window is made only when a transfer lasts, so after a quick one the pointer may
    // be null. Either no window or a hidden one passes.
    EXPECT_FALSE(progress.window() && progress.window()->isVisible());  // hidden at the end
    EXPECT_FALSE(w.session().progress().visible);
    // The total counts the receipt that comes back, not the 26 bytes sent.
    EXPECT_EQ(w.session().progress().totalCnt, QString::number(TestGateway::receiptFor("DocID", 26).size()));
    EXPECT_EQ(w.session().progress().percent, 100);

    // Quit closes the window and writes the log into the work folder, so the file is read only
    // after this click.
    w.QuitButton->click();
    EXPECT_FALSE(w.isVisible());
    QFile log(QDir(work.path()).filePath("CarrowindLog.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.startsWith("The platform internet API flag is ignored"));
    // The log file ends its lines with CR LF, unlike the memo's text. The port differs from run to
    // run and is taken from the gateway.
    EXPECT_TRUE(text.endsWith("Transfer done\r\nDisconnected from 127.0.0.1 port " + QByteArray::number(gateway.port()) +
                              "\r\n**************** END OF LOG *****************\r\n\r\n"));
}

TEST_F(Form1Window, RefusedCertificateIsShownAndNeverAccepted) {
    // Points the settings at a second port whose certificate the transmitter does not trust. This
    // replaces the file from SetUp and has to come before settings() is called below.
    gateway.writeTransmitterSettings(work.path(), gateway.addPort(GatewayCertificate::Untrusted));
    Form1 w(work.path(), settings(), progress);
    fill(w, efile());
    w.TransmitButton->click();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("Server Certificate Verification Failure | Server provided the following certificate: "));
    EXPECT_TRUE(boxes[0].contains("unable to get local issuer certificate"));
    EXPECT_TRUE(boxes[0].endsWith("\r\n\r\nThe connection was cancelled."));
    // The connection ends at the certificate check, so neither the password nor the e-file reaches
    // the gateway.
    EXPECT_TRUE(gateway.requests().empty());
    EXPECT_EQ(w.session().ExitStatus(), 1);
    EXPECT_FALSE(QFile::exists(QDir(work.path()).filePath("Response.ack")));
}

TEST_F(Form1Window, CancelledBrowseLeavesTheTypedPath) {
    Form1 w(work.path(), settings(), progress);
    QFileDialog* dialog = w.OpenDialog1;
    // Qt's own dialog is an ordinary widget that the timers below can close under the offscreen
    // platform.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // Whatever happens, the dialog closes: a test never waits for a user.
    auto answer = [dialog](std::function<void()> action) {
        // The click on Browse does not return while the dialog is open. The action is therefore
        // queued beforehand and runs in the dialog's own event loop.
        QTimer::singleShot(0, dialog, std::move(action));
        // The fallback closes the dialog after three seconds if the action did not. The dialog is
        // the timer's context object, so the call is dropped if the dialog is destroyed first.
        QTimer::singleShot(3000, dialog, [dialog] { dialog->reject(); });
    };
    w.FileEdit->setText("typed.TXT");
    answer([dialog] { dialog->reject(); });
    w.BrowseButton->click();
    EXPECT_EQ(w.FileEdit->text(), "typed.TXT");
    // The dialog keeps its history per user: in the test run's own home, never the user's.
    const QString kept = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
    EXPECT_TRUE(kept.startsWith(QDir::tempPath() + '/')) << kept.toStdString();
}

TEST(Form2Window, StartsEmptyAndFollowsTheTransfer) {
    Form2 w;
    EXPECT_EQ(w.windowTitle(), "Transfer Progress");
    EXPECT_EQ(w.findChild<QLabel*>("LblTransferred")->text(), "Bytes Transferred...............");
    EXPECT_EQ(w.findChild<QLabel*>("LblTotal")->text(), "Total Bytes.............................");
    EXPECT_EQ(w.findChild<QLabel*>("LblByteCnt")->text(), " 0          ");
    EXPECT_EQ(w.findChild<QLabel*>("LblTotalCnt")->text(), "0");
    EXPECT_NE(w.findChild<QWidget*>("TransferPanel"), nullptr);
    EXPECT_EQ(w.findChild<QProgressBar*>("ProgressBar1")->value(), 0);
    EXPECT_FALSE(w.isVisible());

    const struct {
        qint64 bytes, total;
        int percent;
    } cases[] = {{5, 0, 0}, {0, 10, 0}, {1, 3, 33}, {2, 3, 66}, {10, 10, 100}, {12, 10, 100}};
    // The percentage is rounded down, so 2 of 3 gives 66. An unknown total of 0 gives 0 instead of
    // a division by zero, and 12 of 10 is held at 100.
    for (const auto& c : cases) EXPECT_EQ(progressPercent(c.bytes, c.total), c.percent) << c.bytes << "/" << c.total;
    // The first field shows or hides the window. The others are the bytes so far, the total and
    // the percentage.
    w.apply({true, "512", "1024", 50});
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.LblByteCnt->text(), "512");
    EXPECT_EQ(w.ProgressBar1->value(), 50);
    w.apply({false, "1024", "1024", 100});
    EXPECT_FALSE(w.isVisible());
}

// Runs the event loop until `done` or two seconds pass.
template <typename Done>
bool processEventsUntil(Done done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asks once more after the loop, so the result is the state at the end even when the time ran
    // out.
    return done();
}

TEST(ProgressWindowTest, AppearsOnlyWhenATransferLasts) {
    ProgressWindow quick(50);
    quick.apply({true, "0", "100", 0});
    quick.apply({false, "100", "100", 100});
    // The condition is meant never to come true, so this waits the full two seconds. That is far
    // beyond the delay of 50 and shows that the hide also called off the pending window.
    EXPECT_FALSE(processEventsUntil([&] { return quick.window() != nullptr; }));  // never made

    ProgressWindow slow(50);
    slow.apply({true, "0", "1024", 0});
    EXPECT_EQ(slow.window(), nullptr);
    // This state arrives before the window exists. It has to be kept, because the window must open
    // with 512 and not with the 0 it was first given.
    slow.apply({true, "512", "1024", 50});
    ASSERT_TRUE(processEventsUntil([&] { return slow.window() && slow.window()->isVisible(); }));
    EXPECT_EQ(slow.window()->LblByteCnt->text(), "512");
    slow.apply({true, "1024", "1024", 100});
    EXPECT_EQ(slow.window()->ProgressBar1->value(), 100);
    slow.apply({false, "1024", "1024", 100});
    // Hiding keeps the window object, so the pointer can still be used here.
    EXPECT_FALSE(slow.window()->isVisible());
}

}  // namespace
}  // namespace vesk::transmitter
