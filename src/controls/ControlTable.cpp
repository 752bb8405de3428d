// Windows laid out as data.
#include "controls/ControlTable.h"

#include <QGroupBox>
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

QWidget* makeControl(ControlKind kind, const QString& caption, QWidget* parent) {
    switch (kind) {
    case ControlKind::Label: return new QLabel(caption, parent);
    case ControlKind::Button: return new QPushButton(caption, parent);
    case ControlKind::Frame: return new QGroupBox(caption, parent);
    case ControlKind::Text: {
        auto* w = new TextEdit(parent);
        w->setText(caption);
        return w;
    }
    case ControlKind::Mask: {
        auto* w = new MaskEdit(parent);
        w->setMask(caption);
        return w;
    }
    case ControlKind::Currency:
    case ControlKind::LongInteger:
    case ControlKind::Double: {
        NumberEdit* w = nullptr;
        if (kind == ControlKind::Currency) {
            w = new CurrencyEdit(parent);
        } else if (kind == ControlKind::LongInteger) {
            w = new LongIntegerEdit(parent);
        } else {
            w = new DoubleEdit(parent);
        }
        if (!caption.isEmpty()) w->setText(caption);
        return w;
    }
    case ControlKind::Date: {
        auto* w = new DateEdit(parent);
        w->setText(caption);
        return w;
    }
    case ControlKind::Memo: {
        auto* w = new MemoEdit(parent);
        w->setText(caption);
        return w;
    }
    case ControlKind::Check: {
        auto* w = new CheckBox(parent);
        w->setText(caption);
        return w;
    }
    case ControlKind::Option: {
        auto* w = new OptionButton(parent);
        w->setText(caption);
        return w;
    }
    case ControlKind::PickCombo: return new PickCombo(parent);
    case ControlKind::PickList: return new PickList(parent);
    }
    return nullptr;
}

}  // namespace

ControlSet buildControls(QWidget* window, std::span<const ControlSpec> specs) {
    ControlSet set;
    QWidget* previous = nullptr;
    for (const ControlSpec& spec : specs) {
        const QString name = QString::fromUtf8(spec.name);
        QWidget* parent = window;
        if (spec.container) {
            QWidget* frame = set.widgets_.value(QString::fromUtf8(spec.container));
            if (qobject_cast<QGroupBox*>(frame)) parent = frame;
        }
        QWidget* control = makeControl(spec.kind, QString::fromUtf8(spec.caption), parent);
        control->setObjectName(name);
        control->setGeometry(twipsToPixels(spec.left), twipsToPixels(spec.top), twipsToPixels(spec.width),
                             twipsToPixels(spec.height));
        set.widgets_.insert(name, control);
        if (control->focusPolicy() & Qt::TabFocus) {
            if (previous) QWidget::setTabOrder(previous, control);
            previous = control;
        }
    }
    return set;
}

void setClientSizeTwips(QWidget* window, int width, int height) {
    window->resize(twipsToPixels(width), twipsToPixels(height));
}

}  // namespace vesk::controls
