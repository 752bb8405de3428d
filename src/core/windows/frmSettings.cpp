// The settings window. The fields are read into SettingsFields and OK's work is ApplySettings.
#include "core/windows/frmSettings.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <iterator>

#include "core/SmallRoutines.h"
#include "core/Startup.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/WindowHost.h"
#include "platform/widgets/WidgetServices.h"

namespace vesk {
namespace {

using controls::ControlKind;
using K = ControlKind;

// In tab order.
const controls::ControlSpec kSettingsControls[] = {
    {"fraPreparer", K::Frame, 120, 60, 8760, 4920, "Preparer Info"},
    {"lblPrep", K::Label, 120, 300, 3600, 255, "Preparer Text to Print on Tax Forms:", "fraPreparer"},
    {"ctlPrep1", K::Text, 120, 560, 3600, 300, "", "fraPreparer"},
    {"ctlPrep2", K::Text, 120, 900, 3600, 300, "", "fraPreparer"},
    {"fraPrepInfo", K::Frame, 4000, 240, 4560, 1020, "Preparer Info on/in Returns", "fraPreparer"},
    {"ctlPrepDate", K::Option, 120, 300, 2100, 255, "Preparer and Date", "fraPrepInfo"},
    {"ctlPrepOnly", K::Option, 2280, 300, 2100, 255, "Preparer Only", "fraPrepInfo"},
    {"ctlPrepNothing", K::Option, 120, 620, 2100, 255, "Nothing", "fraPrepInfo"},
    {"lblPrepTrans", K::Label, 120, 1320, 3600, 255, "Preparer Text for Transmittal Letter:", "fraPreparer"},
    {"ctlPrepTrans1", K::Text, 120, 1580, 3600, 300, "", "fraPreparer"},
    {"ctlPrepTrans2", K::Text, 120, 1920, 3600, 300, "", "fraPreparer"},
    {"ctlPrepTrans3", K::Text, 120, 2260, 3600, 300, "", "fraPreparer"},
    {"TransText", K::Button, 4000, 1580, 3000, 375, "Edit Transmittal Letter Text", "fraPreparer"},
    {"lblMust", K::Label, 120, 2660, 8400, 255, "Preparer (or firm)  MUST file form IL-8633-B before any eFiling!", "fraPreparer"},
    {"lblPrepName", K::Label, 120, 2960, 2700, 255, "Preparer Name for eFile:", "fraPreparer"},
    {"ctl_eFilePreparerName", K::Mask, 2880, 2940, 3800, 300, "", "fraPreparer"},
    {"lblPrepPhone", K::Label, 120, 3300, 2700, 255, "Preparer Phone for eFile:", "fraPreparer"},
    {"ctl_eFilePreparerPhone", K::Mask, 2880, 3280, 1800, 300, "(###)###-####", "fraPreparer"},
    {"lblEFIN", K::Label, 120, 3640, 2700, 255, "eFile EFIN (issued by IDOR) :", "fraPreparer"},
    {"ctl_EFIN", K::Mask, 2880, 3620, 1200, 300, "", "fraPreparer"},
    {"lblETIN", K::Label, 4300, 3640, 2800, 255, "eFile ETIN/LID (issued by IDOR) :", "fraPreparer"},
    {"ctl_ETIN", K::Mask, 7200, 3620, 1200, 300, "", "fraPreparer"},
    {"lblPassword", K::Label, 120, 3980, 2700, 255, "eFile Password (issued by IDOR) :", "fraPreparer"},
    {"ctl_ePassword", K::Mask, 2880, 3960, 1200, 300, "", "fraPreparer"},
    {"ctlProForma", K::Check, 4300, 3980, 4300, 255, "Prompt for Forms/Specials per Client Pro Forma", "fraPreparer"},
    {"fraPrinter", K::Frame, 120, 5100, 5700, 2000, "PCL Printer Settings"},
    {"lblPrinter", K::Label, 120, 280, 3600, 255, "Currently Selected Printer for VESK TAX:", "fraPrinter"},
    {"ctlVeskPrinter", K::Text, 120, 540, 3600, 300, "", "fraPrinter"},
    {"lblCopies", K::Label, 120, 920, 2400, 255, "Number of Copies to Print:", "fraPrinter"},
    {"ctlCopies", K::LongInteger, 2600, 900, 600, 300, "", "fraPrinter"},
    {"ctlSoftFonts", K::Check, 120, 1280, 5400, 255, "Download Soft Tax Fonts on Startup", "fraPrinter"},
    {"ctlPausePrint", K::Check, 120, 1580, 5400, 255, "Pause for 2-sided Printing. Uncheck for Duplex or 2 Page.", "fraPrinter"},
    {"ctlChoosePrinter", K::Button, 3900, 500, 1600, 375, "Choose Printer", "fraPrinter"},
    {"lblDataPath", K::Label, 120, 7260, 2700, 255, "Data Path (Drive:\\Folder):"},
    {"ctlDataPath", K::Text, 2880, 7240, 6000, 300, ""},
    {"OK", K::Button, 2400, 8280, 1500, 400, "OK"},
    {"Cancel", K::Button, 5100, 8280, 1500, 400, "Cancel"},
    {"ctlNoPreview", K::Check, 120, 4300, 4200, 255, "No Print Preview for eFile Confirmations", "fraPreparer"},
    {"ctlNoHardCopy", K::Check, 4300, 4300, 4200, 255, "No Hard Copy for eFile Confirmations", "fraPreparer"},
    {"fraPrintMethod", K::Frame, 6000, 5100, 2880, 1100, "Print Returns Using:"},
    {"ctlPCLPrint", K::Option, 120, 300, 2500, 255, "PCL Printing", "fraPrintMethod"},
    {"ctlPDFPrint", K::Option, 120, 640, 2500, 255, "PDF Printing", "fraPrintMethod"},
    {"lblNetwork", K::Label, 120, 7620, 8760, 500,
     "Note for network installations: If sharing data on server, Data Path must be set to server on each workstation. "
     "Other settings here can be different for each workstation."},
};

}  // namespace

// Builds the controls from kSettingsControls, sets their limits, connects them and loads the
// values last. From then on values travel from the stored settings through showFields into the
// controls, and on OK through readFields into ApplySettings.
frmSettings::frmSettings(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Settings"));
    set_ = controls::buildControls(this, kSettingsControls);
    controls::setClientSizeTwips(this, 9000, 8820);
    controls::fitWithinScreen(this);  // a large font on a small screen: the window scrolls
    // The members are shortcuts to controls in set_, looked up by name and type. A control renamed
    // or given another kind in the table must be changed here too.
    ctlPrep1 = set_.get<controls::TextEdit>("ctlPrep1");
    ctlPrep2 = set_.get<controls::TextEdit>("ctlPrep2");
    ctlPrepTrans1 = set_.get<controls::TextEdit>("ctlPrepTrans1");
    ctlPrepTrans2 = set_.get<controls::TextEdit>("ctlPrepTrans2");
    ctlPrepTrans3 = set_.get<controls::TextEdit>("ctlPrepTrans3");
    ctlVeskPrinter = set_.get<controls::TextEdit>("ctlVeskPrinter");
    ctlDataPath = set_.get<controls::TextEdit>("ctlDataPath");
    ctl_eFilePreparerName = set_.get<controls::MaskEdit>("ctl_eFilePreparerName");
    ctl_eFilePreparerPhone = set_.get<controls::MaskEdit>("ctl_eFilePreparerPhone");
    ctl_EFIN = set_.get<controls::MaskEdit>("ctl_EFIN");
    ctl_ETIN = set_.get<controls::MaskEdit>("ctl_ETIN");
    ctl_ePassword = set_.get<controls::MaskEdit>("ctl_ePassword");
    ctlPrepDate = set_.get<controls::OptionButton>("ctlPrepDate");
    ctlPrepOnly = set_.get<controls::OptionButton>("ctlPrepOnly");
    ctlPrepNothing = set_.get<controls::OptionButton>("ctlPrepNothing");
    ctlPCLPrint = set_.get<controls::OptionButton>("ctlPCLPrint");
    ctlPDFPrint = set_.get<controls::OptionButton>("ctlPDFPrint");
    ctlProForma = set_.get<controls::CheckBox>("ctlProForma");
    ctlSoftFonts = set_.get<controls::CheckBox>("ctlSoftFonts");
    ctlPausePrint = set_.get<controls::CheckBox>("ctlPausePrint");
    ctlNoPreview = set_.get<controls::CheckBox>("ctlNoPreview");
    ctlNoHardCopy = set_.get<controls::CheckBox>("ctlNoHardCopy");
    ctlCopies = set_.get<controls::LongIntegerEdit>("ctlCopies");
    ctlChoosePrinter = set_.get<QPushButton>("ctlChoosePrinter");
    OK = set_.get<QPushButton>("OK");
    Cancel = set_.get<QPushButton>("Cancel");
    TransText = set_.get<QPushButton>("TransText");

    ctlPrep1->setMaxLength(27);
    ctlPrep2->setMaxLength(30);
    for (controls::TextEdit* t : {ctlPrepTrans1, ctlPrepTrans2, ctlPrepTrans3}) t->setMaxLength(35);
    ctl_eFilePreparerName->setMask(QString(30, QLatin1Char('&')));
    ctl_EFIN->setMask(QStringLiteral("AAAAAA"));
    ctl_ETIN->setMask(QStringLiteral("AAAAA"));
    ctl_ePassword->setMask(QStringLiteral("&&&&&&"));
    for (controls::MaskEdit* m : {ctl_EFIN, ctl_ETIN, ctl_ePassword}) m->setUpperCase(true);
    ctl_ePassword->setPasswordMode(true);
    // Disabled for typing only: setText still works, so the name changes through the Choose
    // Printer window, which finds this field in its owner.
    ctlVeskPrinter->setEnabled(false);
    ctlCopies->setMinValue(0);
    ctlCopies->setMaxValue(99);
    // Hidden and disabled but still built, because readFields reads its value.
    ctlNoHardCopy->setVisible(false);
    ctlNoHardCopy->setEnabled(false);
    QFont bold = font();
    bold.setBold(true);
    set_.widget("lblMust")->setFont(bold);
    set_.get<QLabel>("lblNetwork")->setWordWrap(true);  // two lines
    // Neither reacts to Enter typed in a field; a button tabbed to takes Enter (pressFocusedButtonsOnEnter).
    for (QPushButton* b : {OK, Cancel}) b->setAutoDefault(false);

    // Enter moves to the next field in every data-entry control.
    for (QWidget* w : findChildren<QWidget*>()) {
        // findChildren also reaches the controls inside the frames, so a control added to the
        // table with one of these four types is connected without further code. The key is taken
        // by reference, which lets the handler change it.
        if (auto* t = qobject_cast<controls::TextEdit*>(w)) connect(t, &controls::TextEdit::keyPress, this, [](std::int16_t& k) { EnterToTab(k); });
        if (auto* m = qobject_cast<controls::MaskEdit*>(w)) connect(m, &controls::MaskEdit::keyPress, this, [](std::int16_t& k) { EnterToTab(k); });
        if (auto* o = qobject_cast<controls::OptionButton*>(w)) connect(o, &controls::OptionButton::keyPress, this, [](std::int16_t& k) { EnterToTab(k); });
        if (auto* c = qobject_cast<controls::CheckBox*>(w)) connect(c, &controls::CheckBox::keyPress, this, [](std::int16_t& k) { EnterToTab(k); });
    }
    // The four casts above do not look for number fields, so the copies field is connected by
    // itself.
    connect(ctlCopies, &controls::NumberEdit::keyPress, this, [](std::int16_t& k) { EnterToTab(k); });
    // These handlers are connected before the values are loaded, which is why showFields has to
    // hold them off with loading_.
    connect(ctlPCLPrint, &controls::OptionButton::clickEffect, this, &frmSettings::ctlPCLPrint_Click);
    connect(ctlPDFPrint, &controls::OptionButton::clickEffect, this, &frmSettings::ctlPDFPrint_Click);
    connect(OK, &QPushButton::clicked, this, &frmSettings::ApplySettings);
    connect(Cancel, &QPushButton::clicked, this, &frmSettings::Cancel_Click);
    connect(ctlChoosePrinter, &QPushButton::clicked, this, &frmSettings::ChooseProgramPrinter);
    connect(TransText, &QPushButton::clicked, this, &frmSettings::EditTransmittalText);
    // The trailing separator is added when the focus leaves the path field, and the filter is how
    // this window learns of it.
    ctlDataPath->installEventFilter(this);
    // Comes last, since it needs the member pointers set and the limits and masks in place.
    SettingsLoad();
}

void frmSettings::SettingsLoad() {
    centreOnScreen(this);
    // The prefix picks the free function that returns the stored settings; without it the name
    // would mean this method.
    showFields(vesk::SettingsLoad());
}

void frmSettings::showFields(const SettingsFields& f) {
    loading_ = true;  // selecting an option while loading leaves the check boxes as loaded
    ctlDataPath->setText(f.dataPath);
    ctlVeskPrinter->setText(f.printer);
    ctlSoftFonts->setValue(f.softFonts ? 1 : 0);
    ctlPausePrint->setValue(f.pausePrint ? 1 : 0);
    ctlPrep1->setText(f.prep1);
    ctlPrep2->setText(f.prep2);
    ctlPrepTrans1->setText(f.prepTrans1);
    ctlPrepTrans2->setText(f.prepTrans2);
    ctlPrepTrans3->setText(f.prepTrans3);
    ctlProForma->setValue(f.proForma ? 1 : 0);
    ctl_eFilePreparerName->setText(f.preparerName);
    ctl_eFilePreparerPhone->setText(f.preparerPhone);
    ctl_EFIN->setText(f.efin);
    ctl_ETIN->setText(f.etin);
    ctl_ePassword->setText(f.password);
    // The three comparisons are against one enum value, so at most one button is switched on.
    ctlPrepDate->setValue(f.prepInfo == SettingsFields::PrepInfo::PrepDate);
    ctlPrepOnly->setValue(f.prepInfo == SettingsFields::PrepInfo::PrepOnly);
    ctlPrepNothing->setValue(f.prepInfo == SettingsFields::PrepInfo::PrepNothing);
    ctlCopies->setValue(f.copies);
    ctlNoPreview->setValue(f.noPreview ? 1 : 0);
    // The check boxes were filled further up, so the click handlers would overwrite them here.
    // With pclPrint true and softFonts false, ctlPCLPrint_Click would tick the soft fonts again if
    // loading_ were not set.
    ctlPCLPrint->setValue(f.pclPrint);
    ctlPDFPrint->setValue(!f.pclPrint);
    // Must be cleared before the user can click, or choosing PCL or PDF would no longer adjust the
    // check boxes.
    loading_ = false;
}

SettingsFields frmSettings::readFields() const {
    SettingsFields f;
    f.prep1 = ctlPrep1->text();
    f.prep2 = ctlPrep2->text();
    // The first button that is on decides, and with none on the result is PrepNothing.
    f.prepInfo = ctlPrepDate->value()   ? SettingsFields::PrepInfo::PrepDate
                 : ctlPrepOnly->value() ? SettingsFields::PrepInfo::PrepOnly
                                        : SettingsFields::PrepInfo::PrepNothing;
    f.prepTrans1 = ctlPrepTrans1->text();
    f.prepTrans2 = ctlPrepTrans2->text();
    f.prepTrans3 = ctlPrepTrans3->text();
    f.preparerName = ctl_eFilePreparerName->text();
    f.preparerPhone = ctl_eFilePreparerPhone->text();
    f.efin = ctl_EFIN->text();
    f.etin = ctl_ETIN->text();
    f.password = ctl_ePassword->text();
    // Only the value 1 counts as ticked; any other value of a check box reads as false.
    f.proForma = ctlProForma->value() == 1;
    f.printer = ctlVeskPrinter->text();
    f.copies = static_cast<int>(ctlCopies->value());
    f.softFonts = ctlSoftFonts->value() == 1;
    f.pausePrint = ctlPausePrint->value() == 1;
    f.dataPath = ctlDataPath->text();
    f.noPreview = ctlNoPreview->value() == 1;
    f.noHardCopy = ctlNoHardCopy->value() == 1;
    f.pclPrint = ctlPCLPrint->value();
    return f;
}

// OK's work: gathers the fields, hands them to the free function of the same name and acts on its
// outcome. The window closes unless the outcome says StayOpen.
void frmSettings::ApplySettings() {
    SettingsFields fields = readFields();
    const ApplyOutcome out = vesk::ApplySettings(fields);
    // Both are shown again from `fields`, so a change the call made to them is visible if the
    // window stays open.
    ctlDataPath->setText(fields.dataPath);
    ctlCopies->setValue(fields.copies);
    // Done before StayOpen returns, so the user lands in the field the outcome names.
    switch (out.focus) {
    case ApplyOutcome::Focus::EFIN: ctl_EFIN->setFocus(); break;
    case ApplyOutcome::Focus::ETIN: ctl_ETIN->setFocus(); break;
    case ApplyOutcome::Focus::Password: ctl_ePassword->setFocus(); break;
    case ApplyOutcome::Focus::None: break;
    }
    if (out.next == ApplyOutcome::Next::StayOpen) return;
    // The message comes first, then the window closes as accepted, and the restart is requested
    // last.
    if (out.next == ApplyOutcome::Next::Restart) {
        MsgBox(QStringLiteral("Restarting Vesk Tax to read new settings."), vbOKOnly, QStringLiteral("Restarting Vesk Tax"));
        accept();
        RequestRestart();
        return;
    }
    accept();
}

// Drops what was typed, a newly chosen printer included. Changes to the transmittal text are made
// in a separate editor and are not undone.
void frmSettings::Cancel_Click() { reject(); }

void frmSettings::ChooseProgramPrinter() {
    // This window goes along as owner because the printer window reads and writes ctlVeskPrinter
    // through its parent. No result is tested: after Cancel the field is simply unchanged.
    windowHost().showModal(QStringLiteral("frmPrintDflt"), this);
    activateWindow();
}

void EditTransmittalTextFile() {
    // The file may be stored in other letter case, such as TRANS.PRN, which matters on a
    // case-sensitive file system. If none is found, the plain program path is used, so the editor
    // call and the message still have a name to work with.
    QString path = findFileNoCase(programFolder(), QStringLiteral("trans.prn"));
    if (path.isEmpty()) path = programFile(QStringLiteral("Trans.prn"));
    if (!shell().openInTextEditor(path)) MsgBox(QStringLiteral("No text editor could be started for\r") + path);
}

void frmSettings::EditTransmittalText() { EditTransmittalTextFile(); }

// Choosing PCL ticks the soft fonts as a default, which the user may untick again before OK.
void frmSettings::ctlPCLPrint_Click() {
    if (!loading_) ctlSoftFonts->setValue(1);
}

// Soft fonts and the pause for 2-sided printing are both cleared for PDF. Going back to PCL
// restores only the first: with both ticked, PDF and then PCL leaves soft fonts 1 and pause 0.
void frmSettings::ctlPDFPrint_Click() {
    if (loading_) return;
    ctlSoftFonts->setValue(0);
    ctlPausePrint->setValue(0);
}

// An empty path stays empty instead of being passed on for a separator. The same text can come
// through here many times, so this relies on withTrailingSeparator leaving a finished path as it
// is.
void frmSettings::ctlDataPath_LostFocus() {
    const QString text = ctlDataPath->text();
    if (!text.isEmpty()) ctlDataPath->setText(withTrailingSeparator(text));
}

bool frmSettings::eventFilter(QObject* watched, QEvent* event) {
    // Qt also sends FocusOut when the whole window loses activation, so this runs on a switch to
    // another program too.
    if (watched == ctlDataPath && event->type() == QEvent::FocusOut) ctlDataPath_LostFocus();
    // The event is passed on, not swallowed: returning true here would keep the path field from
    // handling its own loss of focus.
    return QDialog::eventFilter(watched, event);
}

}  // namespace vesk
