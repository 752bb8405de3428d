// The location code and rate chooser window: the state's locations in a searchable pick list, the
// basic-rate region, the method, the St. Clair MED box and the total rate the template computes.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "clients/RateChooser.h"
#include "controls/CheckBox.h"
#include "controls/ControlTable.h"
#include "controls/MaskEdit.h"
#include "controls/NumberEdit.h"
#include "controls/PickCombo.h"
#include "controls/TextEdit.h"

namespace vesk {

namespace dao {
class Recordset;
}

class frmMethodRate : public QDialog {
    Q_OBJECT
public:
    explicit frmMethodRate(QWidget* owner = nullptr);
    ~frmMethodRate() override;

    clients::RateChooserModel model;

    controls::PickCombo* fpCombo1;
    controls::MaskEdit* ctlLocCode;
    controls::TextEdit *ctlTownName, *ctlCounty, *ctlFoodRate, *ctlGenRateIDORFile, *ctlClientName;
    controls::CurrencyEdit* ctlTotalRate;
    controls::OptionButton *ctlRT, *ctlRD;
    controls::OptionButton *ctlCook, *ctlCookWater, *ctlRTA, *ctlWaterDist, *ctlOther;
    controls::CheckBox* ctlStClairMED;
    QPushButton *ctlMEDHelp, *OK;
    QLabel *Label7, *Label3;
    QLabel* lblRateNote;  // the note of a location without a rate in the state's file

    // Fills the pick list from TownList (the loading's last step).
    void FillTownList();
    void fpCombo1_Pick();
    void OK_Click();
    void ctlMEDHelp_Click();
    void OpenRateFinderPage();
    // Shows the model's state in the controls.
    void showModel();
    // Closes the rate tables (the client setup window does so when it closes).
    void closeRecordsets();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void takeTyped();
    controls::OptionButton* optionOf(clients::Region region) const;
    controls::ControlSet set_;
    std::unique_ptr<dao::Recordset> rsST25, rsTownList;
    bool showing_ = false;
};

}  // namespace vesk
