// The settings window: the preparer texts, the e-file identity, the print set-up and the data folder.
#pragma once

#include <QDialog>

#include "controls/CheckBox.h"
#include "controls/ControlTable.h"
#include "controls/MaskEdit.h"
#include "controls/NumberEdit.h"
#include "controls/TextEdit.h"
#include "core/SettingsApply.h"

class QPushButton;

namespace vesk {

class frmSettings : public QDialog {
    Q_OBJECT
public:
    explicit frmSettings(QWidget* owner = nullptr);

    controls::TextEdit *ctlPrep1, *ctlPrep2, *ctlPrepTrans1, *ctlPrepTrans2, *ctlPrepTrans3, *ctlVeskPrinter, *ctlDataPath;
    controls::MaskEdit *ctl_eFilePreparerName, *ctl_eFilePreparerPhone, *ctl_EFIN, *ctl_ETIN, *ctl_ePassword;
    controls::OptionButton *ctlPrepDate, *ctlPrepOnly, *ctlPrepNothing, *ctlPCLPrint, *ctlPDFPrint;
    controls::CheckBox *ctlProForma, *ctlSoftFonts, *ctlPausePrint, *ctlNoPreview, *ctlNoHardCopy;
    controls::LongIntegerEdit* ctlCopies;
    QPushButton *ctlChoosePrinter, *OK, *Cancel, *TransText;

    void SettingsLoad();
    void ApplySettings();           // OK
    void Cancel_Click();
    void ChooseProgramPrinter();    // ctlChoosePrinter
    void EditTransmittalText();     // TransText
    void ctlPCLPrint_Click();
    void ctlPDFPrint_Click();
    void ctlDataPath_LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SettingsFields readFields() const;
    void showFields(const SettingsFields& fields);
    controls::ControlSet set_;
    bool loading_ = false;
};

// The program folder's transmittal letter text, opened in a text editor.
void EditTransmittalTextFile();

}  // namespace vesk
