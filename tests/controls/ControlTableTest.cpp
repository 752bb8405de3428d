// Windows laid out from a control table.
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "controls/ControlTable.h"
#include "controls/MaskEdit.h"
#include "controls/NumberEdit.h"
#include "controls/CheckBox.h"

namespace vesk::controls {
namespace {

// One table of control specs drives both tests: buildControls turns each row into a widget on a
// window, and the returned set finds it again by name and type. Positions and sizes are in twips,
// 15 to a pixel here. The text column serves as caption, mask, title or starting number, depending
// on the kind, and a last name puts the control inside an earlier frame.
constexpr ControlSpec kTable[] = {
    {"Label1", ControlKind::Label, 150, 300, 1500, 255, "Phone number:"},
    {"ctlClientPhone", ControlKind::Mask, 1800, 300, 1500, 315, "(###)###-####"},
    {"Frame1", ControlKind::Frame, 150, 900, 3000, 1500, "Print Returns Using:"},
    {"ctlPCLPrint", ControlKind::Option, 150, 300, 2000, 255, "PCL Printing", "Frame1"},
    {"ctlPDFPrint", ControlKind::Option, 150, 600, 2000, 255, "PDF Printing", "Frame1"},
    {"ctlTotalRate", ControlKind::Currency, 1800, 2700, 1200, 315, " 0.00"},
    {"OK", ControlKind::Button, 150, 3300, 1215, 375, "OK"},
};

TEST(ControlTable, BuildsEachControlUnderItsNameInPixels) {
    QWidget window;
    // 4500 / 15 = 300 and 4200 / 15 = 280 pixels.
    setClientSizeTwips(&window, 4500, 4200);
    EXPECT_EQ(window.size(), QSize(300, 280));
    const ControlSet set = buildControls(&window, kTable);
    EXPECT_EQ(set.size(), 7);
    EXPECT_EQ(window.findChild<MaskEdit*>("ctlClientPhone"), set.get<MaskEdit>("ctlClientPhone"));
    EXPECT_EQ(set.widget("ctlClientPhone")->geometry(), QRect(120, 20, 100, 21));
    EXPECT_EQ(set.get<MaskEdit>("ctlClientPhone")->mask(), QStringLiteral("(###)###-####"));
    EXPECT_EQ(set.get<QLabel>("Label1")->text(), QStringLiteral("Phone number:"));
    EXPECT_EQ(set.get<QGroupBox>("Frame1")->title(), QStringLiteral("Print Returns Using:"));
    EXPECT_EQ(set.widget("ctlPDFPrint")->parentWidget(), set.widget("Frame1"));
    // A framed control is placed from the frame's corner, not the window's: 150 / 15 = 10 and 600
    // / 15 = 40.
    EXPECT_EQ(set.widget("ctlPDFPrint")->pos(), QPoint(10, 40));
    EXPECT_EQ(set.get<NumberEdit>("ctlTotalRate")->text(), QStringLiteral(" 0.00"));
    EXPECT_EQ(set.get<QPushButton>("OK")->text(), QStringLiteral("OK"));
    EXPECT_EQ(set.get<QLabel>("OK"), nullptr);  // asked for as the wrong kind
    EXPECT_FALSE(set.contains("Missing"));
    // The focus goes through the controls in table order.
    auto nextField = [](QWidget* w) {
        // Labels and frames are in Qt's focus chain too, so the walk passes over whatever Tab
        // can't reach. The chain is a ring: the loop ends only if some widget in it takes Tab.
        do w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        return w;
    };
    EXPECT_EQ(nextField(set.widget("ctlClientPhone")), set.widget("ctlPCLPrint"));
    EXPECT_EQ(nextField(set.widget("ctlPDFPrint")), set.widget("ctlTotalRate"));
}

TEST(ControlTable, OptionButtonsOfAFrameExcludeEachOtherAndRunTheirClickEffect) {
    QWidget window;
    const ControlSet set = buildControls(&window, kTable);
    auto* pcl = set.get<OptionButton>("ctlPCLPrint");
    auto* pdf = set.get<OptionButton>("ctlPDFPrint");
    int clicks = 0;
    QObject::connect(pdf, &OptionButton::clickEffect, [&] { ++clicks; });
    pcl->setValue(true);
    // Setting the value from code runs the click effect just as a user's click would, and clears
    // the other option of the frame.
    pdf->setValue(true);
    EXPECT_FALSE(pcl->value());
    EXPECT_EQ(clicks, 1);
    pdf->setValue(true);  // already selected: no click effect
    EXPECT_EQ(clicks, 1);
    // An option can be cleared from code without choosing another, which leaves the frame with
    // none selected.
    pdf->setValue(false);
    EXPECT_FALSE(pdf->value());
}

}  // namespace
}  // namespace vesk::controls
