// Message boxes, file dialogs, keystrokes and the window host on Qt Widgets.
#include "platform/widgets/WidgetServices.h"

#include "platform/widgets/ButtonKeys.h"
#include "platform/widgets/WindowFit.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTreeView>
#include <QtMath>
#include <algorithm>

namespace vesk {
namespace {

QMessageBox::StandardButton standardButtonOf(int answer) {
    switch (answer) {
    case vbOK: return QMessageBox::Ok;
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    case vbNo: return QMessageBox::No;
    default: return QMessageBox::NoButton;
    }
}

QMessageBox::Icon iconOf(int style) {
    switch (style & 0xF0) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// The window manager's caption font: 8-point bold sans.
QFont captionFont() {
    QFont font(QStringLiteral("Sans"));
    font.setPointSizeF(8);
    font.setBold(true);
    return font;
}

// The width a window needs for the window manager to show `title` whole in its frame: the title in the manager's
// caption font with some to spare (the manager's face may run wider), and room for the frame's icon and its three
// buttons with their padding.
int titleRoom(const QString& title) {
    const QFontMetrics metrics(captionFont());
    const int button = metrics.height() + 8;
    return metrics.horizontalAdvance(title) * 5 / 4 + 5 * button + 32;
}

// The tallest a box may be, its frame included, in the screen's pixels: the smallest screen the program is used on
// (1024 by 768) or the screen's available area, whichever is less.
constexpr int kSmallestScreenHeight = 768;

// A message box no taller than the screen: a text that would make it taller (a long list of problems) is shown
// in a view that scrolls, as wide as the box lays it out, with the buttons in sight below it.
class ScreenBoundedMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);  // sizes the box for its text
        if (scrolls_ || !layout()) return;
        layout()->activate();
        const QRect available = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, kSmallestScreenHeight);
        // The frame's title bar and borders, before the window manager has told them: the caption's height
        // with its buttons' padding, twice over.
        const int frame = 2 * (QFontMetrics(captionFont()).height() + 8);
        const int screenHeight = std::min(qFloor(kSmallestScreenHeight / devicePixelRatioF()), available.height());
        const int room = screenHeight - frame;
        auto* grid = qobject_cast<QGridLayout*>(layout());
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (height() <= room || !grid || !label || grid->indexOf(label) < 0) return;
        scrolls_ = true;
        // The text moves into a label of the view; the box's own (which it sizes again on every change of its
        // layout) is hidden, so the box is laid out around the view.
        int row = 0, column = 0, rows = 1, columns = 1;
        grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
        auto* text = new QLabel(label->text());
        text->setTextFormat(label->textFormat());
        text->setTextInteractionFlags(label->textInteractionFlags());
        text->setAlignment(label->alignment());
        text->setOpenExternalLinks(label->openExternalLinks());
        text->setWordWrap(true);
        text->setContentsMargins(label->contentsMargins());
        auto* view = new QScrollArea(this);
        view->setFrameShape(QFrame::NoFrame);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view->setWidgetResizable(true);
        view->setWidget(text);
        const int bar = view->verticalScrollBar()->sizeHint().width();
        const int textWidth = label->width();
        label->hide();
        grid->removeWidget(label);
        grid->addWidget(view, row, column, rows, columns);
        view->show();
        // The view as tall as the room the rest of the box leaves it.
        const int probe = label->fontMetrics().height() * 3;
        view->setFixedSize(textWidth + bar, probe);
        grid->invalidate();
        const int rest = grid->totalMinimumSize().height() - probe;
        view->setFixedHeight(std::max(probe, room - rest));
        // Sized now, before the box is on the screen, and placed again for that size (it was placed for the
        // taller one): over its window, its title bar on the screen.
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(this, &request);
        QRect placed(QPoint(), size());
        placed.moveCenter(parentWidget() ? parentWidget()->window()->geometry().center() : available.center());
        const int top = available.top() + frame / 2;
        placed.moveTop(std::clamp(placed.top(), top, std::max(top, available.bottom() + 1 - placed.height())));
        placed.moveLeft(std::clamp(placed.left(), available.left(), std::max(available.left(), available.right() + 1 - placed.width())));
        move(placed.topLeft());
    }

private:
    bool scrolls_ = false;
};

}  // namespace

int WidgetMessageBoxes::show(const MessageBoxRequest& request) {
    ScreenBoundedMessageBox box(iconOf(request.style), request.title, msgBoxDisplayText(request.text),
                                QMessageBox::NoButton, QApplication::activeWindow());
    // A box sized for a short text would have its title cut by the window manager ("Need eFile Sig… e Code").
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const QMargins m = grid->contentsMargins();
        grid->addItem(new QSpacerItem(titleRoom(request.title) - m.left() - m.right(), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    const QList<int> answers = msgBoxButtons(request.style);
    for (int answer : answers) box.addButton(standardButtonOf(answer));
    box.setDefaultButton(standardButtonOf(msgBoxDefaultAnswer(request.style)));
    if (answers.contains(vbCancel)) box.setEscapeButton(QMessageBox::Cancel);
    else if (answers.size() == 1) box.setEscapeButton(standardButtonOf(answers.first()));
    box.exec();
    const auto* clicked = box.clickedButton();
    for (int answer : answers) {
        if (clicked == box.button(standardButtonOf(answer))) return answer;
    }
    return answers.contains(vbCancel) ? vbCancel : msgBoxDefaultAnswer(request.style);
}

QString WidgetFileDialogs::getOpenFileName(const FileOpenRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.initialFolder);
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList filters = nameFiltersOf(request.filter);
    // The type list shows each filter's own description ("Pending & Rejected eFiles (use Open to delete)"),
    // not the patterns that make it match names in any case.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    // The names of the program's files are long and end in what tells them apart (the period, the form): the
    // dialog lists them in detail, the name column as wide as the longest name.
    // Every column is as wide as its heading and its entries, and the dialog as wide as the columns
    // need, so far as the screen has room.
    dialog.setViewMode(QFileDialog::Detail);
    auto* names = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (names) names->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    if (const QScreen* screen = dialog.screen())
        dialog.resize(std::min(screen->availableGeometry().width() * 3 / 4, dialog.logicalDpiX() * 9),
                      dialog.sizeHint().height());
    if (names) {
        QObject::connect(names->header(), &QHeaderView::sectionResized, &dialog, [&dialog, names] {
            const QScreen* screen = dialog.screen();
            const int lacking = names->header()->length() - names->viewport()->width();
            if (!screen || lacking <= 0) return;
            dialog.resize(std::min(dialog.width() + lacking, screen->availableGeometry().width() - 16), dialog.height());
        });
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}

void WidgetKeySender::send(Keystroke key, bool wait) {
    QWidget* target = QApplication::focusWidget();
    if (!target) return;
    const int code = key == Keystroke::Tab ? Qt::Key_Tab : Qt::Key_F4;
    if (wait) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    } else {
        QApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, code, Qt::NoModifier));
        QApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, code, Qt::NoModifier));
    }
}

void WidgetWindowHost::registerWindow(const QString& name, Factory factory) { factories_.insert(name, std::move(factory)); }

QStringList WidgetWindowHost::names() const {
    QStringList all = factories_.keys();
    all.sort();
    return all;
}

QWidget* WidgetWindowHost::build(const QString& name, QWidget* owner) const {
    const auto it = factories_.constFind(name);
    if (it == factories_.constEnd()) return nullptr;
    QWidget* window = it.value()(owner);
    if (window) window->setObjectName(name);
    return window;
}

QWidget* WidgetWindowHost::create(const QString& name, QObject* owner) {
    QWidget* window = build(name, qobject_cast<QWidget*>(owner));
    if (!window) return nullptr;
    window->setAttribute(Qt::WA_DeleteOnClose);
    open_.removeAll(nullptr);
    open_.prepend(window);
    return window;
}

int WidgetWindowHost::showModal(const QString& name, QObject* owner) {
    QWidget* window = create(name, owner);
    if (!window) return -1;
    if (auto* dialog = qobject_cast<QDialog*>(window)) return dialog->exec();
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    return 0;
}

bool WidgetWindowHost::showModeless(const QString& name, QObject* owner) {
    QWidget* window = create(name, owner);
    if (!window) return false;
    window->show();
    return true;
}

void WidgetWindowHost::unload(const QString& name) {
    for (const QPointer<QWidget>& w : open_) {
        if (w && w->objectName() == name) {
            w->close();
            return;
        }
    }
}

QObject* WidgetWindowHost::find(const QString& name) const {
    for (const QPointer<QWidget>& w : open_) {
        if (w && w->objectName() == name && w->isVisible()) return w;
    }
    return nullptr;
}

QStringList WidgetWindowHost::openWindows() const {
    QStringList names;
    for (const QPointer<QWidget>& w : open_) {
        if (w && w->isVisible()) names << w->objectName();
    }
    return names;
}

void installWidgetServices(WidgetWindowHost& host) {
    static WidgetMessageBoxes boxes;
    static WidgetFileDialogs dialogs;
    static WidgetKeySender keys;
    setMessageBoxService(&boxes);
    setFileDialogService(&dialogs);
    setKeySender(&keys);
    setWindowHost(&host);
    pressFocusedButtonsOnEnter();
    typeNothingOnAltLetters();
    showButtonFocusAsDottedFrame();
    fitWindowsWithinScreen();
}

int screenWidthTwips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return pixelsToTwips(screen ? screen->geometry().width() : 1024);
}

int screenHeightTwips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return pixelsToTwips(screen ? screen->geometry().height() : 768);
}

double twipsScaleFor(const QFont& font) {
    constexpr double kDesignCharWidth = 6.0, kDesignCharHeight = 13.0;
    const QFontMetricsF m(font);
    // The average width of the letters, as dialog units measure it.
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const double width = m.horizontalAdvance(letters) / letters.size();
    return std::max({1.0, width / kDesignCharWidth, m.height() / kDesignCharHeight});
}

void useApplicationFontForTwips() { setTwipsScale(twipsScaleFor(QApplication::font())); }

void centreOnScreen(QWidget* window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !window) return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

}  // namespace vesk
