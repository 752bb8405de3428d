// The drop-down multi-column pick list of the windows.
#include "controls/PickCombo.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QAbstractButton>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "controls/KeyPress.h"
#include "platform/WindowHost.h"

namespace vesk::controls {

namespace {
constexpr int kShownRows = 12;

// Sees the events of the whole application, before their receivers, and lets them all pass.
class EventWatch : public QObject {
public:
    EventWatch(QObject* parent, std::function<void(QObject*, QEvent*)> seen) : QObject(parent), seen_(std::move(seen)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        seen_(watched, event);
        return false;
    }

private:
    std::function<void(QObject*, QEvent*)> seen_;
};

}  // namespace

PickCombo::PickCombo(QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)), button_(new QToolButton(this)), popup_(new QFrame(this, Qt::Popup)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(edit_, 1);
    row->addWidget(button_);
    button_->setArrowType(Qt::DownArrow);
    button_->setFocusPolicy(Qt::NoFocus);
    setFocusProxy(edit_);
    setFocusPolicy(Qt::StrongFocus);

    popup_->setFrameShape(QFrame::Box);
    popup_->setAttribute(Qt::WA_NoMouseReplay);  // the click on the arrow that closes the list does not reopen it
    auto* column = new QVBoxLayout(popup_);
    column->setContentsMargins(0, 0, 0, 0);
    auto* view = new QTreeView(popup_);
    // The columns always share the list's width, so the list never scrolls sideways. Left to Qt, a
    // sideways bar appears while the list is laid out before its first showing (still narrow), then
    // takes a row's height, which brings the vertical bar that keeps the sideways one: a few clients
    // showed one row less than they have, with two scroll bars.
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(view);
    attach(new PickListModel(this), view);

    edit_->installEventFilter(this);
    view->installEventFilter(this);
    connect(button_, &QToolButton::clicked, this, [this] {
        setDroppedDown(!isDroppedDown());
    });
    connect(view, &QTreeView::clicked, this, [this](const QModelIndex& index) { pick(index.row()); });
    connect(edit_, &QLineEdit::textChanged, this, &PickCombo::textChanged);
    // Deleting, cutting or pasting in the edit text types a name as keys do.
    connect(edit_, &QLineEdit::textEdited, this, [this] { typed_ = true; });
    // A typed name is dealt with before a button, menu or key elsewhere in the window acts on the row
    // picked before it.
    actionWatch_ = new EventWatch(this, [this](QObject* watched, QEvent* event) {
        if (!typed_ || !edit_->hasFocus() || isDroppedDown() || !actsElsewhere(watched, event)) return;
        emit actionElsewhere();
        if (picksTypedText_) pickTypedText();
        typed_ = false;
    });
    if (qApp) qApp->installEventFilter(actionWatch_);
}

// The application's events are no longer seen before the list's own parts go.
PickCombo::~PickCombo() { delete actionWatch_; }

void PickCombo::setText(const QString& text) {
    typed_ = false;
    edit_->setText(text);
    if (text.isEmpty() && listIndex_ != -1) {
        listIndex_ = -1;
        listView()->clearSelection();
        emit listIndexChanged(-1);
    }
}

void PickCombo::listIndexSet(int row) {
    edit_->setText(row >= 0 ? cellText(row, ColumnEdit()) : QString());
    emit listIndexChanged(row);
}

void PickCombo::setListWidth(int twips) { listWidthTwips_ = std::max(twips, 0); }

void PickCombo::setDroppedDown(bool down) {
    if (down == isDroppedDown()) return;
    if (!down) {
        popup_->hide();
        return;
    }
    emit beforeDropDown();
    QTreeView* list = listView();
    const int rows = std::clamp(ListCount(), 1, kShownRows);
    const int rowHeight = ListCount() > 0 ? std::max(list->sizeHintForRow(0), 1) : fontMetrics().height() + 4;
    const int headerHeight = ColumnHeaderShow() ? list->header()->sizeHint().height() : 0;
    const int frame = 2 * popup_->frameWidth() + 2 * list->frameWidth();
    const int scrollBar = ListCount() > kShownRows ? list->verticalScrollBar()->sizeHint().width() : 0;
    // As wide as the window asks, and wider when the texts of the rows need it (a larger font, a long period).
    int width = std::max({twipsToPixels(listWidthTwips_), this->width(), neededWidth() + frame + scrollBar});
    if (const QScreen* s = screen()) width = std::min(width, s->availableGeometry().width());
    const int height = rows * rowHeight + headerHeight + frame + 2;
    fitColumns(width - frame - scrollBar);
    popup_->setGeometry(QRect(mapToGlobal(QPoint(0, this->height())), QSize(width, height)));
    popup_->show();
    list->setFocus(Qt::PopupFocusReason);
    if (listIndex_ >= 0) {
        list->setCurrentIndex(listModel()->index(listIndex_, 0));
        list->scrollTo(list->currentIndex());
    }
}

void PickCombo::pick(int row) {
    if (row < 0 || row >= ListCount()) return;
    typed_ = false;
    emit beforePick();
    popup_->hide();
    setListIndex(row);
    if (!edit_->hasFocus()) edit_->setFocus(Qt::PopupFocusReason);
    emit picked();
}

void PickCombo::step(int delta) {
    if (ListCount() == 0) return;
    setListIndex(std::clamp(listIndex_ < 0 ? (delta > 0 ? 0 : ListCount() - 1) : listIndex_ + delta, 0, ListCount() - 1));
    edit_->selectAll();
    typed_ = true;
}

void PickCombo::pickTypedText() {
    if (!picksTypedText_ || !typed_) return;
    typed_ = false;
    emit beforePick();
    emit picked();
}

bool PickCombo::actsElsewhere(QObject* watched, QEvent* event) const {
    auto* widget = watched->isWidgetType() ? static_cast<QWidget*>(watched) : nullptr;
    if (widget && (widget == this || isAncestorOf(widget) || widget->window() == popup_)) return false;
    if (event->type() == QEvent::Shortcut) return true;  // a mnemonic, a menu's or an action's keys
    if (event->type() != QEvent::MouseButtonPress || !widget || widget->window() != window()) return false;
    // A button or menu that takes the focus on a click takes it from the list first, which picks.
    if (widget->focusPolicy() & Qt::ClickFocus) return false;
    return qobject_cast<QAbstractButton*>(widget) || qobject_cast<QMenuBar*>(widget);
}

void PickCombo::typeSearch(const QString& typed) {
    typed_ = true;
    QString text = edit_->text();
    int cursor = edit_->cursorPosition();
    if (edit_->hasSelectedText()) {
        cursor = edit_->selectionStart();
        text.remove(cursor, edit_->selectedText().size());
    }
    const QString prefix = text.left(cursor) + typed;
    const int row = listModel()->findPrefix(ColumnSearch(), prefix);
    if (row != listIndex_) {
        listIndex_ = row;
        if (row >= 0) {
            listView()->setCurrentIndex(listModel()->index(row, 0));
            listView()->scrollTo(listView()->currentIndex());
        } else {
            listView()->clearSelection();
        }
        emit listIndexChanged(row);
    }
    if (row >= 0 && autoSearchFill_ && ColumnSearch() == ColumnEdit()) {
        const QString full = cellText(row, ColumnEdit());
        edit_->setText(full);
        edit_->setSelection(int(full.size()), -int(full.size() - prefix.size()));  // the filled-in rest
        return;
    }
    edit_->setText(prefix + text.mid(cursor));
    edit_->setCursorPosition(int(prefix.size()));
}

bool PickCombo::editKey(QKeyEvent* event) {
    const GatedKey gated = gateKeyPress(*event, [this](std::int16_t& key) { emit keyPress(key); }, enterMovesNext_);
    if (gated.swallowed) return true;
    QKeyEvent* key = gated.event(event);
    const bool alt = key->modifiers() & Qt::AltModifier;
    if (key->key() == Qt::Key_F4 || (alt && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up))) {
        setDroppedDown(!isDroppedDown());
        return true;
    }
    if (!alt && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)) {
        step(key->key() == Qt::Key_Down ? 1 : -1);
        return true;
    }
    if (keyAsciiOf(*key) >= 32 && autoSearch_ != 0 && !edit_->isReadOnly()) {
        typeSearch(key->text());
        return true;
    }
    if (gated.replacement) {
        // Another character than the one typed: typed here, so that it does not pass the notification again.
        typed_ = true;
        if (keyAsciiOf(*key) >= 32) {
            edit_->insert(key->text());
        } else if (key->key() == Qt::Key_Backspace) {
            edit_->backspace();
        }
        return true;
    }
    return false;
}

bool PickCombo::popupKey(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: pick(listView()->currentIndex().row()); return true;
    case Qt::Key_Escape:
    case Qt::Key_F4: setDroppedDown(false); return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        setDroppedDown(false);
        QApplication::sendEvent(edit_, event);
        return true;
    default: break;
    }
    if (keyAsciiOf(*event) == 0) return false;  // moving in the list
    // Typing in the open list goes on in the edit text (searching, when the list searches).
    if (editKey(event)) return true;
    typed_ = true;
    if (event->key() == Qt::Key_Backspace) {
        edit_->backspace();
    } else {
        edit_->insert(event->text());
    }
    return true;
}

bool PickCombo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_) {
        if (event->type() == QEvent::KeyPress) return editKey(static_cast<QKeyEvent*>(event));
        // Its own list dropping down, or the window being deactivated (another program, a message
        // box), does not move the focus away from the control.
        const auto moved = [event] {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
        };
        if (event->type() == QEvent::FocusIn && moved()) emit gotFocus();
        if (event->type() == QEvent::FocusOut && moved() && !isDroppedDown()) {
            emit lostFocus();
            pickTypedText();
        }
    } else if (watched == listView() && event->type() == QEvent::KeyPress) {
        return popupKey(static_cast<QKeyEvent*>(event));
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vesk::controls
