// The client pick list over the pick list control.
#include "worksheet/windows/PickListAdapter.h"

#include <QHash>
#include <QPointer>

namespace vesk {

void PickComboClients::resetForClients() {
    controls::PickCombo& c = *combo_;
    c.Clear();
    c.setColumns(4);
    c.setColumnHeaderShow(true);
    c.setColumn(0, QStringLiteral("Client Name"), 30);
    c.setColumn(1, QStringLiteral("IBT Number"), 14);
    c.setColumn(2, QStringLiteral("Files by"), 8);
    c.setColumn(3, QStringLiteral("Last Filed For"), 25);
    c.setListApplyTo(7);
    c.setLineStyle(4);
    c.setListApplyTo(1);
    c.setLineApplyTo(1);
    c.setLineStyle(2);
    c.setListWidth(6100);
    c.setAutoSearch(2);
    c.setAutoSearchFill(true);
    c.setAutoSearchFillDelay(1);
    c.setColumnEdit(0);
    c.setColumnSearch(0);
    c.setText(QString());
}

void installPickListResolver() {
    setPickListResolver([](QObject* window) -> ClientPickList* {
        auto* combo = window->findChild<controls::PickCombo*>(QStringLiteral("fpCombo1"));
        if (!combo) return nullptr;
        // One adapter per control, dropped with it.
        static QHash<QObject*, PickComboClients*> adapters;
        auto it = adapters.find(combo);
        if (it == adapters.end()) {
            it = adapters.insert(combo, new PickComboClients(combo));
            QObject::connect(combo, &QObject::destroyed, [combo] { delete adapters.take(combo); });
        }
        return it.value();
    });
}

}  // namespace vesk
