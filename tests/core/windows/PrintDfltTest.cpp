// The printer choice writes the picked printer, or the text box, into the settings field.
#include <QLineEdit>
#include <gtest/gtest.h>

#include "core/windows/frmPrintDflt.h"

using namespace vesk;

namespace {
// Stands in for the settings window that owns the printer field. The dialog is given just the
// parent widget, so the line edit must be reachable as its child. Each test sets the list row, the
// text box or both, calls a handler and reads the field.
struct Owner {
    QWidget window;
    QLineEdit* field = new QLineEdit(&window);
    Owner() { field->setObjectName("ctlVeskPrinter"); field->setText("Office"); }
};
}  // namespace

TEST(PrintDflt, PickedPrinterWinsOverTheTextBox) {
    Owner owner;
    frmPrintDflt dialog(&owner.window, {" Lab Laser ", "", "   ", "Office"});
    // Of the four names the empty one and the one of three blanks are left out.
    ASSERT_EQ(dialog.List1->count(), 2);
    EXPECT_EQ(dialog.List1->item(0)->text(), " Lab Laser ");  // listed with its blanks
    EXPECT_EQ(dialog.Text1->text(), "Office");
    dialog.Text1->setText("typed");
    dialog.List1->setCurrentRow(0);
    dialog.cmdSet_Click();
    EXPECT_EQ(owner.field->text(), " Lab Laser ");
}

TEST(PrintDflt, NoChoiceWritesTheTextBoxAndCancelChangesNothing) {
    Owner owner;
    {
        frmPrintDflt dialog(&owner.window, {});
        EXPECT_EQ(dialog.List1->count(), 0);
        dialog.Text1->setText("Typed Printer");
        dialog.cmdSet_Click();
    }
    EXPECT_EQ(owner.field->text(), "Typed Printer");
    frmPrintDflt dialog(&owner.window, {"Other"});
    // A row is picked first, so an unchanged field shows that leaving discards a real choice.
    dialog.List1->setCurrentRow(0);
    dialog.cmdExit_Click();
    EXPECT_EQ(owner.field->text(), "Typed Printer");
}
