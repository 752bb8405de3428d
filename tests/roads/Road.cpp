// The road tests' base.
#include "roads/Road.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>
#include <QDirIterator>
#include <cstdint>
#include <cups/cups.h>
#include <dlfcn.h>
#include <vector>
#include <xcb/xcb.h>

#include "book/view/BookView.h"
#include "controls/PickCombo.h"
#include "core/Databases.h"
#include "core/Startup.h"
#include "efile/TransmitterRun.h"
#include "efile/TransmitterStage.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "platform/Paths.h"
#include "worksheet/ReturnCells.h"
#include "worksheet/cells/ClientHeaderCells.h"
#include "platform/WindowHost.h"
#include "support/ProgramFolder.h"
#include "support/StagedFiles.h"

namespace vesk::test {
namespace {

// Qt writes a caption's access key with an ampersand, so "&File" on the widget compares equal to
// the "File" a road gives. Every ampersand goes, a doubled one included. The caption is taken by
// value, so the widget keeps its own text.
QString withoutMnemonic(QString caption) { return caption.remove(QLatin1Char('&')); }

// Visible alone is not enough: a window counts as visible from the moment it is shown, but takes
// real input only once exposed. Only widgets with a native window have a handle, so callers pass a
// top-level window, not a control in it. Null gives false.
bool onScreen(QWidget* w) { return w && w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed(); }

// The widget to click: itself, or a pick list's arrow.
QWidget* clickTarget(QWidget* widget) {
    // A pick list without a tool button gives null here, which click() reports as a failure.
    if (auto* combo = qobject_cast<controls::PickCombo*>(widget)) return combo->findChild<QToolButton*>();
    return widget;
}

// Where a user clicks a widget: an option button or check box on its round or square mark (only the
// mark and the caption take a click), anything else in the middle.
QPoint clickPoint(QWidget* widget) {
    // The style works out the place of the mark from this option, which initFrom() fills with the
    // widget's rectangle, state and direction. In a wide check box the middle may lie to the right
    // of the caption, where a click does nothing.
    QStyleOptionButton option;
    option.initFrom(widget);
    if (qobject_cast<QRadioButton*>(widget))
        return widget->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, widget).center();
    if (qobject_cast<QCheckBox*>(widget))
        return widget->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, widget).center();
    return widget->rect().center();
}

}  // namespace

// Builds the program's surroundings first and starts the program last: Main() already needs the
// staged folder, the clock, the watcher and the window host.
void RoadTest::SetUp() {
    ScreenTest::SetUp();
    // A skip or a fatal failure in a called function leaves only that function, so each one is
    // followed by a check that leaves this one too.
    if (IsSkipped()) return;
    stageProgramFolder(folder);
    if (HasFatalFailure()) return;
    // Static because its address is handed on and the sleep handler below uses it after SetUp()
    // has returned.
    static const int kTransmitterLimitMs = 20000;
    stageTransmitter(folder, gateway, clock, &kTransmitterLimitMs);
    if (HasFatalFailure()) return;
    gateway.writeTransmitterSettings(folder.programFolder(), 0, 15);  // room for a loaded machine
    // The machine's printers are no part of a road: its print server is one that is not there.
    qputenv("CUPS_SERVER", QFile::encodeName(folder.file(QStringLiteral("no-print-server"))));
    // Null drops any server name CUPS already holds, so that it works out the default anew, now
    // from the variable just set. The variable therefore has to be set first.
    cupsSetServer(nullptr);
    // The rest of the installed program folder: the form overlays, the fonts, the letter's text, pcltopdf.
    for (const QFileInfo& f : QDir(stagedFile(QString())).entryInfoList(QDir::Files)) {
        // A file that staging already put in the folder stays as it is. It has to be passed over,
        // since link() fails when its target name exists.
        const QString to = folder.programFolder() + '/' + f.fileName();
        if (QFileInfo::exists(to) || f.fileName() == QLatin1String("VeskTaxIL")) continue;
        ASSERT_TRUE(QFile::link(f.absoluteFilePath(), to)) << f.fileName().toStdString();
    }
    // Each 2-second step of the program's waits lets the windows work (and the user act) for a moment of
    // real time, and lasts until a transmitter under way has ended.
    clock.onSleep = [](int) {
        // The length of the sleep asked for is ignored. With no transmitter under way a step takes
        // about 50 ms; with one that ends after 300 ms it takes about 300 ms; with one that hangs
        // it gives up after 20 seconds.
        QElapsedTimer t;
        t.start();
        const auto transmitting = [] {
            efile::TransmitterRun* run = efile::runningTransmitter();
            return run && !run->ended();
        };
        // Each call handles events for at most about 20 ms, so that both limits are looked at
        // again in between.
        while (t.elapsed() < 50 || (transmitting() && t.elapsed() < kTransmitterLimitMs))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    // Set before Main(), so that the waits made while the program starts go through the handler
    // above as well.
    setClock(&clock);
    watcher_.setInterval(50);
    // The timer fires in any event loop, a modal dialog's included. That is how watch() gets its
    // turn while a click() is still waiting for the dialog it opened.
    QObject::connect(&watcher_, &QTimer::timeout, [this] { watch(); });
    watcher_.start();
    shell_ = std::make_unique<RecordingShell>();
    programWindowHost();
    Main();
    main = qobject_cast<QWidget*>(windowHost().find(QStringLiteral("frmMain")));
    ASSERT_NE(main, nullptr);
    // Exposed first, then active: keyTarget() finds a widget only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
}

void RoadTest::TearDown() {
    // GoogleTest calls TearDown() even after a SetUp() that was skipped or failed, and then there
    // may be no main window to take down.
    if (!main) return;
    // Answers and window acts left over are failures: a road that expected a box or a window which
    // never came has not gone the way it describes.
    EXPECT_EQ(answersLeft(), 0) << "message boxes that never showed: " << answers_.head().text.toStdString();
    QStringList unseen;
    for (const auto& act : windowActs_) unseen << act.first;
    EXPECT_TRUE(unseen.isEmpty()) << "windows that never showed: " << unseen.join(' ').toStdString();
    // Stopped before the windows close; otherwise watch() would report a box that comes up during
    // the closing as one without an answer.
    watcher_.stop();
    // What is still open goes, modal windows first, without asking anything.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // done() ends the box's own event loop, so that the code waiting on it can return before
        // the main window is unloaded.
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) box->done(QMessageBox::Cancel);
    }
    windowHost().unload(QStringLiteral("frmMain"));
    // Events posted by the unloading are handled while the databases are still open.
    QCoreApplication::processEvents();
    CloseDatabases();
    setClock(nullptr);
    programWindowHost();
    shell_.reset();
}

// The click is delivered directly, so if it opens a modal window this method returns only when
// that window has closed. What is to be done there must therefore be queued with answer() or
// onWindow() before the click. The assertions leave only this method; the calling road goes on.
void RoadTest::click(QWidget* widget) {
    QWidget* target = clickTarget(widget);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(waitFor([target] { return onScreen(target->window()) && target->isVisible(); }))
        << target->objectName().toStdString() << " is not on the screen";
    // The click may destroy the widget, for example by closing its window. The guarded pointer is
    // then null and the check below is passed over.
    const QPointer<QWidget> clicked(target);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, clickPoint(target));
    // An option button the user clicked is the one chosen.
    if (auto* option = qobject_cast<QRadioButton*>(clicked.data())) {
        EXPECT_TRUE(option->isChecked()) << option->text().toStdString() << " did not take the click";
    }
}

namespace {

// The widget keys go to: the focus widget of the active window, once the window manager has made one
// active (right after a window closes, the next one is activated a moment later).
QWidget* keyTarget() {
    // Waits up to 10 seconds, handling events meanwhile, for a focus widget whose window is the
    // active one or the open popup.
    QWidget* focus = nullptr;
    const bool found = [&focus] {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000) {
            focus = QApplication::focusWidget();
            // An open drop-down list takes the keys while the window under it stays the active one (a
            // completer's list passes them on to its box).
            if (focus && (focus->window() == QApplication::activeWindow() || focus->window() == QApplication::activePopupWidget()))
                return true;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return false;
    }();
    // After a timeout `focus` may still hold a widget in a window that is not active, so it counts
    // only when the loop confirmed it.
    return found ? focus : nullptr;
}

}  // namespace

void RoadTest::type(const QString& text) {
    // Each key goes to the widget that has the focus when it is pressed (a cell's editor comes with
    // the first key, say).
    for (qsizetype i = 0; i < text.size(); ++i) {
        // In a text of "a", an emoji and "b" there are four code units: "a" is typed at index 0,
        // units 1 and 2 are pasted together and the index moves past the second, then "b" is typed
        // at index 3.
        const QChar c = text.at(i);
        QWidget* focus = keyTarget();
        ASSERT_NE(focus, nullptr) << "no widget has the input focus";
        // A high surrogate in last place has no partner and goes the ordinary way below.
        if (c.isHighSurrogate() && i + 1 < text.size()) {
            // A character outside the Basic Multilingual Plane (an emoji) has no key: it is pasted.
            QGuiApplication::clipboard()->setText(text.mid(i, 2));
            QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier);
            ++i;
            continue;
        }
        QTest::keyClicks(focus, QString(c));
    }
}

// The target is looked up anew for each key, so after a Tab the next key goes to the widget that
// Tab moved to.
void RoadTest::key(int key, Qt::KeyboardModifiers modifiers) {
    QWidget* focus = keyTarget();
    ASSERT_NE(focus, nullptr) << "no widget has the input focus";
    QTest::keyClick(focus, Qt::Key(key), modifiers);
}

void RoadTest::enterInCell(QWidget* bookView, Cell cell, const QString& entry) {
    // Anything other than a BookView gives null here and fails, instead of being used as one.
    auto* view = qobject_cast<book::BookView*>(bookView);
    ASSERT_NE(view, nullptr);
    // The rectangle is in the view's own coordinates, as the click below needs it. The method does
    // not scroll, so the road has to bring the cell into sight first.
    const QRect r = view->cellRect(cell.row, cell.col);
    ASSERT_FALSE(r.isEmpty()) << "the cell is not in sight";
    // The cell is the active one, in the active window, before the user types.
    const auto ready = [view, cell] {
        const book::CellRef active = view->workbook()->activeCell();
        return view->hasFocus() && view->window()->isActiveWindow() && active.row == cell.row && active.col == cell.col;
    };
    ASSERT_TRUE(waitFor([&] { return view->window()->isActiveWindow(); }));
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, r.center());
    ASSERT_TRUE(waitFor(ready, 5000)) << "the cell did not become the active one";
    type(entry);
    // Return goes out after the last character and so reaches whatever has the focus by then,
    // which is the cell's editor if the first key opened one.
    key(Qt::Key_Return);
}

void RoadTest::chooseMenu(const QString& menuTitle, const QString& itemCaption) {
    // A window without a menu bar of its own, such as a dialog, falls back on the main window's
    // bar.
    QWidget* window = QApplication::activeWindow() ? QApplication::activeWindow() : main;
    auto* bar = window->findChild<QMenuBar*>();
    if (!bar) bar = main->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QAction* title = nullptr;
    // Captions are compared whole, without their ampersands. The loop does not stop at a match, so
    // of two equal titles the last one counts.
    for (QAction* a : bar->actions())
        if (withoutMnemonic(a->text()) == menuTitle) title = a;
    ASSERT_NE(title, nullptr) << menuTitle.toStdString();
    QMenu* menu = title->menu();
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(title).center());
    // A click in a menu that is not yet exposed could go astray, so the popup has to be on the
    // screen first.
    ASSERT_TRUE(waitFor([menu] { return onScreen(menu); })) << "the menu " << menuTitle.toStdString() << " did not open";
    QAction* item = nullptr;
    // Looked up only after the menu has opened, so that items a menu gets while opening are found
    // too.
    for (QAction* a : menu->actions())
        if (withoutMnemonic(a->text()) == itemCaption) item = a;
    ASSERT_NE(item, nullptr) << itemCaption.toStdString();
    // The item is under the pointer once the menu has settled.
    QTest::mouseMove(menu, menu->actionGeometry(item).center());
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
}

// Answers are used strictly in the order they were queued, and `boxText` need only be a part of
// the box's title or text. Queue the answer before the step that brings up the box.
void RoadTest::answer(const QString& boxText, const QString& button) { answers_.enqueue({boxText, button}); }

// With an act there is no button name: answerBox() hands over the box and clicks nothing itself,
// so the act has to end the box.
void RoadTest::answerBy(const QString& boxText, std::function<void(QMessageBox*)> act) {
    answers_.enqueue({boxText, QString(), std::move(act)});
}

// Unlike the answers, acts are matched by window name, whatever their order. Each serves for one
// showing; a window that comes twice needs two acts, and the one added first is used first.
void RoadTest::onWindow(const QString& name, std::function<void(QWidget*)> act) { windowActs_.append({name, std::move(act)}); }

// The condition is tested before any event is handled, so one that already holds returns at once,
// and even a limit of 0 gives it one test. Handling events here also lets watch() and the queued
// acts run, so the program's state can change during the wait.
bool RoadTest::waitFor(const std::function<bool()>& condition, int ms) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The short sleep keeps the loop from taking a whole processor while nothing happens.
        QTest::qSleep(5);
    }
    return true;
}

// Returns null when the limit passes; no failure is recorded here, so the caller has to check.
QWidget* RoadTest::waitForWindow(const QString& name, int ms) {
    QWidget* found = nullptr;
    waitFor([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && onScreen(w)) found = w;
        return found != nullptr;
    }, ms);
    return found;
}

// Runs from every event loop, modal ones included: hands each new message box and each awaited window
// to what the road said to do with it. The acts run from a fresh event of their own, so that a window
// they open (a box, say) is watched in its turn.
void RoadTest::watch() {
    // A window that has gone may come again (the rate chooser is one window, shown for each use).
    handled_.removeIf([](const QPointer<QWidget>& w) { return !w || !onScreen(w); });
    // A modal window nobody acts in.
    QWidget* modal = QApplication::activeModalWidget();
    // The time runs from when this window became the active modal one. If a box opens over a
    // dialog after 50 seconds and closes at 55, the dialog's count starts again from 55.
    if (modal != lastModal_) {
        lastModal_ = modal;
        lastModalSince_ = QDateTime::currentMSecsSinceEpoch();
    } else if (modal && QDateTime::currentMSecsSinceEpoch() - lastModalSince_ > kStuckMs) {
        ADD_FAILURE() << "nothing was done in " << modal->objectName().toStdString() << " \""
                      << modal->windowTitle().toStdString() << "\" for a minute: it is closed";
        // Starting the count again keeps the failure from being added at every tick of the timer
        // while the window is still closing.
        lastModalSince_ = QDateTime::currentMSecsSinceEpoch();
        // A dialog that refuses its close box (the client setup window) still ends when rejected.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // A window already handed over is passed over for as long as it stays on the screen,
        // though the timer comes round every 50 ms.
        if (!onScreen(w) || handled_.contains(w)) continue;
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            // Marked now, not when the answer runs, so that a tick coming in between does not hand
            // over the same box twice.
            handled_ << w;
            // With the box as the context object, the call is dropped if the box is destroyed
            // first.
            QTimer::singleShot(0, box, [this, box] { answerBox(box); });
            continue;
        }
        for (qsizetype i = 0; i < windowActs_.size(); ++i) {
            const QString& name = windowActs_[i].first;
            // A window with an object name is matched by that name only. One without a name is
            // matched by its class, as with "QFileDialog".
            if (name != w->objectName() && (!w->objectName().isEmpty() || name != QLatin1String(w->metaObject()->className())))
                continue;
            // Only a window that found its act is marked. One that shows before its act is queued
            // stays open to a later tick.
            handled_ << w;
            // The act is taken out and its entry removed before it runs, so it cannot serve twice.
            // `name` refers into the removed entry and must not be used after that.
            auto act = std::move(windowActs_[i].second);
            windowActs_.removeAt(i);
            QPointer<QWidget> window(w);
            // By the time the act runs this loop has been left, so an act may call onWindow() and
            // change the list.
            QTimer::singleShot(0, w, [window, act] {
                if (window) act(window);
            });
            break;
        }
    }
}

void RoadTest::answerBox(QMessageBox* box) {
    // Title and text are joined, so an answer can name its box by either one.
    const QString seen = box->windowTitle() + QLatin1Char('\n') + box->text();
    boxesSeen_ << seen;
    QAbstractButton* button = nullptr;
    // Only the head of the queue is tried. If an unexpected box comes while "Add another?" is
    // next, it counts as a failure and "Add another?" stays queued for its own box.
    if (!answers_.isEmpty() && seen.contains(answers_.head().text)) {
        // Taken off before the act runs, so that a box the act itself brings up finds the next
        // answer at the head.
        const Answer a = answers_.dequeue();
        if (a.act) {
            a.act(box);
            return;
        }
        for (QAbstractButton* b : box->buttons())
            if (withoutMnemonic(b->text()) == a.button) button = b;
        EXPECT_NE(button, nullptr) << "no button " << a.button.toStdString() << " in the box " << seen.toStdString();
    } else {
        ADD_FAILURE() << "a message box no answer was queued for: " << seen.toStdString()
                      << (answers_.isEmpty() ? std::string() : "\n(the next answer is for: " + answers_.head().text.toStdString() + ")");
    }
    // After a failure the box is still ended, by its default button or else its first, so that the
    // program does not hang in it. A box without buttons gives null and is left alone.
    if (!button) button = box->defaultButton() ? static_cast<QAbstractButton*>(box->defaultButton()) : box->buttons().value(0);
    if (button) QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

// Only visible buttons count, so a button on a hidden tab page is not found until its page has
// been chosen. A missing one is recorded as a failure and returned as null, which click() accepts
// and reports in turn.
QAbstractButton* RoadTest::button(QWidget* window, const QString& caption) {
    QAbstractButton* found = nullptr;
    if (window)
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            if (withoutMnemonic(b->text()) == caption && b->isVisible()) found = b;
    EXPECT_NE(found, nullptr) << "no button " << caption.toStdString() << " in "
                              << (window ? window->objectName().toStdString() : "no window");
    return found;
}

// ---- Steps.

void RoadTest::enterEFileSettings(const QString& preparerPhone) {
    onWindow(QStringLiteral("frmSettings"), [preparerPhone](QWidget* w) {
        // End, Shift+Home and Delete empty the box first, so that the text replaces the old
        // setting and is not added to it.
        const auto fill = [w](const char* name, const QString& text) {
            QWidget* box = child(w, QLatin1String(name));
            click(box);
            key(Qt::Key_End);
            key(Qt::Key_Home, Qt::ShiftModifier);
            key(Qt::Key_Delete);
            type(text);
        };
        fill("ctl_eFilePreparerName", QStringLiteral("Able Tax Service"));
        fill("ctl_eFilePreparerPhone", preparerPhone);
        fill("ctl_EFIN", QStringLiteral("123456"));
        fill("ctl_ETIN", QStringLiteral("T1234"));
        fill("ctl_ePassword", QStringLiteral("SECRET"));
        // The page is brought up first, since button() finds only what is visible.
        click(button(w, QStringLiteral("PDF Printing")));
        QAbstractButton* noPreview = button(w, QStringLiteral("No Print Preview for eFile Confirmations"));
        // A click on a box already checked would clear it.
        if (noPreview && !noPreview->isChecked()) click(noPreview);
        click(button(w, QStringLiteral("OK")));
    });
    // A new print method is read by a restart: the main window goes and a new one comes.
    answer(QStringLiteral("Restarting Vesk Tax"), QStringLiteral("OK"));
    // Becomes null when the old window is destroyed. Without it, the wait below could take the old
    // main window, still on the screen, for the new one.
    const QPointer<QWidget> before(main);
    click(child(main, QStringLiteral("buttSettings")));
    ASSERT_TRUE(waitFor([&before] {
        auto* now = qobject_cast<QWidget*>(windowHost().find(QStringLiteral("frmMain")));
        return !before && now && onScreen(now);
    })) << "the program did not start again";
    // The old pointer is no longer valid, and the later steps all work through `main`.
    main = qobject_cast<QWidget*>(windowHost().find(QStringLiteral("frmMain")));
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
}

void RoadTest::setUpClient(const NewClient& c) {
    onWindow(QStringLiteral("frmNewOrEdit"), [](QWidget* w) { click(button(w, QStringLiteral("Setup New Client(s)"))); });
    // The client is copied into the act, which runs later from an event of its own.
    onWindow(QStringLiteral("frmClientSetup"), [this, c](QWidget* w) {
        // Home puts the cursor at the front, but nothing is cleared: the text goes in ahead of
        // whatever the box already holds.
        const auto fill = [w](const QString& name, const QString& text) {
            click(child(w, name));
            key(Qt::Key_Home);
            type(text);
        };
        fill(QStringLiteral("ctlClientName"), c.name);
        fill(QStringLiteral("ctlIBTNo"), c.ibt);
        if (!c.phone.isEmpty()) fill(QStringLiteral("ctlClientPhone"), c.phone);
        for (int i = 0; i < c.address.size() && i < 5; ++i) fill(QStringLiteral("ctlAddr%1").arg(i + 1), c.address[i]);
        click(button(w, c.frequency));
        click(button(w, c.eFile ? QStringLiteral("eFile Return") : QStringLiteral("Paper Return")));
        if (c.eFile) {
            fill(QStringLiteral("ctl_eFileSignCode"), c.signCode);
            fill(QStringLiteral("ctlTaxpayerSigner"), c.signer);
        }
        click(button(w, c.payment));
        if (!c.routing.isEmpty()) fill(QStringLiteral("ctlBankRoutingNum"), c.routing);
        if (!c.account.isEmpty()) fill(QStringLiteral("ctlBankAcctNum"), c.account);
        if (!c.accountName.isEmpty()) fill(QStringLiteral("ctlBankAcctName"), c.accountName);
        // For a client with sites, setUpSites() does the rest, leaving the window included; the
        // rate and the save below are not for it.
        if (!c.sites.isEmpty()) {
            setUpSites(w, c.sites, c.leaveBy);
            return;
        }
        // A new client's rate is chosen when it is saved.
        onWindow(QStringLiteral("frmMethodRate"), [c](QWidget* chooser) {
            if (!c.location.isEmpty()) {
                click(child(chooser, QStringLiteral("fpCombo1")));  // the list drops down
                type(c.location);
                key(Qt::Key_Return);
            }
            click(button(chooser, c.method));
            click(button(chooser, QStringLiteral("OK")));
        });
        // One of two endings: the client is saved and no other is wanted, or the save is refused
        // with the given message and the window is left by Cancel. The rate chooser's act is
        // queued for both, so if the refusal comes before the chooser shows, TearDown() reports
        // the chooser as never shown.
        if (c.refusedWith.isEmpty()) answer(QStringLiteral("Add another?"), QStringLiteral("No"));
        else answer(c.refusedWith, QStringLiteral("OK"));
        click(button(w, QStringLiteral("OK / Save")));
        if (!c.refusedWith.isEmpty()) click(button(w, QStringLiteral("Cancel / Close")));
    });
    click(child(main, QStringLiteral("buttClientSetup")));
    // The step is over only when the host no longer has the setup window; the next step can then
    // start from the main window.
    EXPECT_TRUE(waitFor([] { return !windowHost().find(QStringLiteral("frmClientSetup")); }));
}

void RoadTest::setUpSites(QWidget* clientSetup, const QList<NewSite>& sites, Door leaveBy) {
    // Choosing the type saves the client, which has no sites yet.
    answer(QStringLiteral("ST-2 Client has no sites"), QStringLiteral("OK"));
    click(button(clientSetup, QStringLiteral("ST-2 (Multi-Location)")));
    onWindow(QStringLiteral("frmSiteNewOrEdit"), [](QWidget* w) { click(button(w, QStringLiteral("Setup New Site"))); });
    // One act serves all sites, since the same window stays up from one to the next. With two
    // sites the answers to "Add another?" are Yes and then No.
    onWindow(QStringLiteral("frmSiteSetup"), [this, sites](QWidget* w) {
        for (qsizetype i = 0; i < sites.size(); ++i) {
            const NewSite& site = sites[i];
            click(child(w, QStringLiteral("ctlSiteName")));
            key(Qt::Key_Home);
            type(site.name);
            // Address lines go to ctlAddr1 to ctlAddr4; any after the fourth are ignored.
            for (qsizetype line = 0; line < site.address.size() && line < 4; ++line) {
                click(child(w, QStringLiteral("ctlAddr%1").arg(line + 1)));
                type(site.address[line]);
            }
            // Queued anew for each site, because an act is used up by one showing of the chooser.
            chooseLocationWhenAsked(site.location);
            click(button(w, QStringLiteral("Method, Rate, Location Code")));
            answer(QStringLiteral("Add another?"), i + 1 < sites.size() ? QStringLiteral("Yes") : QStringLiteral("No"));
            click(button(w, QStringLiteral("OK / Save")));
        }
    });
    click(button(clientSetup, QStringLiteral("ST-2 Sites Setup/Edit")));
    // The button is used by the Click and Enter doors only; the other doors ignore it.
    leave(clientSetup, leaveBy, button(clientSetup, QStringLiteral("Cancel / Close")));
}

void RoadTest::pickClient(const QString& typed) {
    auto* list = child<controls::PickCombo>(main, QStringLiteral("fpCombo1"));
    if (!list) return;
    // The edit box is clicked directly, because click() on a pick list presses its arrow and drops
    // the list down.
    QTest::mouseClick(list->lineEdit(), Qt::LeftButton, Qt::NoModifier, list->lineEdit()->rect().center());
    ASSERT_TRUE(waitFor([list] { return list->lineEdit()->hasFocus(); }));
    type(typed);
    // Tab leaves the box, which ends the entry. typeInList(), in contrast, leaves the focus in its
    // box.
    key(Qt::Key_Tab);
}

void RoadTest::chooseLocationWhenAsked(const QString& location, std::function<void(QWidget*)> seen) {
    onWindow(QStringLiteral("frmMethodRate"), [location, seen](QWidget* chooser) {
        // The caller's look at the chooser comes before any click, so it sees the window as it
        // opened.
        if (seen) seen(chooser);
        click(child(chooser, QStringLiteral("fpCombo1")));  // the list drops down
        type(location);
        key(Qt::Key_Return);
        click(button(chooser, QStringLiteral("Receipts and known Deductions")));
        click(button(chooser, QStringLiteral("OK")));
    });
}

void RoadTest::pickFromList(QWidget* window, const QString& name) {
    auto* list = child<controls::PickCombo>(window, QStringLiteral("fpCombo1"));
    if (!list) return;
    click(list);
    ASSERT_TRUE(waitFor([list] { return list->isDroppedDown(); })) << "the list did not drop down";
    QTreeView* rows = list->listView();
    for (int row = 0; row < list->ListCount(); ++row) {
        if (list->cellText(row, 0) != name) continue;
        // The rectangle is in the coordinates of the view's viewport, so the click below goes to
        // the viewport and not to the tree view.
        const QRect at = rows->visualRect(list->listModel()->index(row, 0));
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, at.center());
        // The list closing shows that the row took the click.
        ASSERT_TRUE(waitFor([list] { return !list->isDroppedDown(); }));
        return;
    }
    FAIL() << "no row " << name.toStdString() << " in the list";
}

void RoadTest::typeInList(QWidget* window, const QString& typed) {
    auto* list = child<controls::PickCombo>(window, QStringLiteral("fpCombo1"));
    if (!list) return;
    QTest::mouseClick(list->lineEdit(), Qt::LeftButton, Qt::NoModifier, list->lineEdit()->rect().center());
    ASSERT_TRUE(waitFor([list] { return list->lineEdit()->hasFocus(); }));
    // Empties the box first, so that the list is searched for the typed text alone.
    key(Qt::Key_End);
    key(Qt::Key_Home, Qt::ShiftModifier);
    key(Qt::Key_Delete);
    type(typed);
}

void RoadTest::enterCompanionReturns() {
    // For each of the three windows the act is queued before the click on the button that opens
    // it.
    onWindow(QStringLiteral("frmST4"), [](QWidget* w) {
        click(button(w, QStringLiteral("Same Base As State Gen. Merch.")));
        click(button(w, QStringLiteral("OK")));
    });
    click(child(main, QStringLiteral("buttST4")));
    onWindow(QStringLiteral("frmST8"), [](QWidget* w) {
        click(child(w, QStringLiteral("ctlTiresSold")));
        type(QStringLiteral("40"));
        click(button(w, QStringLiteral("OK")));
    });
    click(child(main, QStringLiteral("buttST8")));
    onWindow(QStringLiteral("frmST14"), [](QWidget* w) {
        click(child(w, QStringLiteral("ctlST14Amt")));
        type(QStringLiteral("1000"));
        click(button(w, QStringLiteral("Sales Only (no tax incl.)")));
        click(button(w, QStringLiteral("OK")));
    });
    click(child(main, QStringLiteral("buttST14")));
}

void RoadTest::chooseFileWhenAsked(const QString& path) {
    // The file name box is looked up inside the dialog, so this works with Qt's own file dialog
    // and not with a desktop's native one.
    onWindow(QStringLiteral("QFileDialog"), [path](QWidget* dialog) {
        auto* name = child<QLineEdit>(dialog, QStringLiteral("fileNameEdit"));
        if (!name) return;
        click(name);
        // Selects any name already filled in, so that the path replaces it.
        key(Qt::Key_A, Qt::ControlModifier);
        type(path);
        key(Qt::Key_Return);
    });
}

void RoadTest::importDosClients(const QString& path) {
    // All three reactions are queued before the menu is chosen. The box and the windows are kept
    // apart, so it does not matter which of them comes first.
    chooseFileWhenAsked(path);
    answer(QStringLiteral("Finished Converting Clients"), QStringLiteral("OK"));
    onWindow(QStringLiteral("frmClientSetup"), [](QWidget* w) { click(button(w, QStringLiteral("Cancel / Close"))); });
    chooseMenu(QStringLiteral("File"), QStringLiteral("Import DOS Clients..."));
    EXPECT_TRUE(waitFor([] { return !windowHost().find(QStringLiteral("frmClientSetup")); }));
}

// ---- Doors.

const char* RoadTest::doorName(Door door) {
    // There is no default case, so a compiler that checks switches can point out a door added
    // without a name.
    switch (door) {
    case Door::Click: return "a click on the button";
    case Door::Enter: return "Enter on the focused button";
    case Door::Esc: return "Esc";
    case Door::CloseBox: return "the close box";
    case Door::AltF4: return "Alt+F4";
    }
    return "";
}

void RoadTest::leave(QWidget* window, Door door, QAbstractButton* button) {
    ASSERT_NE(window, nullptr);
    // Keys and the manager's close request go to the active window, so it has to be this one
    // before the door is tried.
    ASSERT_TRUE(waitFor([window] { return onScreen(window) && window->isActiveWindow(); }))
        << window->objectName().toStdString() << " is not the active window";
    // Only Click and Enter use the button; for the other doors it may be null.
    switch (door) {
    case Door::Click: click(button); break;
    case Door::Enter:
        ASSERT_NE(button, nullptr);
        tabTo(button);
        key(Qt::Key_Return);
        break;
    case Door::Esc:
        // A window in which no control takes the focus gets the key itself, as the active window.
        if (QApplication::focusWidget()) key(Qt::Key_Escape);
        else QTest::keyClick(window, Qt::Key_Escape);
        break;
    case Door::CloseBox: closeBox(window); break;
    case Door::AltF4: altF4(); break;
    }
}

// Goes there by real Tab presses instead of setting the focus, so it succeeds only if the keyboard
// can reach the widget. It gives up after 80 presses and presses nothing if the widget has the
// focus already.
bool RoadTest::tabTo(QWidget* widget) {
    EXPECT_NE(widget, nullptr);
    if (!widget) return false;
    for (int presses = 0; presses < 80 && QApplication::focusWidget() != widget; ++presses) {
        // In a window where nothing has the focus yet the key goes to the window itself.
        if (QApplication::focusWidget()) key(Qt::Key_Tab);
        else QTest::keyClick(widget->window(), Qt::Key_Tab);
    }
    EXPECT_EQ(QApplication::focusWidget(), widget) << widget->objectName().toStdString() << " never took the focus";
    return QApplication::focusWidget() == widget;
}

namespace {

xcb_connection_t* roadX11() {
    // Null when Qt does not run on X11; the callers check for it.
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t roadAtom(xcb_connection_t* c, const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A client message about `window`: to the root window, where the window manager takes it (a request
// of the manager), or to the window itself (what the manager hands a window).
void roadClientMessage(QWidget* window, const char* type, std::uint32_t first, std::uint32_t second, bool toManager) {
    xcb_connection_t* c = roadX11();
    ASSERT_NE(c, nullptr);
    ASSERT_NE(window, nullptr);
    // Zeroed, so the data words not set below are sent as 0.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    // The data is made of 32-bit words, which tells the server how to swap bytes between machines.
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window->winId());
    event.type = roadAtom(c, type);
    event.data.data32[0] = first;
    event.data.data32[1] = second;
    if (toManager) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        // Window managers listen on the root window with these two masks; with others the request
        // would not reach them.
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    } else {
        // With an empty mask the server delivers the event to the client that created the window,
        // here the program itself.
        xcb_send_event(c, 0, event.window, 0, reinterpret_cast<const char*>(&event));
    }
    // XCB buffers its requests, so without the flush the message could stay unsent. Nothing waits
    // for the effect; the caller has to.
    xcb_flush(c);
}

}  // namespace

void RoadTest::closeBox(QWidget* window) {
    // What the close box asks of the manager (a pager asks the same): _NET_CLOSE_WINDOW, from the user
    // (source 2: a user's action).
    roadClientMessage(window, "_NET_CLOSE_WINDOW", XCB_CURRENT_TIME, 2, true);
}

// Sends the window what a manager sends it when the close box is used, but directly, so the
// manager has no part in it.
void RoadTest::deleteWindowMessage(QWidget* window) {
    xcb_connection_t* c = roadX11();
    ASSERT_NE(c, nullptr);
    roadClientMessage(window, "WM_PROTOCOLS", roadAtom(c, "WM_DELETE_WINDOW"), XCB_CURRENT_TIME, false);
}

void RoadTest::altF4() { xKeys({0xffe9 /* Alt_L */, 0xffc1 /* F4 */}); }

// For Latin letters the keysym equals the character code: 'f' is 0x66 in both.
void RoadTest::altKey(char letter) { xKeys({0xffe9 /* Alt_L */, static_cast<unsigned long>(letter)}); }

void RoadTest::xType(const QString& text) {
    // Each character is pressed and let go by itself, with no Shift held, so text that needs Shift
    // does not come out as written.
    for (const QChar c : text) xKeys({static_cast<unsigned long>(c.toLatin1())});
}

void RoadTest::xKeys(std::initializer_list<unsigned long> keysyms) {
    // Keys typed on the server's keyboard (XTest) reach the window manager's bindings, which the
    // program never sees, and the program as a real keyboard's do. The libraries are loaded when first
    // used: only these keys need them.
    using OpenDisplay = void* (*)(const char*);
    using KeysymToKeycode = unsigned char (*)(void*, unsigned long);
    using FakeKeyEvent = int (*)(void*, unsigned int, int, unsigned long);
    using Sync = int (*)(void*, int);
    using CloseDisplay = int (*)(void*);
    // Loaded once for the whole process and kept, as the functions are looked up in it on each
    // call.
    static void* const xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    static void* const xtest = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(xlib && xtest) << "keys are typed through libX11 and libXtst (package libxtst6)";
    const auto open = reinterpret_cast<OpenDisplay>(dlsym(xlib, "XOpenDisplay"));
    const auto toKeycode = reinterpret_cast<KeysymToKeycode>(dlsym(xlib, "XKeysymToKeycode"));
    const auto sync = reinterpret_cast<Sync>(dlsym(xlib, "XSync"));
    const auto closeDisplay = reinterpret_cast<CloseDisplay>(dlsym(xlib, "XCloseDisplay"));
    const auto fakeKey = reinterpret_cast<FakeKeyEvent>(dlsym(xtest, "XTestFakeKeyEvent"));
    ASSERT_TRUE(open && toKeycode && sync && closeDisplay && fakeKey);
    // Null means the display named by the environment. This is a connection of its own, apart from
    // the one Qt uses.
    void* display = open(nullptr);
    ASSERT_NE(display, nullptr);
    // Held in order (Alt first), let go in the reverse order.
    std::vector<unsigned int> codes;
    // Keys are faked by keycode, which depends on the server's keyboard layout, so each keysym is
    // translated on this display.
    for (const unsigned long keysym : keysyms) codes.push_back(toKeycode(display, keysym));
    for (const unsigned int code : codes) fakeKey(display, code, 1, 0);
    for (auto it = codes.rbegin(); it != codes.rend(); ++it) fakeKey(display, *it, 0, 0);
    // Waits until the server has handled the fake keys. The program still has to run its event
    // loop to receive them.
    sync(display, 0);
    closeDisplay(display);
}

namespace {

// A widget as a preparer would name it: its window's name and its own (or its first named parent's).
QString roadWidgetName(QWidget* w) {
    if (!w) return QString();
    // An unnamed part goes by its nearest named parent: the edit box inside fpCombo1 on the main
    // window gives "frmMain.fpCombo1". A window itself gives just its own name, and null gives an
    // empty string.
    QWidget* named = w;
    // A drop-down list's popup stands for the list it belongs to.
    const auto walkOn = [](QWidget* x) { return !x->isWindow() || (x->windowType() == Qt::Popup && x->parentWidget()); };
    while (named->objectName().isEmpty() && walkOn(named) && named->parentWidget()) named = named->parentWidget();
    // Something without a name even at the top of the walk goes by its class name.
    const auto nameOf = [](QWidget* x) { return x->objectName().isEmpty() ? QString::fromLatin1(x->metaObject()->className()) : x->objectName(); };
    QWidget* window = named->window();
    return named == window ? nameOf(named) : nameOf(window) + QLatin1Char('.') + nameOf(named);
}

QStringList roadRows(dao::Database& db, const QString& sql) {
    QStringList rows;
    auto rs = db.openDynaset(sql, {});
    while (!rs->eof()) {
        QStringList fields;
        // Each row becomes one string with its fields joined by bars, so two readings of a table
        // can be compared as plain lists.
        for (int i = 0; i < int(rs->fields().size()); ++i) fields << rs->value(i).toString();
        rows << fields.join(QLatin1Char('|'));
        rs->moveNext();
    }
    return rows;
}

}  // namespace

// Takes a picture of what the program has stored and what it shows, made of plain values, so that
// pictures taken before and after a step can be compared.
RoadTest::State RoadTest::state() const {
    State s;
    const QString data = fixedPaths().defaultDataFolder;
    if (auto db = dao::Database::open(data + QStringLiteral("vesk_il.cdb"))) {
        // The fixed order keeps two pictures equal when only the order of storage differs.
        s.clients = roadRows(*db, QStringLiteral("SELECT * FROM Client ORDER BY ClientName"));
        s.sites = roadRows(*db, QStringLiteral("SELECT * FROM ST2Sites ORDER BY ClientName, SiteName"));
    }
    // Hidden files have to be asked for; the iterator leaves them out otherwise.
    for (QDirIterator it(data, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        const QString inData = QDir(data).relativeFilePath(path);
        // The database is compared by its rows above, not by its bytes. The prefix also covers
        // files beside it whose names begin the same way.
        if (inData.startsWith(QLatin1String("vesk_il.cdb"))) continue;
        QFile f(path);
        // A file that cannot be read still gets an entry, so its presence shows in the comparison.
        s.files.insert(inData, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)"));
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip || w->windowType() == Qt::Desktop) continue;
        // Windows that are loaded but hidden, which shownWindows() leaves out.
        if (!w->isVisible() && !w->objectName().isEmpty() && w->objectName().startsWith(QLatin1String("frm"))) s.loaded << w->objectName();
    }
    // Qt gives the top-level widgets in no fixed order, so the names are sorted before they are
    // compared.
    s.loaded.sort();
    s.shown = shownWindows();
    s.focus = focusedControl();
    // Without a main window or its book view this part of the picture stays empty.
    if (auto* view = main ? main->findChild<book::BookView*>(QStringLiteral("F1Book1")) : nullptr)
        s.onScreen = cellText(*view->workbook(), ClientHeaderCells::ClientName) + QLatin1Char('|') + cellText(*view->workbook(), TotReceipts);
    return s;
}

QStringList RoadTest::shownWindows() {
    QStringList shown;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Popups and tool tips come and go by themselves and would make two equal states look
        // different.
        if (w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip || w->windowType() == Qt::Desktop) continue;
        if (onScreen(w)) shown << roadWidgetName(w);
    }
    shown.sort();
    return shown;
}

// Empty when nothing has the focus.
QString RoadTest::focusedControl() { return roadWidgetName(QApplication::focusWidget()); }

}  // namespace vesk::test
