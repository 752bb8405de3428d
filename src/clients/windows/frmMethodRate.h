// The location code and rate chooser window: the state's locations in a searchable pick list, the
// basic-rate region, the method, the St. Clair MED box and the total rate the template computes.
// The setup window that shows it gets the choice back from choose(); the chooser touches no other
// window.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "clients/RateChooser.h"
#include "controls/CheckBox.h"
#include "controls/ControlTable.h"
#include "controls/MaskEdit.h"
#include "controls/NumberEdit.h"
#include "controls/PickCombo.h"
#include "controls/TextEdit.h"

namespace vesk {

class frmMethodRate : public QDialog {
    Q_OBJECT
public:
    explicit frmMethodRate(QWidget* owner = nullptr);
    ~frmMethodRate() override;

    clients::RateChooserModel model;

    // Shows the chooser modal and hands back what it holds when it closes (accepted when its OK
    // closed it).
    clients::RateChoice choose();
    // What the chooser holds now (not accepted): a setup window takes it after loading a stored record.
    clients::RateChoice choice() const { return model.choice(); }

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
    // A location typed into the list's text (it fills in the rest, or the arrow keys chose the row) is
    // loaded as a pick is when the list loses the focus and before OK closes the chooser. False (after
    // saying so) when the text names no location.
    bool takeTypedLocation();
    // A location code typed into ctlLocCode is looked up as a pick is (its rate code and MED flag rebuilt)
    // when the box loses the focus and before OK closes the chooser. False (after naming the code) when the
    // rate database does not hold it.
    bool takeTypedLocationCode();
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
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void takeTyped();
    // Loads the location of the list's row `row` as a pick does (fields, code, rate); false when the
    // rate database has no such row.
    bool loadLocation(int row);
    controls::OptionButton* optionOf(clients::Region region) const;
    controls::ControlSet set_;
    clients::RateTables tables_;
    bool showing_ = false;
};

}  // namespace vesk
