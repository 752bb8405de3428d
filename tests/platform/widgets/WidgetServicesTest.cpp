// The Widgets services: the window host builds a fresh window each time and keeps the open list;
// Enter in a field moves the focus to the next field through the key sender.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "platform/widgets/WidgetServices.h"
#include "platform/WindowHost.h"

using namespace vesk;

// Drives the window host and the key sender with real widgets, using zero-delay timers to act
// inside a modal call and explicit event processing before the focus and the open list are
// checked.
TEST(WidgetWindowHost, FreshInstanceEachUseAndOpenListMostRecentFirst) {
    WidgetWindowHost host;
    int built = 0;
    host.registerWindow("frmAbout", [&](QWidget* owner) { ++built; return new QDialog(owner); });
    host.registerWindow("frmSplash", [&](QWidget* owner) { return new QWidget(owner, Qt::Window); });

    EXPECT_TRUE(host.showModeless("frmSplash"));
    // showModal does not return until the dialog closes, so the closing step is queued first and
    // runs inside the modal call; the 7 given to done becomes its result.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(host.openWindows(), QStringList({"frmAbout", "frmSplash"}));
        qobject_cast<QDialog*>(host.find("frmAbout"))->done(7);
    });
    EXPECT_EQ(host.showModal("frmAbout"), 7);
    QTimer::singleShot(0, [&] { qobject_cast<QDialog*>(host.find("frmAbout"))->done(1); });
    EXPECT_EQ(host.showModal("frmAbout"), 1);
    EXPECT_EQ(built, 2);
    QApplication::processEvents();
    EXPECT_EQ(host.openWindows(), QStringList({"frmSplash"}));
    host.unload("frmSplash");
    EXPECT_TRUE(host.openWindows().isEmpty());
    // A name that was never registered gives -1.
    EXPECT_EQ(host.showModal("frmUnknown"), -1);
}

TEST(WidgetKeySender, EnterMovesToTheNextField) {
    WidgetKeySender keys;
    setKeySender(&keys);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    window.show();
    QApplication::setActiveWindow(&window);
    first->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), first);
    std::int16_t key = 13;
    EnterToTab(key);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), second);
    EXPECT_TRUE(first->text().isEmpty());
    // The registered sender is a local object, so the pointer is cleared before that object goes
    // out of scope.
    setKeySender(nullptr);
}
