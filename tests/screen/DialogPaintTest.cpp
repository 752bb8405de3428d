// The program's dialogs on a real X display with a window manager, opened as a preparer opens them
// (the main window's menu, the buttons of the windows), each one read from the screen's pixels as
// soon as the window manager has mapped it and the server has exposed it, both from the framebuffer
// and through the root window as screenshot tools read it.
#include <QAction>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <utility>

#include "controls/MaskEdit.h"
#include "platform/Clock.h"
#include "screen/ProgramScreenTest.h"

namespace vesk::test {
namespace {

// A window that is not painted reads black all over; a painted one shows its text and frames on
// its background colour, which covers a good part of it (group boxes and fields have their own).
constexpr double kMostlyBlack = 0.25, kLeastBackground = 0.2;

class DialogPaintTest : public ProgramScreenTest {
protected:
    // Runs `act`; every dialog it shows is read from the screen, then `next` acts on it.
    void readDialogs(const std::function<void()>& act, const std::function<void(QDialog*)>& next) {
        grabWhenShown(act, [](QWidget* w) { return qobject_cast<QDialog*>(w) != nullptr; },
                      [this, next](QWidget* w, const QImage& shot) {
                          auto* dialog = static_cast<QDialog*>(w);
                          const QString title = dialog->windowTitle();
                          keepScreenshot(shot, QStringLiteral("shown-%1-%2dpi")
                                                   .arg(dialog->objectName().isEmpty() ? QStringLiteral("box")
                                                                                       : dialog->objectName())
                                                   .arg(qEnvironmentVariableIntValue("VESK_SCREEN_DPI")));
                          read << title;
                          // The framebuffer, and the same pixels as a screenshot tool reads them
                          // through the root window.
                          const QColor background = dialog->palette().color(QPalette::Window);
                          const QImage throughRoot = XScreen::instance().grabThroughRoot(dialog);
                          keepScreenshot(throughRoot, QStringLiteral("root-%1-%2dpi")
                                                          .arg(dialog->objectName().isEmpty() ? QStringLiteral("box")
                                                                                              : dialog->objectName())
                                                          .arg(qEnvironmentVariableIntValue("VESK_SCREEN_DPI")));
                          for (const auto& [how, image] : {std::pair{"framebuffer", shot}, std::pair{"root window", throughRoot}}) {
                              if (blackShare(image) >= kMostlyBlack || colourShare(image, background) < kLeastBackground)
                                  unpainted << QStringLiteral("%1 (%2: %3 black)").arg(title, QLatin1String(how)).arg(blackShare(image));
                          }
                          QPointer<QDialog> guard(dialog);
                          QTimer::singleShot(0, dialog, [guard, next] {
                              if (guard) next(guard);
                          });
                      });
    }
    void runMenu(const char* item, const std::function<void(QDialog*)>& next) {
        QAction* action = main->findChild<QAction*>(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr) << item;
        readDialogs([action] { action->trigger(); }, next);
    }

    template <class T = QPushButton>
    static T* child(QDialog* d, const char* name) {
        T* c = d->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static void clickLater(QPushButton* b) {
        if (b) QTimer::singleShot(0, b, [b] { b->click(); });
    }

    QStringList read, unpainted;
};

TEST_F(DialogPaintTest, ClientSetupAndItsChooserAndMessageBoxArePaintedWhenShown) {
    QPointer<QDialog> setup;
    runMenu("mnuFileClientEdit", [&setup](QDialog* d) {
        const QString name = d->objectName();
        if (name == QLatin1String("frmNewOrEdit")) {
            child(d, "Command5")->click();  // Setup New Client(s)
        } else if (name == QLatin1String("frmClientSetup")) {
            setup = d;
            child(d, "ctlMethodRate")->click();  // the Method/Rate/Location Code chooser
        } else if (name == QLatin1String("frmMethodRate")) {
            child(d, "OK")->click();
            if (setup) clickLater(child(setup, "OK"));  // no client name: a message box
        } else if (auto* box = qobject_cast<QMessageBox*>(d)) {
            box->button(QMessageBox::Ok)->click();
            if (setup) clickLater(child(setup, "Cancel"));
        } else {
            d->reject();
        }
    });
    EXPECT_EQ(read, (QStringList{"Choose What You Want to Do", "Setup/Edit Client", "Method, Rate, Location Code",
                                 "Need Client Name to Save"}));
    EXPECT_TRUE(unpainted.isEmpty()) << unpainted.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DialogPaintTest, SettingsAndItsMessageBoxArePaintedWhenShown) {
    QPointer<QDialog> settings;
    runMenu("mnuFileSettings", [&settings](QDialog* d) {
        if (d->objectName() == QLatin1String("frmSettings")) {
            settings = d;
            child<controls::MaskEdit>(d, "ctl_EFIN")->setText(QStringLiteral("ABC"));  // too short: a message box
            child(d, "OK")->click();
        } else if (auto* box = qobject_cast<QMessageBox*>(d)) {
            box->button(QMessageBox::Ok)->click();
            if (settings) clickLater(child(settings, "Cancel"));
        } else {
            d->reject();
        }
    });
    EXPECT_EQ(read, (QStringList{"Settings", "Wrong number of characters in field"}));
    EXPECT_TRUE(unpainted.isEmpty()) << unpainted.join(QLatin1Char('\n')).toStdString();
}

// The e-file status windows as the transmission and the acknowledgement fetch show them: a waiting
// window modeless while the wait runs on the program's clock, a result window modal.
TEST_F(DialogPaintTest, EFileStatusWindowsArePaintedWhenShown) {
    for (const char* waiting : {"frm_eFileWaiting", "frm_eFileWaiting2"}) {
        const QString name = QString::fromLatin1(waiting);
        bool shown = false;
        readDialogs(
            [&] {
                windowHost().showModeless(name);
                for (int k = 0; k < 50 && !shown; ++k) vesk::clock().sleep(200);
                windowHost().unload(name);
            },
            [&shown](QDialog*) { shown = true; });
    }
    for (const char* result : {"frm_eFileReceived", "frm_eFileTransmitFailed", "frm_eFileGetAcksFailed"})
        readDialogs([result] { windowHost().showModal(QString::fromLatin1(result)); }, [](QDialog* d) { d->accept(); });
    EXPECT_EQ(read, (QStringList{"Waiting for response...", "Waiting for response...", "Return Received",
                                 "eFile Transmit Failed", "eFile Get Ack's Failed"}));
    EXPECT_TRUE(unpainted.isEmpty()) << unpainted.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace vesk::test
