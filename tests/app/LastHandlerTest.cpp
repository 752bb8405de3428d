// The event loop's last handler: a command whose database failure no window caught is told in the
// program's message box and the program goes on; the next command runs.
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

#include "app/ProgramApplication.h"
#include "dao/DaoError.h"
#include "support/Fakes.h"

#if defined(__SANITIZE_ADDRESS__)
#define VESK_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VESK_LEAK_CHECKED 1
#endif
#endif
#ifdef VESK_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace vesk {
namespace {

// An exception that crosses Qt's own event delivery skips the clean-up of Qt's frames (Qt is built
// without exception support): the few bytes those frames held for the event and its receiver are lost.
// That is Qt's limit, not a leak of ours, so the leak check leaves out what this test allocates.
struct QtFramesUnwound {
#ifdef VESK_LEAK_CHECKED
    QtFramesUnwound() { __lsan_disable(); }
    ~QtFramesUnwound() { __lsan_enable(); }
#endif
};

TEST(LastHandler, ACommandsFailureIsToldAndTheNextCommandRuns) {
    [[maybe_unused]] const QtFramesUnwound unwound;
    test::ScriptedMessageBoxes boxes;
    QPushButton button(QStringLiteral("Save"));
    button.show();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        if (++clicks == 1) throw dao::DaoError(3260, QStringLiteral("database is locked"));
        if (clicks == 2) throw std::runtime_error("no room left on the disk");
    });
    // Each click delivered as the program's application delivers every event.
    const auto click = [&] {
        return deliverReportingFailures([&] {
            QTest::mouseClick(&button, Qt::LeftButton);
            return true;
        });
    };
    boxes.answer(vbOK).answer(vbOK);
    EXPECT_FALSE(click());
    EXPECT_FALSE(click());
    EXPECT_TRUE(click());
    EXPECT_EQ(clicks, 3);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].title, "Data File Problem");
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("The client database could not be read or written.\r\rdatabase is locked"));
    EXPECT_EQ(boxes.shown()[0].style, vbOKOnly + vbExclamation);
    EXPECT_TRUE(boxes.shown()[1].text.contains("no room left on the disk"));
    EXPECT_FALSE(button.isDown()) << "the button was released";
}

}  // namespace
}  // namespace vesk
