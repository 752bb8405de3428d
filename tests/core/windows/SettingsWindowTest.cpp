// The settings window under the offscreen platform: its fields, typing rules and OK.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/windows/frmSettings.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "support/Fakes.h"
#include "support/TestFolder.h"

using namespace vesk;

namespace {

// Prepares stored settings and a data folder, then runs the window against them. The settings are
// saved before LoadSettings() reads them into the globals, and the tax year values follow because
// they are set from loaded state. The tests then change controls directly or by simulated input
// and call ApplySettings(). The hooks are shared by the whole process, so the destructor puts the
// defaults back for the next test.
struct SettingsWindowFixture : ::testing::Test {
    test::TestFolder folder;
    test::ScriptedMessageBoxes boxes;
    test::RecordingWindowHost host;
    SettingsWindowFixture() {
        // A fixed name keeps the tests independent of the printers installed on the machine.
        settingsHooks().defaultPrinterName = [] { return QStringLiteral("Office"); };
        SaveSetting("DataPath", folder.file("data"));
        SaveSetting("SoftFonts", "0");
        folder.write("data/vesk_il.cdb", "db");
        LoadSettings();
        setTaxYearValues();
    }
    ~SettingsWindowFixture() override {
        settingsHooks() = SettingsHooks();
        startupHooks() = StartupHooks();
    }
};

}  // namespace

TEST_F(SettingsWindowFixture, LoadsWithoutClickEffectsAndNamesEveryControl) {
    frmSettings window;
    EXPECT_EQ(window.windowTitle(), "Settings");
    // Looks the controls up by object name, not by member, so a control whose object name was not
    // set fails here with its name printed.
    for (const char* name : {"ctlPrep1", "ctlPrep2", "ctlPrepDate", "ctlPrepOnly", "ctlPrepNothing", "ctlPrepTrans1",
                             "ctlPrepTrans2", "ctlPrepTrans3", "ctl_eFilePreparerName", "ctl_eFilePreparerPhone", "ctl_EFIN",
                             "ctl_ETIN", "ctl_ePassword", "ctlProForma", "ctlVeskPrinter", "ctlCopies", "ctlSoftFonts",
                             "ctlPausePrint", "ctlChoosePrinter", "ctlDataPath", "OK", "Cancel", "TransText", "ctlNoPreview",
                             "ctlNoHardCopy", "ctlPCLPrint", "ctlPDFPrint"})
        EXPECT_NE(window.findChild<QWidget*>(name), nullptr) << name;
    EXPECT_TRUE(window.ctlPCLPrint->isChecked());
    EXPECT_EQ(window.ctlSoftFonts->value(), 0);  // PCL selected at load does not check soft fonts
    EXPECT_EQ(window.ctlVeskPrinter->text(), "Office");
    EXPECT_FALSE(window.ctlVeskPrinter->isEnabled());
    EXPECT_EQ(window.ctlDataPath->text(), folder.file("data/"));
}

TEST_F(SettingsWindowFixture, PrintMethodClicksAndUpperCaseFields) {
    frmSettings window;
    window.show();
    // Set to 1 first, so that the 0 after the PDF click is seen to come from the click.
    window.ctlPausePrint->setValue(1);
    QTest::mouseClick(window.ctlPDFPrint, Qt::LeftButton);
    EXPECT_EQ(window.ctlSoftFonts->value(), 0);
    EXPECT_EQ(window.ctlPausePrint->value(), 0);
    window.ctlPausePrint->setValue(1);
    QTest::mouseClick(window.ctlPCLPrint, Qt::LeftButton);
    // The same PCL choice that left soft fonts at 0 on loading sets them to 1 when clicked; the
    // pause setting is left alone.
    EXPECT_EQ(window.ctlSoftFonts->value(), 1);
    EXPECT_EQ(window.ctlPausePrint->value(), 1);

    window.ctl_ETIN->setFocus();
    QTest::keyClicks(window.ctl_ETIN, "ab1cd");
    EXPECT_EQ(window.ctl_ETIN->text(), "AB1CD");
}

TEST_F(SettingsWindowFixture, RefusedEtinKeepsTheWindowOpenWithTheFocusThere) {
    frmSettings window;
    window.show();
    // Qt reports a focus widget just for the active window, so the window is activated explicitly.
    QApplication::setActiveWindow(&window);
    window.ctl_ETIN->setText("ABC");
    boxes.answer(vbOK);
    window.ApplySettings();
    EXPECT_TRUE(window.isVisible());
    // Pending events run first, so that a focus change left to the event loop has taken effect
    // too.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), window.ctl_ETIN);
}

TEST_F(SettingsWindowFixture, ChangedPrintMethodRestartsAfterTheHandlerUnwinds) {
    QStringList calls;
    startupHooks().closeForRestart = [&] { calls << "close"; };
    startupHooks().openDatabases = [&] { calls << "open"; };
    frmSettings window;
    window.show();
    // The fixture loads with PCL selected, so this is a real change of print method.
    window.ctlPDFPrint->setValue(true);
    boxes.answer(vbOK);
    window.ApplySettings();
    EXPECT_EQ(boxes.shown().last().text, "Restarting Vesk Tax to read new settings.");
    EXPECT_EQ(boxes.shown().last().title, "Restarting Vesk Tax");
    EXPECT_FALSE(window.isVisible());
    // ApplySettings() has returned and the window is hidden, but the restart still waits in the
    // event loop. Running it at once would close the databases beneath the handler's own callers.
    EXPECT_TRUE(calls.isEmpty());
    QApplication::processEvents();
    // The order matters: the old databases are closed before the new ones are opened.
    EXPECT_EQ(calls, QStringList({"close", "open"}));
    EXPECT_EQ(gbl().gblPrintMethod, "PDF");
}
