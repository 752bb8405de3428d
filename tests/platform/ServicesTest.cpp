// Message boxes, file dialogs, the window host and the clock, through the test stand-ins.
#include <QElapsedTimer>
#include <stdexcept>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/FileDialog.h"
#include "platform/MsgBox.h"
#include "platform/IgnoreFailure.h"
#include "platform/WindowHost.h"
#include "support/Fakes.h"

using namespace vesk;

TEST(MsgBox, UntitledBoxCarriesTheProgramTitleAndAnswersComeFromTheQueue) {
    // Answers are used up in the order queued: vbNo goes to the first box, vbOK to the second.
    test::ScriptedMessageBoxes boxes;
    boxes.answer(vbNo).answer(vbOK);
    EXPECT_EQ(MsgBox("There are Pending eFiles. Do you want to\rGet Acknowledgments from IDOR now?",
                     vbYesNo + vbQuestion, "Get Ack's?"), vbNo);
    EXPECT_EQ(MsgBox("Done"), vbOK);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].title, "Get Ack's?");
    EXPECT_EQ(boxes.shown()[0].style, vbYesNo + vbQuestion);
    EXPECT_EQ(boxes.shown()[1].title, programTitle());
    // A lone carriage return and a CR LF pair each become one line feed, so the pair must not turn
    // into two.
    EXPECT_EQ(msgBoxDisplayText("a\rb\r\nc"), "a\nb\nc");
}

TEST(MsgBox, AnUnexpectedBoxFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedMessageBoxes boxes;
            MsgBox("surprise");
        },
        "unexpected message box");
}

TEST(MsgBox, ButtonsAndDefaults) {
    // A style is a sum of a button set, an icon and a default position. The icon changes neither
    // result, and the position counts within the set: vbDefaultButton2 on Abort, Retry, Ignore
    // gives vbRetry.
    struct Case { int style; QList<int> buttons; int dflt; };
    const Case cases[] = {
        {vbOKOnly, {vbOK}, vbOK},
        {vbYesNo + vbQuestion, {vbYes, vbNo}, vbYes},
        {vbYesNo + vbDefaultButton2, {vbYes, vbNo}, vbNo},
        {vbYesNoCancel + vbDefaultButton3 + vbExclamation, {vbYes, vbNo, vbCancel}, vbCancel},
        {vbOKCancel + vbCritical, {vbOK, vbCancel}, vbOK},
        {vbAbortRetryIgnore + vbDefaultButton2, {vbAbort, vbRetry, vbIgnore}, vbRetry},
        {vbRetryCancel, {vbRetry, vbCancel}, vbRetry},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(msgBoxButtons(c.style), c.buttons) << c.style;
        EXPECT_EQ(msgBoxDefaultAnswer(c.style), c.dflt) << c.style;
    }
}

TEST(FileDialog, FilterMatchesWithoutRegardToCaseAndCancelIsEmpty) {
    // Labels and patterns alternate between the bars. Each letter of a pattern becomes a class of
    // both cases, so CU turns into [cC][uU], while *.* has no letters and stays as it is.
    EXPECT_EQ(nameFiltersOf("Saved Returns|*.CU|All|*.*"),
              QStringList({"Saved Returns (*.[cC][uU])", "All (*.*)"}));
    // Semicolons between patterns become blanks inside one pair of brackets.
    EXPECT_EQ(nameFiltersOf("Client files|*.vtc;*.txt"), QStringList({"Client files (*.[vV][tT][cC] *.[tT][xX][tT])"}));
    test::ScriptedFileDialogs dialogs;
    dialogs.answer("/data/a.CU").answer("");
    EXPECT_EQ(ShowFileOpen({"Open", "/data", "", "*.CU|*.CU", true}), "/data/a.CU");
    EXPECT_EQ(ShowFileOpen({"Open", "/data", "", "*.CU|*.CU", true}), "");
    EXPECT_EQ(dialogs.requests()[0].initialFolder, "/data");
}

TEST(WindowHost, FakeRecordsWhatWasShownAndRunsTheWindowsPart) {
    test::RecordingWindowHost host;
    int seenOpen = 0;
    // The callback runs while its window counts as open, so it sees one window, and its return
    // value becomes the result of showModal.
    host.onShow("frmDates", [&] { seenOpen = int(windowHost().openWindows().size()); return 1; });
    EXPECT_EQ(windowHost().showModal("frmDates"), 1);
    EXPECT_TRUE(windowHost().showModeless("frmSplash"));
    EXPECT_EQ(seenOpen, 1);
    EXPECT_EQ(host.shownNames(), QStringList({"frmDates", "frmSplash"}));
    EXPECT_TRUE(host.shown()[0].modal);
    EXPECT_FALSE(host.shown()[1].modal);
    // The modal window is gone once showModal returns; the modeless one stays listed.
    EXPECT_EQ(windowHost().openWindows(), QStringList({"frmSplash"}));
}

TEST(Clock, TwentySecondWaitTakesNoRealTime) {
    test::FixedClockScope fixed;
    EXPECT_EQ(today(), QDate(2021, 7, 15));
    QElapsedTimer timer;
    timer.start();
    int steps = 0;
    // Twenty seconds in steps of at most 2000 ms make ten sleeps. They move the fixed clock on
    // instead of holding up the test, and false means the time ran out.
    fixed.clock.onSleep = [&](int ms) { EXPECT_LE(ms, 2000); ++steps; };
    EXPECT_FALSE(waitInSteps(20));
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_EQ(steps, 10);
    EXPECT_EQ(now(), QDateTime(QDate(2021, 7, 15), QTime(10, 30, 20)));
    // A wait that ends early when its condition comes true.
    int asked = 0;
    // The condition is asked repeatedly during the wait; its third answer is true, which ends the
    // wait with true and no further question.
    EXPECT_TRUE(waitInSteps(20, [&] { return ++asked == 3; }));
    EXPECT_EQ(asked, 3);
}

TEST(EndProgram, HookObservesTheEnd) {
    // Being static, it can be set by a lambda that captures nothing, as a plain function pointer
    // requires. The -1 shows whether the hook ran at all.
    static int ended = -1;
    setEndProgramHook([](int code) { ended = code; });
    endProgram(3);
    // The hook is global state, so it is cleared before other tests run.
    setEndProgramHook(nullptr);
    EXPECT_EQ(ended, 3);
}

namespace {
// Counts Tab keystrokes instead of sending them; other keys pass uncounted.
class PostingKeys : public KeySender {
public:
    int tabs = 0;
    void send(Keystroke key, bool) override { if (key == Keystroke::Tab) ++tabs; }
};
}  // namespace

TEST(KeySender, EnterBecomesTabAndIsNotTyped) {
    PostingKeys keys;
    setKeySender(&keys);
    // 13 is the character code of Enter. EnterToTab changes its argument in place: zero swallows
    // the key, and a Tab goes out through the sender set above. Any other key, such as the A
    // below, keeps its value and sends no Tab.
    std::int16_t key = 13;
    EnterToTab(key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(keys.tabs, 1);
    key = 'A';
    EnterToTab(key);
    EXPECT_EQ(key, 'A');
    EXPECT_EQ(keys.tabs, 1);
    // The sender is a pointer to a local object, so it must be cleared before that object goes out
    // of scope.
    setKeySender(nullptr);
}

// A failure dropped on purpose is only the one named; any other error still reaches the caller.
TEST(IgnoreFailure, DropsOnlyTheNamedError) {
    bool ran = false;
    ignoreFailure<std::runtime_error>("a test of the helper", [&] {
        ran = true;
        throw std::runtime_error("harmless");
    });
    EXPECT_TRUE(ran);
    // std::logic_error does not derive from std::runtime_error, so it passes through to the
    // caller.
    EXPECT_THROW(ignoreFailure<std::runtime_error>("a test of the helper", [] { throw std::logic_error("misuse"); }),
                 std::logic_error);
    // The second form takes a returned Status rather than a callable, and drops its error.
    ignoreFailure("a test of the helper", Status::error("harmless"));
}
