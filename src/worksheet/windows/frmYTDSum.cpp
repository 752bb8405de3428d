// The year-to-date window.
#include "worksheet/windows/frmYTDSum.h"

#include <QCloseEvent>
#include <optional>

#include "core/SmallRoutines.h"
#include "dao/DaoError.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "platform/MsgBox.h"
#include "platform/WindowHost.h"
#include "platform/widgets/WidgetServices.h"
#include "worksheet/ClientLoad.h"
#include "worksheet/MainView.h"
#include "worksheet/WorksheetHooks.h"
#include "worksheet/WorksheetState.h"
#include "worksheet/YtdSummary.h"
#include "core/Databases.h"

namespace vesk {

frmYTDSum::frmYTDSum(QWidget* owner) : QDialog(owner), pickList_(nullptr) {
    setObjectName(QStringLiteral("frmYTDSum"));
    setWindowTitle(QStringLiteral("Delete all YTD Sums for this client."));
    setFixedSize(twipsToPixels(9600), twipsToPixels(5400));

    fpCombo1 = new controls::PickCombo(this);
    fpCombo1->setObjectName(QStringLiteral("fpCombo1"));
    fpCombo1->setGeometry(twipsRect(120, 120, 3600, 315));
    pickList_ = PickComboClients(fpCombo1);
    F1Book1 = new book::BookView(this);
    F1Book1->setObjectName(QStringLiteral("F1Book1"));
    F1Book1->setGeometry(twipsRect(120, 600, 9360, 3900));

    auto button = [this](const char* name, const char* caption, const char* tip, int left) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromLatin1(tip));
        b->setGeometry(twipsRect(left, 4680, 1800, 420));
        return b;
    };
    Command11 = button("Command11", "Save Changes", "Save changes to this YTD Summary", 120);
    buttDelThese = button("buttDelThese", "Delete These YTD's", "Delete (Reset) all YTD Sums for this client.", 2000);
    buttDelAll = button("buttDelAll", "Delete All Clients YTD's", "Delete (Reset) all YTD Sums for All clients.", 3880);
    Command6 = button("Command6", "Print", "PrintYTD Summary", 5760);
    Command1 = button("Command1", "Close", "Close (Click Save first if made changes)", 7640);
    QWidget::setTabOrder(fpCombo1, F1Book1);

    connect(fpCombo1, &controls::PickCombo::picked, this, [] { SendKeystroke(Keystroke::Tab, true); });
    connect(fpCombo1, &controls::PickCombo::lostFocus, this, &frmYTDSum::ShowYTDSummary);
    // Clients added or changed on another workstation are in the list when a pick begins.
    connect(fpCombo1, &controls::PickCombo::gotFocus, this, [this] { RefillClientPickListWhenChanged(pickList_); });
    connect(fpCombo1, &controls::PickCombo::beforeDropDown, this, [this] { RefillClientPickListWhenChanged(pickList_); });
    // The list may have kept the focus since the last pick: the first key typed into it begins one too.
    connect(fpCombo1, &controls::PickCombo::keyPress, this, [this](std::int16_t&) {
        if (fpCombo1->text().isEmpty() && !fpCombo1->isDroppedDown()) RefillClientPickListWhenChanged(pickList_);
    });
    connect(fpCombo1, &controls::PickCombo::keyPress, this, [](std::int16_t& k) { EnterToTab(k); });
    connect(Command11, &QPushButton::clicked, this, &frmYTDSum::SaveYTDSummary);
    connect(buttDelThese, &QPushButton::clicked, this, &frmYTDSum::buttDelThese_Click);
    connect(buttDelAll, &QPushButton::clicked, this, &frmYTDSum::buttDelAll_Click);
    connect(Command6, &QPushButton::clicked, this, &frmYTDSum::Command6_Click);
    connect(Command1, &QPushButton::clicked, this, &frmYTDSum::Command1_Click);
    Form_Load();
}

void frmYTDSum::Form_Load() {
    worksheetState().gblYtdClientName.clear();
    makeYtdGrid(*F1Book1->workbook());
    centreOnScreen(this);
    FillClientPickList(pickList_);
}

namespace {
// The client of the database whose name is `typed`, as the table spells it; empty when there is none, no
// value when the database cannot tell (which is said).
std::optional<QString> clientNamed(dao::Database* db, const QString& typed) {
    if (!db) return QString();
    try {
        auto rs = db->openDynaset(QStringLiteral("SELECT ClientName FROM Client WHERE ClientName = ?"), {typed});
        return rs->eof() ? QString() : rs->value(0).toString();
    } catch (const dao::DaoError& e) {
        ReportDataFileProblem(QStringLiteral("The year-to-date summary could not be read."), e);
        return std::nullopt;
    }
}
}  // namespace

void frmYTDSum::ShowYTDSummary() {
    const QString typed = fpCombo1->text();
    if (typed.isEmpty()) return;
    book::Workbook& grid = *F1Book1->workbook();
    dao::Database* db = clientHandles().dbClients;
    shown_.clear();
    // Rows are kept for clients only: a name that is no client's shows nothing and saves nothing.
    const std::optional<QString> found = clientNamed(db, typed);
    const QString name = found.value_or(QString());
    worksheetState().gblYtdClientName = name;
    if (!found) {
        // Said; no client is the window's, so Save Changes cannot store the empty grid as anyone's rows.
        clearYtdGrid(grid);
        fpCombo1->setText(QString());
        return;
    }
    if (name.isEmpty()) {
        clearYtdGrid(grid);
        grid.setText(1, 1, QString());
        MsgBox(QStringLiteral("Client not found!"));
        return;
    }
    std::vector<YtdRow> rows;
    if (db) {
        try {
            rows = readYtdRows(*db, name, &shown_);
        } catch (const dao::DaoError& e) {
            // Said, and no client is the window's: Save Changes must not write an empty grid as its rows.
            ReportDataFileProblem(QStringLiteral("The year-to-date summary could not be read."), e);
            shown_.clear();
            worksheetState().gblYtdClientName.clear();
            clearYtdGrid(grid);
            fpCombo1->setText(QString());
            return;
        }
    }
    // The grid holds twelve rows: the rows beyond them are not shown, and a save keeps them.
    if (shown_.size() > std::size_t(kYtdRowsPerClient)) shown_.resize(kYtdRowsPerClient);
    if (rows.empty()) {
        clearYtdGrid(grid);
        MsgBox(QStringLiteral("There is no YTD Summary for this client."));
        return;
    }
    showYtdRows(grid, name, rows);
}

namespace {
void reportYtdNotSaved(const Status& s) {
    if (!s) MsgBox(QStringLiteral("YTD Summary was NOT changed. If on a network, check rights.\r\r") + s.message(),
                   vbOKOnly + vbExclamation, QStringLiteral("File Not Saved"));
}
}  // namespace

void frmYTDSum::SaveYTDSummary() {
    const QString& name = worksheetState().gblYtdClientName;
    dao::Database* db = clientHandles().dbClients;
    if (name.isEmpty() || !db) return;
    // The client may have been deleted (at another workstation) since it was picked here.
    const std::optional<QString> found = clientNamed(db, name);
    if (!found) return;  // said; nothing is saved while the database cannot tell
    if (found->isEmpty()) {
        MsgBox(QStringLiteral("Client no longer available!\r\rYTD Summary was NOT changed."), vbOKOnly + vbExclamation,
               QStringLiteral("File Not Saved"));
        return;
    }
    reportYtdNotSaved(saveShownYtdRows(*db, name, ytdRowsOfGrid(*F1Book1->workbook()), shown_));
    SendKeystroke(Keystroke::Tab);
}

void frmYTDSum::buttDelThese_Click() {
    const QString& name = worksheetState().gblYtdClientName;
    dao::Database* db = clientHandles().dbClients;
    if (name.isEmpty() || !db) return;
    const Status s = deleteClientYtd(*db, name);
    reportYtdNotSaved(s);
    if (s) shown_.clear();
    clearYtdGrid(*F1Book1->workbook());
}

void frmYTDSum::buttDelAll_Click() {
    if (MsgBox(QStringLiteral("Are you sure you want to delete all YTD Summaries for All Clients ?"),
               vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Delete All YTD's ?")) != vbYes)
        return;
    if (dao::Database* db = clientHandles().dbClients) {
        const Status s = deleteAllYtd(*db);
        reportYtdNotSaved(s);
        if (s) shown_.clear();
    }
    clearYtdGrid(*F1Book1->workbook());
}

void frmYTDSum::Command6_Click() {
    book::Workbook& grid = *F1Book1->workbook();
    grid.setPrintArea(QStringLiteral("A1:F16"));
    grid.setPrintFit(true);
    grid.setPrintGridLines(true);
    if (worksheetHooks().printWorkbookArea)
        worksheetHooks().printWorkbookArea(grid, QStringLiteral("A1:F16"));
    else
        F1Book1->print(true);
}

void frmYTDSum::Command1_Click() { close(); }

void frmYTDSum::closeEvent(QCloseEvent* event) {
    worksheetState().gblYtdClientName.clear();
    QDialog::closeEvent(event);
}

}  // namespace vesk
