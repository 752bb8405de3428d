// The period window.
#include "worksheet/windows/frmDates.h"

#include "core/Globals.h"
#include "platform/WindowHost.h"
#include "platform/widgets/WidgetServices.h"
#include "worksheet/OpenReturn.h"

namespace vesk {

// Lets the user pick a liability period by hand from seventeen period buttons and ten year
// buttons, and applies it to the current return on OK. The constructor lays out both groups and
// then preselects the first button of each. OK turns the chosen positions back into a year and a
// PeriodChoice, so the order of the two button arrays carries meaning. Cancel closes the dialog
// without touching the return.
frmDates::frmDates(OpenReturns& returns, QWidget* owner) : QDialog(owner), returns_(returns) {
    setObjectName(QStringLiteral("frmDates"));
    setWindowTitle(QStringLiteral("Manually Set Dates"));
    setFixedSize(twipsToPixels(6200), twipsToPixels(4200));

    Frame2 = new QGroupBox(QStringLiteral("Liability Period"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(twipsRect(120, 120, 4500, 3360));
    Label1 = new QLabel(QStringLiteral("Monthly"), Frame2);
    Label1->setGeometry(twipsRect(120, 240, 1200, 240));
    Label2 = new QLabel(QStringLiteral("Quarterly"), Frame2);
    Label2->setGeometry(twipsRect(1680, 240, 1200, 240));
    Label3 = new QLabel(QStringLiteral("Annually"), Frame2);
    Label3->setGeometry(twipsRect(3120, 240, 1200, 240));
    // The position in this table becomes the PeriodChoice value when OK is clicked, so names,
    // captions and the enumeration must keep one order.
    static const char* const names[17] = {"ctlJAN", "ctlFEB", "ctlMAR", "ctlAPR", "ctlMAY", "ctlJUN",
                                          "ctlJUL", "ctlAUG", "ctlSEP", "ctlOCT", "ctlNOV", "ctlDEC",
                                          "ctl1Q",  "ctl2Q",  "ctl3Q",  "ctl4Q",  "ctlANN"};
    static const char* const captions[17] = {"January", "February", "March",   "April",   "May",     "June",
                                             "July",    "August",   "September", "October", "November", "December",
                                             "1st Qtr", "2nd Qtr",  "3rd Qtr", "4th Qtr", "Annual"};
    for (int i = 0; i < 17; ++i) {
        auto* b = new controls::OptionButton(Frame2);
        b->setText(QString::fromLatin1(captions[i]));
        b->setObjectName(QString::fromLatin1(names[i]));
        // Months fill the first column, quarters the second and the annual button the third. For
        // ctl2Q, i is 13, which gives column 1, row 1 and so the position 1680, 770 in twips.
        const int col = i < 12 ? 0 : i < 16 ? 1 : 2;
        const int row = i < 12 ? i : i < 16 ? i - 12 : 0;
        b->setGeometry(twipsRect(120 + col * 1560, 540 + row * 230, 1440, 230));
        periodButtons[i] = b;
    }

    Frame1 = new QGroupBox(QStringLiteral("Year"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipsRect(4740, 120, 1320, 3360));
    for (int i = 0; i < 10; ++i) {
        // Years run downwards from 2021: i = 3 gives 2018. The OK handler reverses the same sum,
        // so both must change together.
        const QString year = QString::number(2021 - i);
        auto* b = new controls::OptionButton(Frame1);
        b->setText(year);
        b->setObjectName(QStringLiteral("ctl") + year);
        b->setGeometry(twipsRect(180, 300 + i * 290, 1000, 260));
        yearButtons[i] = b;
    }

    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setGeometry(twipsRect(1500, 3660, 1200, 375));
    OK->setDefault(true);
    Command4 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setGeometry(twipsRect(3000, 3660, 1200, 375));
    connect(OK, &QPushButton::clicked, this, &frmDates::ChooseLiabilityPeriod_Click);
    connect(Command4, &QPushButton::clicked, this, &frmDates::Command4_Click);
    // Comes last because it sets buttons in both arrays, which must be filled by then.
    Form_Load();
}

void frmDates::Form_Load() {
    centreOnScreen(this);
    yearButtons[0]->setValue(true);
    periodButtons[0]->setValue(true);
}

void frmDates::ChooseLiabilityPeriod_Click() {
    int year = 2021;
    for (int i = 0; i < 10; ++i)
        if (yearButtons[i]->value()) year = 2021 - i;
    PeriodChoice choice = PeriodChoice::January;
    for (int i = 0; i < 17; ++i)
        if (periodButtons[i]->value()) choice = PeriodChoice(i);
    // The current return is looked up at the click, not when the window is built, and is changed
    // before the dialog reports acceptance.
    ChooseLiabilityPeriod(returns_.current().book(), year, choice);
    accept();
}

void frmDates::Command4_Click() { reject(); }

}  // namespace vesk
