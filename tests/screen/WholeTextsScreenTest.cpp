// Texts the program shows are whole on the screen, at 96 and at 120 dpi: the titles of its message
// boxes in the window manager's frame, the rows of its pick lists, the names in its file dialog, and
// its print dialog opens over the window the user works in.
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHash>
#include <QHeaderView>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>

#include "book/Workbook.h"
#include "controls/PickCombo.h"
#include "dao/Database.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "screen/ProgramScreenTest.h"
#include "support/ClientDatabase.h"
#include "worksheet/WorksheetHooks.h"

namespace vesk::test {
namespace {

QString dpiName() { return QString::number(qEnvironmentVariableIntValue("VESK_SCREEN_DPI")); }

// The width of `title` in the window manager's caption font (8-point bold sans) on this display.
int captionWidth(const QString& title) {
    QFont font(QStringLiteral("Sans"));
    font.setPointSizeF(8);
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title);
}

class WholeTextsScreenTest : public ProgramScreenTest {
protected:
    void beforeStart() override {
        auto db = dao::Database::open(fixedPaths().defaultDataFolder + QStringLiteral("vesk_il.cdb"));
        ASSERT_TRUE(db);
        addClient(*db, sampleClient(QStringLiteral("Café & Crêperie Wholesale Bakers"),
                                    {{"IBTNo", "1234-5678"}, {"MoQtrYrPayer", "Qtr"},
                                     {"DateOfCurrentRet", "OCT 1 - DEC 31, 2021"}}));
    }

    // The frame the window manager gives a message box with `title` and `text` (shown by the program's own
    // message boxes), and the height of its title bar; the box's inside and 0 while the frame is not known.
    std::pair<QRect, int> boxFrame(const QString& title, const QString& text) {
        QRect frame;
        int bar = 0;
        grabWhenShown([&] { MsgBox(text, vbOKOnly + vbExclamation, title); },
                      [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
                      [&](QWidget* w, const QImage&) {
                          auto* box = static_cast<QMessageBox*>(w);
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
                          if (!known) {
                              box->move(box->pos() + QPoint(1, 0));
                              known = QTest::qWaitFor(framed, 5000);
                          }
                          frame = box->frameGeometry();  // the inside alone while the frame is not known
                          if (known) bar = box->geometry().top() - frame.top();
                          const QString name = QString(title).remove(QLatin1Char(' ')).remove(QLatin1Char('/'));
                          keepScreenshot(XScreen::instance().grabFramedThroughRoot(box),
                                         QStringLiteral("title-%1-%2dpi").arg(name, dpiName()));
                          QPointer<QMessageBox> guard(box);
                          QTimer::singleShot(0, box, [guard] {
                              if (guard) guard->button(QMessageBox::Ok)->click();
                          });
                      });
        return {frame, bar};
    }
};

TEST_F(WholeTextsScreenTest, MessageBoxTitlesAreWhole) {
    struct Case {
        const char* title;
        const char* text;
    };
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
    std::vector<std::pair<QRect, int>> frames;
    int bar = 0;  // every frame has the same title bar
    for (const Case& c : cases) {
        frames.push_back(boxFrame(QString::fromLatin1(c.title), QString::fromLatin1(c.text)));
        bar = std::max(bar, frames.back().second);
    }
    ASSERT_GT(bar, 0) << "the window manager framed no box";
    for (size_t i = 0; i < frames.size(); ++i) {
        // The title bar holds the title, the frame's icon and its three square buttons, with a margin each side.
        EXPECT_GE(frames[i].first.width(), captionWidth(QString::fromLatin1(cases[i].title)) + 6 * bar)
            << cases[i].title << ": the window manager cuts the title in a frame " << frames[i].first.width()
            << " wide";
    }
}

// Every cell of a drop-down pick list is whole in its column, and every column in sight.
void expectRowsWhole(controls::PickCombo* combo, const QString& shotName) {
    QToolButton* arrow = combo->findChild<QToolButton*>();
    ASSERT_NE(arrow, nullptr);
    QTest::mouseClick(arrow, Qt::LeftButton);
    QTreeView* list = combo->listView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    QTest::qWait(100);
    keepScreenshot(XScreen::instance().grab(list->window()), shotName + QStringLiteral("-") + dpiName() + QStringLiteral("dpi"));
    const QFontMetrics metrics(list->font());
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    int right = 0;
    for (int c = 0; c < combo->Columns(); ++c) {
        if (list->isColumnHidden(c)) continue;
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
    delete setup;
}

TEST_F(WholeTextsScreenTest, ViewPendingShowsTheFileNamesWhole) {
    const QStringList names = {QStringLiteral("Café & Crêperie Wholesale Bakers 1234-5678 12-31-2021 ST1.efr"),
                               QStringLiteral("Café & Crêperie Wholesale Bakers 1234-5678 09-30-2021 ST1.efrREJECTED")};
    for (const QString& name : names) {
        QFile f(fixedPaths().defaultDataFolder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    auto* button = main->findChild<QPushButton*>(QStringLiteral("buttViewPending"));
    ASSERT_NE(button, nullptr);
    bool seen = false;
    grabWhenShown([&] { QTest::mouseClick(button, Qt::LeftButton); },
                  [](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; },
                  [&](QWidget* w, const QImage&) {
                      auto* dialog = static_cast<QFileDialog*>(w);
                      // Cancelled once read, whatever the checks found.
                      struct Cancel {
                          QPointer<QFileDialog> dialog;
                          ~Cancel() {
                              QTimer::singleShot(0, dialog, [d = dialog] {
                                  if (d) d->reject();
                              });
                          }
                      } cancel{dialog};
                      QTreeView* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
                      ASSERT_NE(view, nullptr);
                      ASSERT_TRUE(view->isVisible()) << "the names are not listed in detail";
                      // The folder is read in the background: wait until both files are listed.
                      QModelIndexList listed;
                      const auto listFiles = [&] {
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
                          EXPECT_LE(view->iconSize().width() + metrics.horizontalAdvance(name) + 12, cell.width())
                              << name.toStdString() << " is cut";
                          EXPECT_LE(cell.right(), view->viewport()->width()) << name.toStdString() << " runs out of sight";
                      }
                  });
    EXPECT_TRUE(seen);
}

TEST_F(WholeTextsScreenTest, PrintDialogOpensOverTheWindow) {
    ASSERT_TRUE(worksheetHooks().printWorkbookArea);
    book::Workbook status;
    status.setText(1, 1, QStringLiteral("Status"));
    QRect dialogFrame;
    grabWhenShown([&] { worksheetHooks().printWorkbookArea(status, QStringLiteral("A1:B2")); },
                  [](QWidget* w) { return qobject_cast<QPrintDialog*>(w) != nullptr; },
                  [&](QWidget* w, const QImage&) {
                      dialogFrame = w->frameGeometry();
                      keepScreenshot(XScreen::instance().grabFramedThroughRoot(w), QStringLiteral("print-dialog-") + dpiName() + QStringLiteral("dpi"));
                      QPointer<QWidget> guard(w);
                      QTimer::singleShot(0, w, [guard] {
                          if (guard) static_cast<QPrintDialog*>(guard.data())->reject();
                      });
                  });
    ASSERT_TRUE(dialogFrame.isValid());
    const QPoint offset = dialogFrame.center() - main->frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 60) << "the dialog opened at " << dialogFrame.x() << "," << dialogFrame.y();
}

}  // namespace
}  // namespace vesk::test
