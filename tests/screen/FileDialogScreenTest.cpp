// The file dialogs of View Pending and Reprint Confirm as a preparer reads them, at 96 and 120 dpi: the
// file type named as the program names it (no pattern of bracketed letters), and every column heading
// of the file list whole, beside names as long as the program gives its pending e-files.
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QStyle>
#include <QTest>
#include <QTreeView>

#include "ProgramScreenTest.h"
#include "core/Globals.h"

namespace vesk::test {
namespace {

// Two files with long names are put in the data folders, then two main-window buttons are clicked
// in turn and the file dialog each one opens is measured while it is on the screen. The handler
// passes the file type and the cut headings out through captured locals, which are checked once
// the dialog has closed.
class FileDialogScreen : public ProgramScreenTest {};

TEST_F(FileDialogScreen, ViewPendingAndReprintConfirmNameTheirFilesAndShowEveryHeading) {
    folder.write(QStringLiteral("home/My VeskTaxIL Data/Beta Hardware Wholesale 33334444 20210930 ST-14.efr"), "x");
    folder.write(QStringLiteral("home/My VeskTaxIL Data/Archived Returns/2021 Returns/Beta Hardware 33334444 20210930 ST-1.cfm"), "x");
    const struct {
        const char* button;
        const char* type;
    } dialogs[] = {{"buttViewPending", "Pending & Rejected eFiles (use Open to delete)"},
                   {"buttReprintCFM", "eFile Confirmation Files (*.CFM)"}};
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.button);
        // Fresh for each dialog, so the first one's readings cannot answer for the second.
        QString type;
        QStringList cut;
        const int read = grabWhenShown(
            [&] {
                auto* b = main->findChild<QWidget*>(QLatin1String(d.button));
                // A failure here leaves only this lambda; the checks below the call still run.
                ASSERT_NE(b, nullptr);
                QTest::mouseClick(b, Qt::LeftButton);
            },
            [](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; },
            [&](QWidget* w, const QImage& seen) {
                keepScreenshot(seen, QStringLiteral("%1-%2dpi").arg(QLatin1String(d.button)).arg(qEnvironmentVariableIntValue("VESK_SCREEN_DPI")));
                if (auto* types = w->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) type = types->currentText();
                auto* list = w->findChild<QTreeView*>(QStringLiteral("treeView"));
                QHeaderView* head = list ? list->header() : nullptr;
                if (head) {
                    for (int i = 0; i < head->count(); ++i) {
                        // A hidden section has size 0 and would count as cut.
                        if (head->isSectionHidden(i)) continue;
                        const QString heading = head->model()->headerData(i, Qt::Horizontal).toString();
                        // Width of the heading's text plus the style's margin on both sides.
                        const int needs = head->fontMetrics().horizontalAdvance(heading) +
                                          2 * head->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, head);
                        const int left = head->sectionViewportPosition(i);
                        // A section may run past the viewport's right edge, so only the part
                        // inside counts: 120 px wide at 500 in a 560 px viewport shows 60.
                        const int shown = std::min(head->sectionSize(i), head->viewport()->width() - left);
                        if (shown < needs) cut << QStringLiteral("%1 needs %2 px, shows %3").arg(heading).arg(needs).arg(shown);
                    }
                }
                // Closing rejects the dialog, so no file is chosen.
                w->close();
            });
        EXPECT_EQ(read, 1);
        EXPECT_EQ(type.trimmed(), QLatin1String(d.type));
        EXPECT_TRUE(cut.isEmpty()) << cut.join(" | ").toStdString();
    }
}

}  // namespace
}  // namespace vesk::test
