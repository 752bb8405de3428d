// The worksheet's windows for the window host, and what the start-up and the procedures need of
// them: frmMain, frmDates, frmYTDSum and the hidden scratch window frmProgVar.
#pragma once

#include <QWidget>

#include "book/view/BookView.h"

namespace vesk {

class OpenReturns;
class WidgetWindowHost;

// The hidden window whose workbook is the ScratchWorkbook (clients::scratchWorkbook()).
class frmProgVar : public QWidget {
    Q_OBJECT
public:
    explicit frmProgVar(QWidget* owner = nullptr);
    book::BookView* F1Book1;
};

// Registers frmMain (showing returns.main()), frmDates, frmYTDSum and frmProgVar.
void registerWorksheetWindows(WidgetWindowHost& host, OpenReturns& returns);

// Sets what the worksheet answers for: the main window's part of the start-up (the shown area of
// its workbook and the focus, after the hook that was set before), the client database handles
// the procedures use (the start-up's), the pick-list lookup and the printing of a workbook range.
void installWorksheetHooks();

}  // namespace vesk
