// The ST-2 windows on a real X display: the home window of a multi-site client and the site window it
// opens, each read from the screen as soon as it is up (at 96 and at 120 dpi), with every caption whole;
// the help message of each, as the program's own message box shows it.
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "core/Globals.h"
#include "multisite/SiteDesk.h"
#include "multisite/windows/frmST2_Calc_Site.h"
#include "multisite/windows/frmST2_Home.h"
#include "platform/widgets/ScreenColormap.h"
#include "platform/widgets/WidgetServices.h"
#include "screen/CaptionCheck.h"
#include "support/Fakes.h"
#include "support/XScreen.h"

namespace vesk::test {
namespace {

using ST2ScreenTest = ScreenTest;

// A window's class name without its namespace ("frmST2_Home").
QString className(const QWidget* w) {
    return QString::fromLatin1(w->metaObject()->className()).section(QStringLiteral("::"), -1);
}

TEST_F(ST2ScreenTest, HomeAndSiteWindowsArePaintedWithWholeCaptions) {
    SiteDesk desk;
    for (const SiteSpec& site : numberedSites(3)) {
        desk.addSite(site);
        desk.setSiteFields(site.name, {{"ST1_1", 250}});
    }
    desk.openClient();
    RecordingWindowHost host;  // the windows' own dialogs are not part of this test
    const QString dpi = QString::number(qEnvironmentVariableIntValue("VESK_SCREEN_DPI"));
    frmST2_Home home(desk.returns, *desk.db);
    QStringList read, unpainted, cut;
    grabWhenShown(
        [&home] { home.exec(); },
        [](QWidget* w) { return qobject_cast<QDialog*>(w) != nullptr; },
        [&](QWidget* w, const QImage& shot) {
            const QString name = className(w);
            read << name;
            keepScreenshot(shot, QStringLiteral("%1-%2dpi").arg(name, dpi));
            if (blackShare(shot) > 0.25 || colourShare(shot, w->palette().color(QPalette::Window)) < 0.05)
                unpainted << name;
            cut << cutCaptions(w);
            if (auto* site = qobject_cast<frmST2_Calc_Site*>(w)) {
                QPointer<QPushButton> done(site->Command22);
                QTimer::singleShot(0, site, [done] {
                    if (done) done->click();
                });
            } else {
                QTimer::singleShot(0, &home, [&home] {
                    gbl().gblST2TotReceipts = 0;  // no question before the sites
                    home.Command7->click();       // the site window, modal until its "Done"
                    home.Command22->click();
                });
            }
        });
    EXPECT_EQ(read, (QStringList{"frmST2_Home", "frmST2_Calc_Site"}));
    EXPECT_TRUE(unpainted.isEmpty()) << unpainted.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ST2ScreenTest, TheHelpMessageOfEachWindowIsShownWhole) {
    SiteDesk desk;
    for (const SiteSpec& site : numberedSites(2)) desk.addSite(site);
    desk.openClient();
    RecordingWindowHost host;
    WidgetMessageBoxes realBoxes;  // the program's own message box, in place of the desk's scripted one
    setMessageBoxService(&realBoxes);
    useScreenColormap();  // as the program does, so that the box reads whole through the root window
    const QString dpi = QString::number(qEnvironmentVariableIntValue("VESK_SCREEN_DPI"));
    frmST2_Home home(desk.returns, *desk.db);
    QStringList boxes, unpainted, cut;
    grabWhenShown(
        [&home] { home.exec(); },
        [](QWidget* w) { return qobject_cast<QDialog*>(w) != nullptr; },
        [&](QWidget* w, const QImage& shot) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                const QString owner = box->parentWidget() ? className(box->parentWidget()) : QStringLiteral("box");
                keepScreenshot(XScreen::instance().grabFramedThroughRoot(box), QStringLiteral("help-%1-%2dpi").arg(owner, dpi));
                boxes << box->windowTitle() + QLatin1Char('|') + box->text();
                for (const QImage& image : {shot, XScreen::instance().grabThroughRoot(box)})
                    if (blackShare(image) > 0.25 || colourShare(image, box->palette().color(QPalette::Window)) < 0.2)
                        unpainted << owner;
                cut << cutCaptions(box);
                QPointer<QMessageBox> guard(box);
                QTimer::singleShot(0, box, [guard] {
                    if (guard) guard->button(QMessageBox::Ok)->click();
                });
            } else if (auto* site = qobject_cast<frmST2_Calc_Site*>(w)) {
                QPointer<frmST2_Calc_Site> guard(site);
                QTimer::singleShot(0, site, [guard] {
                    if (guard) guard->menuItem(QStringLiteral("mnuHelpGetHelp"))->trigger();
                    if (guard) guard->Command22->click();
                });
            } else if (w == &home) {
                QTimer::singleShot(0, &home, [&home] {
                    home.menuItem(QStringLiteral("mnuHelpGetHelp"))->trigger();
                    gbl().gblST2TotReceipts = 0;  // no question before the sites
                    home.Command7->click();
                    home.Command22->click();
                });
            }
        });
    setMessageBoxService(nullptr);
    const QString help = QStringLiteral("%1|Check our website for FAQ's, tips, at\n\nwww.rorurez.com\n\n"
                                        "Or Call us at 1-800-555-0142")
                             .arg(programTitle());
    EXPECT_EQ(boxes, (QStringList{help, help}));
    EXPECT_TRUE(unpainted.isEmpty()) << unpainted.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace vesk::test
