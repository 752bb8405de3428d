// Windows laid out as data.
#include "controls/ControlTable.h"

#include "platform/widgets/WindowFit.h"

#include <QGroupBox>
#include <algorithm>
#include <QLabel>
#include <QPushButton>

#include "controls/CheckBox.h"
#include "controls/DateEdit.h"
#include "controls/MaskEdit.h"
#include "controls/MemoEdit.h"
#include "controls/NumberEdit.h"
#include "controls/PickCombo.h"
#include "controls/PickList.h"
#include "controls/TextEdit.h"
#include "platform/WindowHost.h"

namespace vesk::controls {

namespace {

// A control of type T with its starting text (an empty text leaves the control's own start).
template <class T>
QWidget* withText(QWidget* parent, const QString& text) {
    auto* control = new T(parent);
    if (!text.isEmpty()) control->setText(text);
    return control;
}

// The caption's meaning depends on the kind: shown text for a label, the mask for a Mask, the
// starting text for an edit field. PickCombo and PickList ignore it.
QWidget* makeControl(ControlKind kind, const QString& caption, QWidget* parent) {
    switch (kind) {
    case ControlKind::Label: return new QLabel(caption, parent);
    case ControlKind::Button: return new QPushButton(caption, parent);
    case ControlKind::Frame: return new QGroupBox(caption, parent);
    case ControlKind::Text: return withText<TextEdit>(parent, caption);
    case ControlKind::Mask: {
        auto* control = new MaskEdit(parent);
        control->setMask(caption);
        return control;
    }
    case ControlKind::Currency: return withText<CurrencyEdit>(parent, caption);
    case ControlKind::LongInteger: return withText<LongIntegerEdit>(parent, caption);
    case ControlKind::Double: return withText<DoubleEdit>(parent, caption);
    case ControlKind::Date: return withText<DateEdit>(parent, caption);
    case ControlKind::Memo: return withText<MemoEdit>(parent, caption);
    case ControlKind::Check: return withText<CheckBox>(parent, caption);
    case ControlKind::Option: return withText<OptionButton>(parent, caption);
    case ControlKind::PickCombo: return new PickCombo(parent);
    case ControlKind::PickList: return new PickList(parent);
    }
    return nullptr;
}

}  // namespace

// Rows are built from top to bottom, so a frame must come before the rows placed in it. The
// widgets belong to their Qt parents; the set only holds pointers, which must not be used after
// the window is gone. Names must be unique, as a repeated name replaces the earlier entry in the
// set.
ControlSet buildControls(QWidget* window, std::span<const ControlSpec> table) {
    ControlSet set;
    QWidget* previous = nullptr;
    for (const ControlSpec& row : table) {
        const QString name = QString::fromUtf8(row.name);
        QWidget* parent = window;
        if (row.container) {
            QWidget* frame = set.widgets_.value(QString::fromUtf8(row.container));
            if (qobject_cast<QGroupBox*>(frame)) parent = frame;
        }
        QWidget* control = makeControl(row.kind, QString::fromUtf8(row.caption), parent);
        control->setObjectName(name);
        // At 15 twips a pixel, a left of 120 becomes 8 pixels and a width of 5400 becomes 360.
        control->setGeometry(twipsToPixels(row.left), twipsToPixels(row.top), twipsToPixels(row.width),
                             twipsToPixels(row.height));
        if (parent->isVisible()) control->show();  // a window built after it was shown
        set.widgets_.insert(name, control);
        // Labels and frames normally take no Tab focus and are passed over, so the chain links
        // each focusable control to the focusable one before it.
        if (control->focusPolicy() & Qt::TabFocus) {
            if (previous) QWidget::setTabOrder(previous, control);
            previous = control;
        }
    }
    return set;
}

// Sizes the area inside the window frame: 9600 by 5400 twips gives 640 by 360 pixels.
void setClientSizeTwips(QWidget* window, int width, int height) {
    window->resize(twipsToPixels(width), twipsToPixels(height));
}

void fitWithinScreen(QWidget* window) { fitWindowWithinScreen(window); }

}  // namespace vesk::controls
