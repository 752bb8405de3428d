// The road tests' base: the whole program as a preparer runs it, driven only as a preparer drives it.
//
// Each test gets a fresh install (a staged program folder, the data folders with an empty client
// database), the real Carrowind beside the program sending to the local test gateway playing the
// state's service, a clock that says "today" is `kToday`, and the program started as main() starts it
// (its real window host, windows and hooks) with the main window shown on the real display.
//
// The helpers act as a user acts: real mouse clicks on the real widgets, keys typed into the focused
// widget, menu items chosen by clicking the menu bar and the item, and message boxes answered by
// clicking their buttons. A modal window or message box runs its own event loop, so what the user does
// in it is said beforehand: `answer` queues the answer of the next message box, `onWindow` what to do
// in a window once it is on the screen. Every wait is bounded and waits on a condition.
//
//   click(widget)                         a left click in the middle of a widget (a pick list: its arrow;
//                                         an option or check box: its mark)
//   type(text) / key(Qt::Key_Tab)         keys into the widget that has the input focus
//   chooseMenu("File", "Open...")         clicks the menu bar's title, then the item (captions without '&')
//   answer("Transmit Return?", "Yes")     the next box whose title or text holds the first text gets the
//                                         button of that caption clicked; a box with no answer queued fails
//                                         the test and is closed with its default button
//   onWindow("frmDates", [&](QWidget* w) { ... })   runs once when that window is shown and exposed (a window
//                                         without a name of its own by its class, "QFileDialog"); a window
//                                         or box said and never shown fails the test at its end
//   enterInCell(view, a1("D9"), "10000")  clicks the cell of a workbook view, types the entry, presses Enter
//   waitFor([&] { return ...; })          processes events until the condition holds (false: time ran out)
//   waitForWindow("frm_eFileReceived")    the shown window of that name, or nullptr when it did not show
//   child<T>(window, "name")              a named control of a window (the test fails when there is none)
//   button(window, "OK / Save")           a button, option or check box of a window by its caption
//   leave(window, Door::Esc, button)      a way out of a window: a click on its button, Enter on that
//                                         button once Tab has put the focus there, Esc, the window
//                                         manager's close box, Alt+F4 typed through the X server
//   state()                               what a preparer can check after a door (see State)
//
// Steps a preparer takes on many roads are composed from these (see "Steps" below): the e-file
// settings typed in the settings window, a client set up in the client setup window or imported from
// the DOS program's file, a file chosen in the file dialog, a client picked by typing in the pick list.
//
// The gateway stands for the state: gateway.scriptAcks(...) says what it acknowledges, queueReceipt /
// releaseHeldReply hold a receipt back while the road acts in a wait. Each 2-second step of the
// program's waits lasts as long as the transmitter under way needs (the clock stands still otherwise).
// Checks of what the user sees read the windows; checks of what lands on disk read the test's folders.
#pragma once

#include <QCryptographicHash>
#include <QDateTime>
#include <QMap>
#include <QPointer>
#include <QQueue>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

#include "book/CellRef.h"
#include "platform/Clock.h"
#include "support/Fakes.h"
#include "support/TestFolder.h"
#include "support/XScreen.h"
#include "support/gateway/TestGateway.h"

class QAbstractButton;
class QMessageBox;

// Texts in the failure messages of the roads' checks.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& texts, std::ostream* os) { *os << '[' << texts.join(QLatin1String(" | ")).toStdString() << ']'; }
// Files by name: each name with its size and the head of its SHA-1, so that a changed file shows.
inline void PrintTo(const QMap<QString, QByteArray>& files, std::ostream* os) {
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        *os << '\n' << it.key().toStdString() << " (" << it.value().size() << " bytes, "
            << QCryptographicHash::hash(it.value(), QCryptographicHash::Sha1).toHex().left(12).toStdString() << ')';
}

namespace vesk::test {

// The road tests' "today": the monthly period is November 2021, due "DEC 20, 2021".
inline const QDateTime kToday{QDate(2021, 12, 15), QTime(10, 30)};

// The ways out of a window: a click on its button, Enter on that button, Esc, the window manager's
// close box, Alt+F4.
enum class Door { Click, Enter, Esc, CloseBox, AltF4 };
// Every door, in that order, for the tables that try each way out of a window.
inline constexpr Door kEveryDoor[] = {Door::Click, Door::Enter, Door::Esc, Door::CloseBox, Door::AltF4};

class RoadTest : public ScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // ---- What the user does.
    static void click(QWidget* widget);
    static void type(const QString& text);
    static void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void enterInCell(QWidget* bookView, Cell cell, const QString& entry);
    void chooseMenu(const QString& menu, const QString& item);
    void answer(const QString& boxText, const QString& button);
    // The same box handed to `act` instead of a button click (a key such as Esc, the window manager's
    // close); queued with the answers, in order.
    void answerBy(const QString& boxText, std::function<void(QMessageBox*)> act);
    void onWindow(const QString& name, std::function<void(QWidget*)> act);

    // ---- Bounded waits (20 seconds unless said; a loaded machine only makes them longer).
    static bool waitFor(const std::function<bool()>& condition, int ms = 20000);
    static QWidget* waitForWindow(const QString& name, int ms = 20000);
    // A control of `window` by its name; fails the test when there is none.
    template <typename T = QWidget>
    static T* child(QWidget* window, const QString& name) {
        T* found = window ? window->findChild<T*>(name) : nullptr;
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // ---- Doors: the ways out of a window (Door, below).
    static const char* doorName(Door door);
    // Leaves `window` by `door`; `button` is the window's button of that way out (Click and Enter).
    static void leave(QWidget* window, Door door, QAbstractButton* button = nullptr);
    // Presses Tab until `widget` has the input focus (fails the test when it never gets it; false then).
    static bool tabTo(QWidget* widget);
    // Asks the window manager to close `window` as a click on its close box does (the manager
    // refuses a window whose title bar has none).
    static void closeBox(QWidget* window);
    // Alt+F4 typed on the X server's keyboard: the window manager takes it and closes its active window.
    static void altF4();
    // Alt+`letter` (a lower-case letter or digit) typed on the X server's keyboard, as a preparer types
    // a mnemonic: the program's shortcuts and key rules see it as a real keyboard's.
    static void altKey(char letter);
    // Plain lower-case letters, digits and blanks typed on the X server's keyboard (after altKey: they arrive
    // after its keys, so a wait for them is a wait for those too).
    static void xType(const QString& text);
    // The WM_DELETE_WINDOW a window manager hands a window on Alt+F4 or its close box, sent to the window
    // itself. Only for a window without a close box: the test display's manager drops both doors for it
    // (the real key never reaches the program), while another desktop's manager may still send this.
    static void deleteWindowMessage(QWidget* window);

    // What a preparer can check after a door, read from the data folder, the client database (through a
    // connection of its own) and the screen.
    struct State {
        QStringList clients;              // the rows of Client, by name, each row's fields joined by '|'
        QStringList sites;                // the rows of ST2Sites, by client and site name
        QMap<QString, QByteArray> files;  // every file under the data folder but the database, by its path there
        QStringList shown;                // the top-level windows on the screen, by name (class without one)
        QStringList loaded;               // named top-level windows loaded and not shown (the rate chooser, say)
        QString focus;                    // "window.control" that has the input focus; empty: none
        QString onScreen;                 // the main window's return: its client's name and total receipts
        bool operator==(const State&) const = default;
    };
    State state() const;
    // The parts of State that need neither the disk nor the database, for waits: the windows on the
    // screen (State::shown) and the control that has the focus (State::focus).
    static QStringList shownWindows();
    static QString focusedControl();

    // ---- Steps.
    // A site of a multi-site client as the site setup window takes it.
    struct NewSite {
        QString name{};         // "New Site Name"
        QStringList address{};  // "Address Line 1" to "Address Line 4"
        QString location{};     // typed into the rate chooser's location list
    };
    // A client as the client setup window takes it: what is typed and clicked. With sites it is set up
    // as an ST-2 client and its sites through the site setup window.
    struct NewClient {
        QString name{};         // "New Client Name"
        QString ibt{};          // the 8 digits typed into "IBT Number"
        QString phone{};        // the 10 digits typed into "Phone number" (none: left empty)
        QStringList address{};  // "Business Name", then the address lines
        QString location = QStringLiteral("CHICAGO");  // typed into the rate chooser's location list (none: no pick)
        QString method = QStringLiteral("Receipts and known Deductions");  // the rate chooser's method option
        QString frequency = QStringLiteral("Monthly");  // the caption of the "Required to File" option
        bool eFile = true;
        QString signCode = QStringLiteral("246810");
        QString signer = QStringLiteral("Pat Owner");
        QString payment = QStringLiteral("Paper Check");  // or "Debit with eFile ...", "EFT on IDOR Web Site"
        QString routing{}, account{}, accountName{};  // the bank fields of a debit
        QList<NewSite> sites{};
        Door leaveBy = Door::Click;  // how the client setup window of a client with sites is left at the end
        // A save the window refuses: the title of the box that says why (answered with OK), after which
        // the window is left with "Cancel / Close". Empty: the client is saved.
        QString refusedWith{};
    };
    // Types the preparer's e-file settings (preparer, EFIN, ETIN, password) into the settings window,
    // chooses PDF printing without previews of confirmations, and clicks OK; the program starts again
    // to read them (`main` is the new main window). An empty `preparerPhone` leaves the phone empty.
    void enterEFileSettings(const QString& preparerPhone = QStringLiteral("2175550100"));
    // Clicks "CS", "Setup New Client(s)", fills in the client setup window, picks the location in the
    // rate chooser, saves with "OK / Save" and answers No to "Add another?" (or the refusal's box with OK,
    // then leaves with "Cancel / Close"). A client with sites is saved by choosing "ST-2 (Multi-Location)"
    // instead; its sites are added one after another through "ST-2 Sites Setup/Edit" and "Setup New Site",
    // and the window is closed.
    void setUpClient(const NewClient& client);
    // When the next file dialog shows: types `path` into its file name box and presses Enter.
    void chooseFileWhenAsked(const QString& path);
    // File > Import DOS Clients...: chooses the old program's client file, reads the summary, and closes
    // the client setup window the import opens for checking the clients.
    void importDosClients(const QString& path);
    // The main window's return gets its companion returns through their windows: the ST-4 on the state's
    // base ("Same Base As State Gen. Merch."), an ST-8 of 40 tires, an ST-14 of 1,000 of sales only.
    void enterCompanionReturns();
    // Clicks into the main window's pick list, types `typed` (the list fills in the rest) and presses
    // Tab: the picked client's return loads.
    void pickClient(const QString& typed);
    // When the rate chooser next shows: types `location` into its location list, presses Enter, chooses
    // "Receipts and known Deductions" and clicks OK. `seen`, when given, first gets the chooser as it
    // showed (to check what it offered).
    void chooseLocationWhenAsked(const QString& location, std::function<void(QWidget*)> seen = {});
    // In `window`'s pick list fpCombo1: drops the list with a click on its arrow and clicks the row
    // whose first column is `name`.
    static void pickFromList(QWidget* window, const QString& name);
    // Clicks into `window`'s pick list fpCombo1, empties its text and types `typed` (the list fills in
    // the rest); the focus stays in the list.
    static void typeInList(QWidget* window, const QString& typed);

    // A button, option button or check box of `window` by its caption (without '&'); fails the test
    // when there is none.
    static QAbstractButton* button(QWidget* window, const QString& caption);

    // The modal window or box that stayed on the screen too long with nothing said to do in it is closed
    // (and the test fails), so that a road that went wrong ends instead of waiting for a user.
    static constexpr int kStuckMs = 60000;

    // The texts (title, a line feed, then the text) of the message boxes answered so far.
    const QStringList& boxesSeen() const { return boxesSeen_; }
    // The documents the program handed to the desktop to show (the PDFs it wrote), in order.
    QStringList documentsShown() const { return shell_ ? shell_->opened : QStringList(); }
    // Answers queued and not used yet (each should have been used by the end of the road).
    int answersLeft() const { return int(answers_.size()); }

    // The clients most roads set up (through setUpClient): a monthly filer in Chicago paying by check,
    // and a quarterly filer that pays by debit with the e-file (its returns carry the ST-4, ST-8 and ST-14
    // on the roads that choose them).
    const NewClient acme{.name = QStringLiteral("Acme Foods"),
                         .ibt = QStringLiteral("12345678"),
                         .phone = QStringLiteral("2175550199"),
                         .address = {QStringLiteral("ACME FOODS INC"), QStringLiteral("100 MAIN ST"),
                                     QStringLiteral("CHICAGO IL 60601")}};
    const NewClient beta{.name = QStringLiteral("Beta Hardware"),
                         .ibt = QStringLiteral("33334444"),
                         .phone = QStringLiteral("3125550123"),
                         .address = {QStringLiteral("BETA HARDWARE LLC"), QStringLiteral("9 STATE ST"),
                                     QStringLiteral("CHICAGO IL 60602")},
                         .frequency = QStringLiteral("Quarterly"),
                         .payment = QStringLiteral("Debit with eFile (Fill in Banking Info Below)"),
                         .routing = QStringLiteral("071000013"),
                         .account = QStringLiteral("123456789"),
                         .accountName = QStringLiteral("Beta Hardware LLC")};

    QWidget* main = nullptr;  // the main window
    TestFolder folder;
    TestGateway gateway{"T1234", "SECRET"};
    FixedClock clock{kToday};

private:
    struct Answer { QString text, button; std::function<void(QMessageBox*)> act{}; };
    // In the client setup window `clientSetup`, filled in: the ST-2 type chosen, `sites` set up.
    void setUpSites(QWidget* clientSetup, const QList<NewSite>& sites, Door leaveBy);
    static void xKeys(std::initializer_list<unsigned long> keysyms);
    void watch();
    void answerBox(QMessageBox* box);

    QTimer watcher_;
    QQueue<Answer> answers_;
    QList<QPair<QString, std::function<void(QWidget*)>>> windowActs_;
    QList<QPointer<QWidget>> handled_;
    QStringList boxesSeen_;
    QPointer<QWidget> lastModal_;
    qint64 lastModalSince_ = 0;
    std::unique_ptr<RecordingShell> shell_;  // no document viewer or editor starts on the test's display
};

}  // namespace vesk::test
