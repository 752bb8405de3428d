// Texts the program shows are whole on the screen, at 96 and at 120 dpi: the titles and texts of its message
// boxes in the window manager's frame, the rows of its pick lists, the names in its file dialog, and
// its print dialog opens over the window the user works in.
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>

#include "book/Workbook.h"
#include "clients/RateChooser.h"
#include "controls/PickCombo.h"
#include "dao/Database.h"
#include "efile/AckProcessing.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "schedules/frmPST2.h"
#include "screen/ProgramScreenTest.h"
#include "support/ClientDatabase.h"
#include "worksheet/LiabilityPeriod.h"
#include "worksheet/WorksheetHooks.h"

namespace vesk::test {
namespace {

// Compares the room each text has in the laid-out widgets with the room its font needs, while the
// window is on the screen. The fixture puts one client with a long accented name in the database
// before the program starts, and the tests then open message boxes, pick lists, the file dialog
// and the print dialog over it. Modal windows go through grabWhenShown, which takes a function
// that opens the window, one that picks it out and one that checks it. The checking function
// queues the closing with a zero timer, so the window goes only after the check has returned to
// the event loop. Screenshot names end in the dpi, so runs at two resolutions keep separate
// pictures.
QString dpiName() { return QString::number(qEnvironmentVariableIntValue("VESK_SCREEN_DPI")); }

// The width of `title` in the window manager's caption font (8-point bold sans) on this display.
int captionWidth(const QString& title) {
    // The result is in the toolkit's own units, like the frame widths it is compared with, so no
    // pixel ratio is applied here.
    QFont font(QStringLiteral("Sans"));
    font.setPointSizeF(8);
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title);
}

// The box's text is whole: every line of its label in sight, inside the box (or in a view that scrolls to it).
void expectTextWhole(QMessageBox* box, const QString& title) {
    const std::string name = title.toStdString();
    // A scroll area in the box means the text was too tall to lay out directly. Its label may then
    // be taller than the box, so the view, not the label, must lie inside the box.
    if (auto* view = box->findChild<QScrollArea*>()) {
        // A text taller than the screen scrolls: the view is in the box, its label as wide as the view.
        auto* label = qobject_cast<QLabel*>(view->widget());
        // A failed ASSERT leaves only this function: the caller still goes on to take the
        // screenshot and close the box.
        ASSERT_NE(label, nullptr) << name;
        // The view's corner is mapped into the box's coordinates first, because a child's own
        // position counts from its direct parent, which need not be the box.
        EXPECT_TRUE(box->rect().contains(QRect(view->mapTo(box, QPoint(0, 0)), view->size()))) << name;
        EXPECT_TRUE(label->wordWrap()) << name;
        EXPECT_LE(label->width(), view->viewport()->width()) << name << ": the text is cut at the right";
        // heightForWidth gives the height the wrapped text needs at the width the label really
        // got. A label lower than that loses its last lines even when scrolled to the end.
        EXPECT_LE(label->heightForWidth(label->width()), label->height()) << name << ": the text is cut";
        // A maximum of 0 would mean there is nothing to scroll to, so a view put around a text
        // that fits fails here.
        EXPECT_GT(view->verticalScrollBar()->maximum(), 0) << name;
        return;
    }
    // This is the object name Qt gives the text label of its standard message box, used when no
    // scroll area was put in.
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(box->rect().contains(QRect(label->mapTo(box, QPoint(0, 0)), label->size())))
        << name << ": the text runs out of the box";
    // A wrapped text grows taller as its label gets narrower, so its need is worked out from the
    // real width. Without wrapping the height is fixed by the line breaks in the text.
    const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
    EXPECT_LE(needed, label->height()) << name << ": the text is cut at the bottom";
    // Width is checked only without wrapping: a wrapped label may be narrower than its size hint
    // and still show every word on more lines.
    if (!label->wordWrap()) {
        EXPECT_LE(label->sizeHint().width(), label->width()) << name << ": the text is cut";
    }
}

// The program started with a single client, and two boxFrame overloads that put up a message box,
// check it, close it and return its measurements.
class WholeTextsScreenTest : public ProgramScreenTest {
protected:
    // Numbers the screenshots within one test, because several boxes share a title and would
    // otherwise share a file name.
    int boxesShown = 0;
    // SetUp calls this before Main(), so the client is already in the database when the main
    // window comes up.
    void beforeStart() override {
        auto db = dao::Database::open(fixedPaths().defaultDataFolder + QStringLiteral("vesk_il.cdb"));
        ASSERT_TRUE(db);
        // This is the only client added, which is why the pick list tests expect exactly one row.
        // The name is long and has accents and an ampersand, and the period is a whole quarter, so
        // the cells have wide texts to hold.
        addClient(*db, sampleClient(QStringLiteral("Café & Crêperie Wholesale Bakers"),
                                    {{"IBTNo", "1234-5678"}, {"MoQtrYrPayer", "Qtr"},
                                     {"DateOfCurrentRet", "OCT 1 - DEC 31, 2021"}}));
    }

    // The frame the window manager gives a message box with `title` and `text` (shown by the program's own
    // message boxes), and the height of its title bar; the box's inside and 0 while the frame is not known.
    std::pair<QRect, int> boxFrame(const QString& title, const QString& text, int style = vbOKOnly + vbExclamation) {
        // The argument types choose the overload: a text comes here and is wrapped in a MsgBox
        // call, while a callable goes straight to the overload below, which does all the
        // measuring.
        return boxFrame(title, [&] { MsgBox(text, style, title); });
    }
    // The same for the box `show` puts up (the program's own procedure that tells it), its text checked whole:
    // inside the box and 1024 by 768 pixels, every line of it in sight.
    std::pair<QRect, int> boxFrame(const QString& title, const std::function<void()>& show) {
        // If no message box comes up, the frame keeps its width of 0, and the title check at the
        // end of the test fails for it.
        QRect frame;
        int bar = 0;
        grabWhenShown(show,
                      [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
                      [&](QWidget* w, const QImage&) {
                          auto* box = static_cast<QMessageBox*>(w);
                          // True once the window manager's frame is known. There is no window
                          // handle until the native window exists, so that is tested before the
                          // margins are read.
                          const auto framed = [box] {
                              if (!box->windowHandle()) return false;
                              // A frame read while the window manager reframes the box can be nonsense (narrower
                              // than the box): only a frame around the whole box counts.
                              return box->windowHandle()->frameMargins().top() > 0 &&
                                     box->frameGeometry().contains(box->geometry());
                          };
                          // The toolkit learns the frame when the window is configured: a box it missed is moved a
                          // pixel to hear of it again.
                          bool known = QTest::qWaitFor(framed, 3000);
                          // A box that never gets a known frame does not fail here. After up to 3
                          // and then 5 seconds the checks go on with the inside alone, and the bar
                          // stays 0.
                          if (!known) {
                              box->move(box->pos() + QPoint(1, 0));
                              known = QTest::qWaitFor(framed, 5000);
                          }
                          // Read only after the waiting and the possible move, since both can
                          // change it.
                          frame = box->frameGeometry();  // the inside alone while the frame is not known
                          EXPECT_EQ(box->windowTitle(), title);
                          // A small screen's pixels (1024 by 768), which at 120 dpi hold fewer of the toolkit's.
                          const double ratio = box->devicePixelRatioF();
                          // Toolkit units times the ratio give screen pixels, and the extra half
                          // pixel absorbs rounding. At a ratio of 1.25 a frame 819 wide is 1023.75
                          // pixels and passes, while 820 is 1025 and fails.
                          EXPECT_LE(frame.width() * ratio, 1024.5) << title.toStdString() << ": wider than a small screen";
                          EXPECT_LE(frame.height() * ratio, 768.5) << title.toStdString() << ": taller than a small screen";
                          EXPECT_GE(frame.top(), 0) << title.toStdString() << ": the title bar is off the screen";
                          expectTextWhole(box, title);
                          // The title bar is the distance from the frame's top to the inside's
                          // top: a frame at 100 with its inside at 120 gives 20.
                          if (known) bar = box->geometry().top() - frame.top();
                          // Only ASCII letters and digits stay, so a slash or question mark in a
                          // title cannot upset the file name. "No Current Client/Return", the
                          // third box shown, becomes NoCurrentClientReturn3. The title is copied
                          // first because remove changes the string in place.
                          const QString name = QString(title).remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]"))) +
                                               QString::number(++boxesShown);
                          keepScreenshot(XScreen::instance().grabFramedThroughRoot(box),
                                         QStringLiteral("title-%1-%2dpi").arg(name, dpiName()));
                          QPointer<QMessageBox> guard(box);
                          // The default button ends the box whatever its style: a question with
                          // vbDefaultButton2 is answered by its second button. The answers are not
                          // used. The guard covers a box that has gone before the timer fires.
                          QTimer::singleShot(0, box, [guard] {
                              if (guard) guard->defaultButton()->click();
                          });
                      });
        return {frame, bar};
    }
};

// Shows all the boxes first and checks their titles afterwards, because the check needs the title
// bar height, which is taken from the whole set of frames.
TEST_F(WholeTextsScreenTest, MessageBoxTitlesAreWhole) {
    // Boxes in the default style. Their strings are read as Latin-1, so they must stay plain
    // ASCII: an accented letter stored as UTF-8 would turn into two wrong characters. Texts with
    // accents belong in Told.
    struct Case {
        const char* title;
        const char* text;
    };
    // Short texts matter as much as long ones. With the text "OK" under "Data File Problem" the
    // text asks for almost no width, so the frame has to be made wide enough for the title.
    const Case cases[] = {
        {"Need eFile Signature Code to Save",
         "You must enter a 6 digit eFile Signature Code\rto eFile this Client.\r(Or make Type of Filing \"Paper Return\")"},
        {"No Current Client/Return", "Have to pick a client before you can do this..."},
        {"Data File Problem", "OK"},
        {"Data File Problem", "The client could not be read, so it is not open for changes.\r\rCould not update; currently locked."},
        {"Phone Number Not Complete",
         "You must enter the 10 digits of the Preparer Phone for eFile,\rarea code first, or leave the Phone number empty."},
        {"IBT Number Not Complete", "You must enter the 8 digits of the IBT Number of reseller 2,\ror leave the IBT Number empty."},
        {"Shared Saved Return File",
         "Returns of \"24/7 Mart\" cannot be saved.\r\rThe saved return file \"24 7 Mart.CU\" holds the return of the "
         "client \"24 7 Mart\", whose name gives the same file name as \"24/7 Mart\".\r\rTo keep the returns of both, give one of "
         "them a name of its own: set it up again in Client Setup under another name, then delete its old entry."},
        {"File Not Saved",
         "Return was NOT Saved.\r\rThe saved return file \"24 7 Mart.CU\" holds the return of the client \"24 7 "
         "Mart\", whose name gives the same file name as \"24/7 Mart\".\r\rTo keep the returns of both, give one of them a name of its "
         "own: set it up again in Client Setup under another name, then delete its old entry."},
        {"Forms Already eFiled",
         "Some forms of this return have already been transmitted for the same Client and liability period. They "
         "are not transmitted again:\r\rST-4: Accepted.\rST-8: transmitted, waiting for its acknowledgment.\r\rOnly "
         "the ST-1 and ST-14 will be eFiled now."},
        {"eFile Pending",
         "The ST-14 return was not sent: it is pending already, as\r/home/preparer/My VeskTaxIL Data/Corner Market "
         "12345678 20210630 ST-14.efr\r\rIt was eFiled before, or it is being eFiled right now on another workstation. Run "
         "Get Ack's to learn what IDOR received.\r\rReturn has NOT been eFiled again!"},
        {"eFile May Have Been Received",
         "The ST-1 return may have been received: it was sent to IDOR, but IDOR's receipt for it did not come whole "
         "(late, cut off, a server error or no receipt at all).\r\rIt is kept as a pending eFile. Run Get Ack's before "
         "sending again: sending it again now could file the return and its debit twice. If Get Ack's brings no "
         "acknowledgement for it, View Pending lets you remove it before sending again."},
        {"eFile Not Finished",
         "The program ended while the return of Corner Market for MAR 1 - MAR 31, 2021 was being eFiled: its eFiles were "
         "sent (or may have been), but the return was not printed, archived or added to the YTD Summary.\r\rIts return "
         "was not saved by eFile Now: pick the client, check the return (what was typed since it was last saved may be "
         "missing) and print it. Do not eFile it again: run Get Ack's to learn what IDOR received."},
    };
    // The boxes the program's own procedures put up, with the longest texts they are given.
    efile::AckProcessingResult manyProblems;
    manyProblems.archivedAs = fixedPaths().defaultDataFolder + QStringLiteral("Archived Returns/2021 Returns/20211220_093015.ack");
    // Fills the list to the number of problems that is kept, to get the longest list the text is
    // made from.
    for (int i = 0; i < efile::kAckProblemsKept; ++i)
        manyProblems.problems << QStringLiteral("No pending eFile was found for IBT 1234-5678, period 12/31/2021, ST-1: its "
                                                "status was printed and its confirmation kept, but no file was moved and no "
                                                "client was updated.");
    // The total is set apart from the list: 1500 here however many entries are held, and 3 for the
    // shorter result below.
    manyProblems.problemsInAll = 1500;
    efile::AckProcessingResult fewProblems = manyProblems;
    fewProblems.problems = manyProblems.problems.mid(0, 3);
    fewProblems.problemsInAll = 3;
    // Each entry pairs the title expected with the procedure that puts the box up, and boxFrame
    // compares that title with the box's own. The last two lambdas refer to the results above,
    // which must therefore live until the loop has run.
    const std::pair<QString, std::function<void()>> shown[] = {
        {QStringLiteral("Location Code Not Found"), [] { clients::showUnknownLocationCode(QStringLiteral("031-0999-9")); }},
        {QStringLiteral("Location Code Not Complete"), [] { clients::showIncompleteLocationCode(); }},
        {QStringLiteral("Need Location Code to Save"), [] { clients::showMissingLocationCode(); }},
        {QStringLiteral("IBT Number Not Complete"), [] { schedules::tellResellerIbtTypedInPart(11); }},
        {QStringLiteral("Get Ack's"), [&] { MsgBox(efile::ackProblemsText(manyProblems), vbOKOnly + vbExclamation, QStringLiteral("Get Ack's")); }},
        {QStringLiteral("Get Ack's"), [&] { MsgBox(efile::ackProblemsText(fewProblems), vbOKOnly + vbExclamation, QStringLiteral("Get Ack's")); }},
    };
    // The boxes told inside a procedure of their window, as that procedure words them for the longest
    // client name, period and number.
    struct Told {
        const char* title;
        const char* text;
        // Sets the buttons, the icon and the default button, which decides how the box is closed.
        int style;
    };
    const Told told[] = {
        {"Whole Dollars Only", "This box takes whole dollars: the point and the cents after it are left out, the dollars are kept.", vbOKOnly | vbInformation},
        {"Whole Percent Only",
         "This box takes a whole percent: the point and the digits after it are left out, the whole percent is kept.", vbOKOnly | vbInformation},
        {"Whole Numbers Only",
         "This box takes a whole number: the point and the digits after it are left out, the whole number is kept.", vbOKOnly | vbInformation},
        {"Not Pasted",
         "\"-1,234,567,890.125 USD\" cannot be pasted here: this box takes a number from -99999999999 to 99999999999.", vbOKOnly | vbInformation},
        {"Phone Number Not Complete",
         "You must enter the 10 digits of this client's Phone number,\rarea code first, or leave the Phone number empty.", vbOKOnly},
        {"Last Period of This Edition",
         "This edition of VeskTaxIL prepares returns through DEC 2021, the last period whose tax rates it carries. Today's "
         "period lies beyond it, so returns open for the last period this edition can prepare (OCT 1 - DEC 31, 2021).\r\r"
         "Returns of later periods need a later edition.", vbOKOnly + vbInformation},
        {"Replace Saved Return?",
         "The saved return of Café & Crêperie Wholesale Bakers is the return for OCT 1 - DEC 31, 2021. Saving now replaces "
         "it with this return for JAN 1 - MAR 31, 2021.\r\rClick Yes to replace the return for OCT 1 - DEC 31, 2021, No to "
         "keep it (this return is then not saved).", vbYesNo + vbExclamation + vbDefaultButton2},
        {"Saved Return Changed",
         "The saved return of Café & Crêperie Wholesale Bakers was saved again on another workstation after this return "
         "was loaded here. It now holds the return for OCT 1 - DEC 31, 2021.\r\rClick Yes to replace it with this return, "
         "No to keep the other one (this return is then not saved).", vbYesNo + vbExclamation + vbDefaultButton2},
        {"Return Already Filed",
         "The return for OCT 1 - DEC 31, 2021 was filed already: its eFile confirmation is archived (Café & Crêperie "
         "Wholesale Bakers 12345678 20211231 ST-1.cfm).\r\rPrinting it again replaces its archived PDF and its line of "
         "the YTD Summary with this return.\r\rClick Yes to print and replace them, No to print nothing (Print archived "
         "(old) return prints the filed one).", vbYesNo + vbExclamation + vbDefaultButton2},
        {"Print Problem",
         "The return was not printed.\nCould not write /home/preparer/VeskTaxIL/Data/PDF Returns/Café & Crêperie "
         "Wholesale Bakers 12-31-2021.job: No space left on device", vbOKOnly | vbExclamation},
        {"Save or Lose Changes",
         "Return was changed. Click Yes to save, No to lose your changes.\r\rYes replaces the saved return of OCT 1 - "
         "DEC 31, 2021 for Café & Crêperie Wholesale Bakers with this return of JAN 1 - MAR 31, 2021.",
         vbYesNoCancel + vbDefaultButton3},
        {"eFile not written", "The return was not saved, so it was not sent.\r\rReturn has NOT been eFiled!", vbOKOnly + vbExclamation},
        {"File Not Saved", "Client no longer available!\r\rYTD Summary was NOT changed.", vbOKOnly + vbExclamation},
    };
    // New and the YTD Summary asking to save a changed return, titled with the program's name.
    const QString changesNotSaved = QStringLiteral(
        "Changes were not saved. Do you want to save your changes?\r\rYes replaces the saved return of OCT 1 - DEC 31, "
        "2021 for Café & Crêperie Wholesale Bakers with this return of JAN 1 - MAR 31, 2021.");
    // A list of pairs, not a map: titles such as "Get Ack's" and "File Not Saved" occur more than
    // once, and each frame has to be checked.
    std::vector<std::pair<QString, std::pair<QRect, int>>> frames;
    frames.emplace_back(programTitle(), boxFrame(programTitle(), changesNotSaved, vbYesNo + vbQuestion + vbDefaultButton2));
    int bar = 0;  // every frame has the same title bar
    for (const Case& c : cases)
        frames.emplace_back(QString::fromLatin1(c.title), boxFrame(QString::fromLatin1(c.title), QString::fromLatin1(c.text)));
    for (const auto& [title, show] : shown) frames.emplace_back(title, boxFrame(title, show));
    // These strings are read as UTF-8, which the accents in the client's name need.
    for (const Told& c : told)
        frames.emplace_back(QString::fromUtf8(c.title),
                            boxFrame(QString::fromUtf8(c.title), QString::fromUtf8(c.text), c.style));
    // The largest value is taken because a box whose frame never became known reports 0.
    for (const auto& [title, frame] : frames) bar = std::max(bar, frame.second);
    // Without this stop a bar of 0 would reduce the check below to the bare title width.
    ASSERT_GT(bar, 0) << "the window manager framed no box";
    for (const auto& [title, frame] : frames) {
        // The title bar holds the title, the frame's icon and its three square buttons, with a margin each side.
        EXPECT_GE(frame.first.width(), captionWidth(title) + 6 * bar)
            << title.toStdString() << ": the window manager cuts the title in a frame " << frame.first.width() << " wide";
    }
}

// Every cell of a drop-down pick list is whole in its column, and every column in sight.
void expectRowsWhole(controls::PickCombo* combo, const QString& shotName) {
    QToolButton* arrow = combo->findChild<QToolButton*>();
    ASSERT_NE(arrow, nullptr);
    // Opens the list with a real mouse click on the arrow, as the user does.
    QTest::mouseClick(arrow, Qt::LeftButton);
    QTreeView* list = combo->listView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    // An exposed popup is on the screen, but its layout may still be settling, so the sizes are
    // read after a short pause.
    QTest::qWait(100);
    keepScreenshot(XScreen::instance().grab(list->window()), shotName + QStringLiteral("-") + dpiName() + QStringLiteral("dpi"));
    const QFontMetrics metrics(list->font());
    // Qt's item drawing leaves this margin on each side of a cell's text. If it comes to 3, a text
    // 100 wide needs a column of 106.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    int right = 0;
    for (int c = 0; c < combo->Columns(); ++c) {
        // A hidden column shows no text, so it counts neither for cut cells nor for the right
        // edge.
        if (list->isColumnHidden(c)) continue;
        // Keeps the furthest right edge of the shown columns. Columns at 0 and 150 with widths 150
        // and 90 give 240, which the viewport must be able to hold.
        right = std::max(right, list->header()->sectionViewportPosition(c) + list->columnWidth(c));
        for (int r = 0; r < combo->ListCount(); ++r) {
            const QString text = combo->cellText(r, c);
            EXPECT_LE(metrics.horizontalAdvance(text) + 2 * margin, list->columnWidth(c))
                << shotName.toStdString() << ": \"" << text.toStdString() << "\" is cut";
        }
    }
    EXPECT_LE(right, list->viewport()->width()) << shotName.toStdString() << ": a column runs out of sight";
    combo->setDroppedDown(false);
}

TEST_F(WholeTextsScreenTest, PickListsShowTheLastPeriodWhole) {
    auto* mainList = main->findChild<controls::PickCombo*>(QStringLiteral("fpCombo1"));
    ASSERT_NE(mainList, nullptr);
    // An empty list would pass the cell checks without a single comparison, so the row has to be
    // there first.
    ASSERT_EQ(mainList->ListCount(), 1);
    expectRowsWhole(mainList, QStringLiteral("main-pick-list"));

    QWidget* setup = programWindowHost().build(QStringLiteral("frmClientSetup"), main);
    ASSERT_NE(setup, nullptr);
    setup->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(setup));
    auto* setupList = setup->findChild<controls::PickCombo*>(QStringLiteral("fpCombo1"));
    ASSERT_NE(setupList, nullptr);
    ASSERT_EQ(setupList->ListCount(), 1);
    expectRowsWhole(setupList, QStringLiteral("setup-pick-list"));
    // Deleted here, before TearDown unloads the main window it was built with.
    delete setup;
}

TEST_F(WholeTextsScreenTest, ViewPendingShowsTheFileNamesWhole) {
    const QStringList names = {QStringLiteral("Café & Crêperie Wholesale Bakers 1234-5678 12-31-2021 ST1.efr"),
                               QStringLiteral("Café & Crêperie Wholesale Bakers 1234-5678 09-30-2021 ST1.efrREJECTED")};
    // The files stay empty, as only their names are checked. Each one is closed when its QFile
    // goes out of scope at the end of the pass.
    for (const QString& name : names) {
        QFile f(fixedPaths().defaultDataFolder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    auto* button = main->findChild<QPushButton*>(QStringLiteral("buttViewPending"));
    ASSERT_NE(button, nullptr);
    // Set once both files are listed. If no file dialog comes up, the checking function never
    // runs, and this flag is what makes the test fail.
    bool seen = false;
    grabWhenShown([&] { QTest::mouseClick(button, Qt::LeftButton); },
                  [](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; },
                  [&](QWidget* w, const QImage&) {
                      auto* dialog = static_cast<QFileDialog*>(w);
                      // Cancelled once read, whatever the checks found.
                      struct Cancel {
                          // The destructor runs on every way out of the checking function,
                          // including an ASSERT that returns early. Without it a failed check
                          // would leave the modal dialog open and the test waiting.
                          QPointer<QFileDialog> dialog;
                          ~Cancel() {
                              QTimer::singleShot(0, dialog, [d = dialog] {
                                  if (d) d->reject();
                              });
                          }
                      } cancel{dialog};
                      // "treeView" is the object name of the detail view in Qt's own file dialog.
                      // The dialog has a plain list view as well, hence the visibility check.
                      QTreeView* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
                      ASSERT_NE(view, nullptr);
                      ASSERT_TRUE(view->isVisible()) << "the names are not listed in detail";
                      // The folder is read in the background: wait until both files are listed.
                      QModelIndexList listed;
                      const auto listFiles = [&] {
                          // Each try starts from an empty list. Otherwise a file found twice would
                          // count as two, and indexes taken before the model changed would be
                          // kept.
                          listed.clear();
                          for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r) {
                              const QModelIndex index = view->model()->index(r, 0, view->rootIndex());
                              if (names.contains(index.data().toString())) listed << index;
                          }
                          return listed.size() == names.size();
                      };
                      ASSERT_TRUE(QTest::qWaitFor(listFiles)) << "the pending files are not listed";
                      QTest::qWait(100);
                      keepScreenshot(XScreen::instance().grab(dialog), QStringLiteral("view-pending-") + dpiName() + QStringLiteral("dpi"));
                      seen = true;
                      const QFontMetrics metrics(view->font());
                      for (const QModelIndex& index : listed) {
                          const QString name = index.data().toString();
                          const QRect cell = view->visualRect(index);
                          // The cell has to hold the icon, the name and 12 more: with an icon 16
                          // wide and a name 400 wide it must be at least 428.
                          EXPECT_LE(view->iconSize().width() + metrics.horizontalAdvance(name) + 12, cell.width())
                              << name.toStdString() << " is cut";
                          // visualRect counts from the viewport's left edge, so the cell's right
                          // side can be compared with the viewport's width directly.
                          EXPECT_LE(cell.right(), view->viewport()->width()) << name.toStdString() << " runs out of sight";
                      }
                  });
    EXPECT_TRUE(seen);
}

TEST_F(WholeTextsScreenTest, PrintDialogOpensOverTheWindow) {
    // The hook is a callable that can be empty, so it is tested before the lambda below calls it.
    ASSERT_TRUE(worksheetHooks().printWorkbookArea);
    book::Workbook status;
    status.setText(1, 1, QStringLiteral("Status"));
    QRect dialogFrame;
    grabWhenShown([&] { worksheetHooks().printWorkbookArea(status, QStringLiteral("A1:B2")); },
                  [](QWidget* w) { return qobject_cast<QPrintDialog*>(w) != nullptr; },
                  [&](QWidget* w, const QImage&) {
                      // The frame is copied out while the dialog is up, because the comparison
                      // comes after it has been closed.
                      dialogFrame = w->frameGeometry();
                      keepScreenshot(XScreen::instance().grabFramedThroughRoot(w), QStringLiteral("print-dialog-") + dpiName() + QStringLiteral("dpi"));
                      QPointer<QWidget> guard(w);
                      QTimer::singleShot(0, w, [guard] {
                          if (guard) static_cast<QPrintDialog*>(guard.data())->reject();
                      });
                  });
    // The rectangle is still invalid if no print dialog came up, and the distance below would then
    // mean nothing.
    ASSERT_TRUE(dialogFrame.isValid());
    const QPoint offset = dialogFrame.center() - main->frameGeometry().center();
    // Adds the horizontal and vertical distances between the two centres: 40 across and 15 up
    // makes 55 and passes, 40 and 25 makes 65 and fails.
    EXPECT_LE(offset.manhattanLength(), 60) << "the dialog opened at " << dialogFrame.x() << "," << dialogFrame.y();
}

}  // namespace
}  // namespace vesk::test
