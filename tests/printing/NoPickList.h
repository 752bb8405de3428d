// A pick list that holds nothing, for main-window stand-ins of the printing tests.
#pragma once

#include "worksheet/MainView.h"

namespace vesk::test {

class NoPickList : public ClientPickList {
public:
    void resetForClients() override {}
    void addClientRows(const QStringList&) override {}
    void replaceClientRow(const QString&, const QString&) override {}
    QString text() const override { return {}; }
    void setText(const QString&) override {}
};

}  // namespace vesk::test
