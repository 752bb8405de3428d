// Windows laid out as data: a table of controls (name, kind, left, top, width, height in twips,
// caption) turned into widgets under their names, in the table's tab order.
#pragma once

#include <QHash>
#include <QString>
#include <QWidget>
#include <span>

namespace vesk::controls {

enum class ControlKind {
    Label,        // QLabel; caption = its text
    Button,       // QPushButton (Enter presses it when focused: pressFocusedButtonsOnEnter); caption = its text
    Frame,        // QGroupBox; caption = its title; later rows may name it as their container
    Text,         // TextEdit; caption = its starting text
    Mask,         // MaskEdit; caption = its mask
    Currency,     // CurrencyEdit; caption = its starting text
    LongInteger,  // LongIntegerEdit; caption = its starting text
    Double,       // DoubleEdit; caption = its starting text
    Date,         // DateEdit; caption = its starting text
    Memo,         // MemoEdit; caption = its starting text
    Check,        // CheckBox; caption = its text
    Option,       // OptionButton; caption = its text (the buttons of one container exclude each other)
    PickCombo,    // PickCombo
    PickList,     // PickList
};

struct ControlSpec {
    const char* name;
    ControlKind kind;
    int left, top, width, height;  // twips, from the container's top left corner
    const char* caption = "";
    const char* container = nullptr;  // a Frame named earlier in the table; the window when null
};

// The controls built for one window, by name.
class ControlSet {
public:
    QWidget* widget(const QString& name) const { return widgets_.value(name); }
    template <class T>
    T* get(const QString& name) const { return qobject_cast<T*>(widgets_.value(name)); }
    bool contains(const QString& name) const { return widgets_.contains(name); }
    int size() const { return int(widgets_.size()); }

private:
    friend ControlSet buildControls(QWidget*, std::span<const ControlSpec>);
    QHash<QString, QWidget*> widgets_;
};

// Builds every control of `table` on `window` (object name = the control's name, geometry from
// twips at 15 twips a pixel) and chains the controls that take the focus in table order. A row
// whose container is not a Frame named before it is placed on the window itself.
ControlSet buildControls(QWidget* window, std::span<const ControlSpec> table);

// Sizes the window's inside to `width` by `height` twips.
void setClientSizeTwips(QWidget* window, int width, int height);

// A window laid out in twips that is taller or wider than the screen has room for (a large font on a
// small screen) keeps its layout and scrolls: its controls move into a scroll area the window's size
// allows. Called once every control is built; a window that fits, or has a layout, stays as it is.
void fitWithinScreen(QWidget* window);

}  // namespace vesk::controls
