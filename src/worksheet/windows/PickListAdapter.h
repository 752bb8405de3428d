// A window's pick list control as the procedures see a client pick list.
#pragma once

#include "controls/PickCombo.h"
#include "worksheet/MainView.h"

namespace vesk {

class PickComboClients : public ClientPickList {
public:
    explicit PickComboClients(controls::PickCombo* combo) : combo_(combo) {}
    void resetForClients() override;
    void addClientRows(const QStringList& rows) override { combo_->addRows(rows); }
    void addClientRowsUtf8(QByteArrayView text, std::span<const qsizetype> ends) override {
        combo_->addUtf8Rows(text, ends);
    }
    void replaceClientRow(const QString& name, const QString& row) override;
    QString text() const override { return combo_->text(); }
    void setText(const QString& text) override { combo_->setText(text); }

private:
    controls::PickCombo* combo_;
};

// Finds the pick list fpCombo1 of a window for FillClientPickList.
void installPickListResolver();

}  // namespace vesk
