// What a preparer types into the main window's return, on a real X display with its window manager: the
// program started as at a start, a client picked by typing its name into the pick list, amounts typed
// into the cells with the keyboard, the commands clicked, every message box answered with a click on
// its OK, each window read from the screen as it is shown (at 96 and at 120 dpi).
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

#include "book/view/BookView.h"
#include "controls/PickCombo.h"
#include "core/Globals.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "platform/Paths.h"
#include "screen/ProgramScreenTest.h"
#include "support/ClientDatabase.h"
#include "support/Fakes.h"

namespace vesk::test {
namespace {

// Cells of the worksheet the roads type into and read (row, column).
constexpr int kRow9 = 9, kRow18 = 18, kRow24 = 24, kColD = 4, kColF = 6;

// The button a preparer presses to get on: OK, or the box's default.
QAbstractButton* defaultButton(QMessageBox* box) {
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) return ok;
    if (QAbstractButton* d = box->defaultButton()) return d;
    return box->buttons().value(0);
}

struct Shown {
    QString name, title, text;
};

class EntryScreenTest : public ProgramScreenTest {
protected:
    // January 2022: returns open on DEC 2021, the edition's last period, which is also the period then due,
    // so no word about the edition's last period comes between the entries and their messages.
    FixedClockScope clock_{QDateTime(QDate(2022, 1, 15), QTime(10, 30))};

    void beforeStart() override {
        auto db = dao::Database::open(fixedPaths().defaultDataFolder + QStringLiteral("vesk_il.cdb"));
        ASSERT_TRUE(db);
        // Paper filers at 6.5 % with no home rule (no location), no schedules: no window opens on a pick.
        addClient(*db, sampleClient(QStringLiteral("Amounts Diner"),
                                    {{"LocCode", ""}, {"FilingType", "Paper"}, {"TypeOfPmt", "Check"}}));
        // As the DOS import stores a client whose file gives no rate code.
        addClient(*db, sampleClient(QStringLiteral("No Code Grill"),
                                    {{"LocCode", ""}, {"GenRateX", ""}, {"FilingType", "Paper"}, {"TypeOfPmt", "Check"}}));
    }

    book::BookView* sheet() const { return main->findChild<book::BookView*>(QStringLiteral("F1Book1")); }
    book::Workbook& book() const { return *sheet()->workbook(); }
    template <class T = QPushButton>
    T* child(const QWidget* w, const char* name) const {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    // Runs `act`; every window it shows is read from the screen and handed to `answer` (a message box
    // without an answer of its own gets a click on its OK).
    void run(const std::function<void()>& act, const std::function<void(QWidget*)>& answer = {}) {
        const QString dpi = QString::number(qEnvironmentVariableIntValue("VESK_SCREEN_DPI"));
        grabWhenShown(
            act, [](QWidget* w) { return qobject_cast<QDialog*>(w) != nullptr; },
            [this, answer, dpi](QWidget* w, const QImage& shot) {
                auto* box = qobject_cast<QMessageBox*>(w);
                shown.push_back({w->objectName(), w->windowTitle(), box ? box->text() : QString()});
                keepScreenshot(shot, QStringLiteral("entry-%1-%2-%3dpi").arg(shown.size()).arg(w->objectName(), dpi));
                EXPECT_LT(blackShare(shot), 0.25) << w->windowTitle().toStdString();
                QPointer<QWidget> guard(w);
                QTimer::singleShot(0, w, [guard, box, answer] {
                    if (!guard) return;
                    if (answer) answer(guard);
                    else if (box) QTest::mouseClick(defaultButton(box), Qt::LeftButton);
                    else if (auto* ok = guard->findChild<QPushButton*>(QStringLiteral("OK"))) QTest::mouseClick(ok, Qt::LeftButton);
                });
            });
    }

    // Picks a client as the preparer does: its name typed into the pick list, then Tab.
    void pick(const QString& name) {
        auto* combo = child<controls::PickCombo>(main, "fpCombo1");
        ASSERT_NE(combo, nullptr);
        run([&] {
            // The keys go where the focus is: the main window active, the list's field focused.
            main->activateWindow();
            QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
            for (int k = 0; k < 100 && !combo->lineEdit()->hasFocus(); ++k) QTest::qWait(50);
            ASSERT_TRUE(combo->lineEdit()->hasFocus());
            QTest::keyClicks(combo->lineEdit(), name);
            QTest::keyClick(combo->lineEdit(), Qt::Key_Tab);
        });
        ASSERT_EQ(book().text(65, 9), name) << "the client's return is loaded";
    }

    // Clicks a cell and types `text` into it, ended with Enter; a refused entry is abandoned with Escape.
    void type(int row, int col, const QString& text) {
        book::BookView* view = sheet();
        run([&] {
            QTest::mouseClick(view, Qt::LeftButton, {}, view->cellRect(row, col).center());
            QTest::keyClicks(view, text.left(1));
            auto* editor = view->findChild<QLineEdit*>(QStringLiteral("cellEditor"));
            ASSERT_NE(editor, nullptr);
            QTest::keyClicks(editor, text.mid(1));
            QTest::keyClick(editor, Qt::Key_Return);
            if (auto* still = view->findChild<QLineEdit*>(QStringLiteral("cellEditor")); still && still->isVisible())
                QTest::keyClick(still, Qt::Key_Escape);
        });
    }
    QStringList titles() const {
        QStringList t;
        for (const Shown& s : shown) t << s.title;
        return t;
    }

    std::vector<Shown> shown;
};

TEST_F(EntryScreenTest, AmountCellsTakeNumbersTheFormsCarry) {
    pick(QStringLiteral("Amounts Diner"));
    type(kRow9, kColD, QStringLiteral("12abc"));
    type(kRow9, kColD, QStringLiteral("12345678901234567890"));
    ASSERT_EQ(titles(), (QStringList{"Not an Amount", "Amount Too Large"}));
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("\"12abc\" is not an amount."))) << shown[0].text.toStdString();
    EXPECT_TRUE(book().value(kRow9, kColD).isNumber());
    EXPECT_EQ(book().number(kRow9, kColD), 0);
    EXPECT_TRUE(book().value(47, 8).isNumber()) << "line 25 is no error value";

    // Taken: a plain amount, grouped or not.
    type(kRow9, kColD, QStringLiteral("10,650"));
    EXPECT_EQ(book().number(kRow9, kColD), 10650);
    EXPECT_EQ(book().number(47, 8), 639);  // 10,650 at 6.5 %: tax 650, discount 11
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(EntryScreenTest, NegativeReceiptsAreTakenWithAWordAndNoDiscount) {
    pick(QStringLiteral("Amounts Diner"));
    type(kRow9, kColD, QStringLiteral("-5000"));
    ASSERT_EQ(titles(), QStringList{"Negative Amount"});
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("cannot be eFiled"))) << shown[0].text.toStdString();
    // -5,000 / 1.065 = -4,694.8 -> -4,695; tax -305.175 -> -305; no discount on a negative tax.
    EXPECT_EQ(book().number(kRow9, kColD), -5000);
    EXPECT_EQ(book().number(27, 8), -305);
    EXPECT_EQ(book().number(28, 8), 0);
    EXPECT_EQ(book().number(47, 8), -305);
}

TEST_F(EntryScreenTest, AReturnWithAnAmountTooWideForItsFieldIsNotPrinted) {
    pick(QStringLiteral("Amounts Diner"));
    // Each amount fits its field; line 4a, the receipts less a negative line 7a, does not: 99,999,999 less
    // tax 6,103,286 is 93,896,713, plus 99,999,999 gives 193,896,712.
    type(kRow9, kColD, QStringLiteral("99999999"));
    type(kRow24, kColF, QStringLiteral("-99999999"));
    ASSERT_EQ(titles(), QStringList{"Negative Amount"});
    EXPECT_EQ(book().number(kRow18, kColF), 193896712);
    // The cell shows the overflow mark, never a cut number.
    const QString line4a = sheet()->shownText(kRow18, kColF);
    EXPECT_FALSE(line4a.isEmpty());
    EXPECT_EQ(line4a.count(QLatin1Char('#')), line4a.size()) << line4a.toStdString();
    EXPECT_EQ(sheet()->shownText(kRow9, kColD), "99,999,999.00");
    QTest::qWait(100);
    keepScreenshot(XScreen::instance().grab(main),
                   QStringLiteral("entry-overflow-mark-%1dpi").arg(qEnvironmentVariableIntValue("VESK_SCREEN_DPI")));

    shown.clear();
    run([&] { QTest::mouseClick(child(main, "buttPrint"), Qt::LeftButton); });
    ASSERT_EQ(titles(), QStringList{"Return Not Printed"});
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("ST-1 line 4a shows "))) << shown[0].text.toStdString();
    // Nothing printed, converted or archived.
    EXPECT_FALSE(QFileInfo::exists(programFolder() + QStringLiteral("/ST.JOB")));
    EXPECT_TRUE(QDir(gbl().gblArchiveYearPath).entryList(QDir::Files).isEmpty());
}

TEST_F(EntryScreenTest, AClientWithoutARateCodeFiguresAtTheTemplatesRate) {
    pick(QStringLiteral("No Code Grill"));
    EXPECT_EQ(book().text(62, 9), "XRDR.X");
    type(kRow9, kColD, QStringLiteral("10650"));
    // 10,650 at 6.5 %: taxable 10,000, tax 650, discount 11, due 639.
    EXPECT_EQ(book().number(9, 8), 650);
    EXPECT_EQ(book().number(kRow18, kColF), 10000);
    EXPECT_EQ(book().number(47, 8), 639);
    EXPECT_TRUE(shown.empty());
}

TEST_F(EntryScreenTest, AClientWithoutALocationIsNotSaved) {
    QPointer<QWidget> setup;
    run([&] { QTest::mouseClick(child(main, "buttClientSetup"), Qt::LeftButton); },
        [&](QWidget* w) {
            const QString name = w->objectName();
            if (name == QLatin1String("frmNewOrEdit")) {
                QTest::mouseClick(child(w, "Command5"), Qt::LeftButton);  // Setup New Client(s)
            } else if (name == QLatin1String("frmClientSetup")) {
                setup = w;
                QTest::keyClicks(child<QLineEdit>(w, "ctlClientName"), QStringLiteral("Nowhere Cafe"));
                auto* ibt = child<QLineEdit>(w, "ctlIBTNo");
                QTest::mouseClick(ibt, Qt::LeftButton);
                QTest::keyClicks(ibt, QStringLiteral("12345678"));
                QTest::mouseClick(child(w, "OK"), Qt::LeftButton);  // total rate 0: the chooser comes first
            } else if (name == QLatin1String("frmMethodRate")) {
                QTest::mouseClick(child(w, "OK"), Qt::LeftButton);  // no location picked
            } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
                QTest::mouseClick(defaultButton(box), Qt::LeftButton);
                if (setup) QTimer::singleShot(0, setup, [&setup, this] { QTest::mouseClick(child(setup, "Cancel"), Qt::LeftButton); });
            }
        });
    EXPECT_EQ(titles(), (QStringList{"Choose What You Want to Do", "Setup/Edit Client", "Method, Rate, Location Code",
                                     "Need Location Code to Save"}));
    auto db = dao::Database::open(gbl().gblDataPath + QStringLiteral("vesk_il.cdb"));
    ASSERT_TRUE(db);
    EXPECT_TRUE(db->openDynaset(QStringLiteral("SELECT * FROM Client WHERE ClientName = ?"), {QStringLiteral("Nowhere Cafe")})->eof());
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr), &std::free);
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The Motif hints a window gives the window manager: flags, functions, decorations.
std::vector<std::uint32_t> motifHints(xcb_connection_t* c, QWidget* window) {
    const xcb_atom_t hints = atom(c, "_MOTIF_WM_HINTS");
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> p(
        xcb_get_property_reply(c, xcb_get_property(c, 0, xcb_window_t(window->winId()), hints, hints, 0, 5), nullptr),
        &std::free);
    if (!p || p->format != 32) return {};
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(p.get()));
    return std::vector<std::uint32_t>(v, v + p->value_len);
}

// Asks the window manager to close a window, as a close box or Alt+F4 does (a _NET_CLOSE_WINDOW request).
void closeThroughTheWindowManager(xcb_connection_t* c, QWidget* window) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = xcb_window_t(window->winId());
    e.type = atom(c, "_NET_CLOSE_WINDOW");
    e.data.data32[0] = XCB_CURRENT_TIME;
    e.data.data32[1] = 2;  // from a pager or the user's own tools
    xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(c);
}

TEST_F(EntryScreenTest, ScheduleWindowsWithoutACancelAskForNoCloseAndCloseWithoutWriting) {
    pick(QStringLiteral("Amounts Diner"));
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_connection_t* c = x11->connection();
    std::vector<std::uint32_t> hints;
    bool leftOnEscape = false, closed = false;
    // An amount typed, then Escape (the first opening) or the window manager's close (the second): the
    // window goes as by a Cancel, and the amount is not written.
    for (const bool byEscape : {true, false}) {
        run([&] { QTest::mouseClick(child(main, "buttFood"), Qt::LeftButton); },
            [&](QWidget* w) {
                if (w->objectName() != QLatin1String("frmFood")) return;
                hints = motifHints(c, w);
                auto* amount = child<QLineEdit>(w, "ctlFoodAmt");
                QTest::mouseClick(amount, Qt::LeftButton);
                QTest::keyClicks(amount, QStringLiteral("1000"));
                QPointer<QWidget> guard(w);
                if (byEscape)
                    QTest::keyClick(amount, Qt::Key_Escape);
                else
                    closeThroughTheWindowManager(c, w);
                for (int k = 0; k < 100 && guard && guard->isVisible(); ++k) QTest::qWait(50);
                (byEscape ? leftOnEscape : closed) = !guard || !guard->isVisible();
                if (guard && guard->isVisible()) QTest::mouseClick(child(w, "OK"), Qt::LeftButton);
            });
    }
    ASSERT_EQ(titles(), (QStringList{"Food/Drug Receipts Entry", "Food/Drug Receipts Entry"}));
    // Asked of the window manager: a title and a border, moving alone (no close).
    ASSERT_EQ(hints.size(), 5u);
    EXPECT_EQ(hints[0], 3u);  // functions and decorations given
    EXPECT_EQ(hints[1], 4u);  // move
    EXPECT_TRUE(leftOnEscape);
    EXPECT_TRUE(closed);
    EXPECT_EQ(book().number(280, 14), 0) << "the food amount was not written";
    EXPECT_EQ(gbl().gblFoodDefault, 0);
}

}  // namespace
}  // namespace vesk::test
