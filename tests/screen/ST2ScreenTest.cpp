// The ST-2 windows on a real X display: the home window of a multi-site client and the site window it
// opens, each read from the screen as soon as it is up (at 96 and at 120 dpi), with every caption whole.
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "core/Globals.h"
#include "multisite/SiteDesk.h"
#include "multisite/windows/frmST2_Calc_Site.h"
#include "multisite/windows/frmST2_Home.h"
#include "screen/CaptionCheck.h"
#include "support/Fakes.h"
#include "support/XScreen.h"

namespace vesk::test {
namespace {

using ST2ScreenTest = ScreenTest;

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
            const QString name = QString::fromLatin1(w->metaObject()->className()).section(QStringLiteral("::"), -1);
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

}  // namespace
}  // namespace vesk::test
