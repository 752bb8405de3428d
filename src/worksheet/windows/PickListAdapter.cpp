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

namespace {

// The client list's order: names compared as the database compares them (ASCII letters without
// regard to case).
int compareNoCase(QStringView a, QStringView b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= 'A' && x <= 'Z') x = char16_t(x + 32);
        if (y >= 'A' && y <= 'Z') y = char16_t(y + 32);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

}  // namespace

void PickComboClients::replaceClientRow(const QString& name, const QString& row) {
    controls::PickCombo& c = *combo_;
    // The rows stand in name order: the client's place is found in a few steps however long the list.
    int low = 0, high = c.ListCount();
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (compareNoCase(c.cellText(mid, 0), name) < 0) low = mid + 1;
        else high = mid;
    }
    const bool present = low < c.ListCount() && compareNoCase(c.cellText(low, 0), name) == 0;
    if (row.isEmpty()) {
        if (present) c.RemoveItem(low);
    } else if (present) {
        c.setItem(low, row);
    } else {
        c.AddItem(row, low);
    }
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
