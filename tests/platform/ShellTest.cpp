// The desktop shell through stand-in freedesktop tools on the search path: a file is opened only when the desktop
// has a program for its type, and a PDF that cannot be shown is said to be where it was written.
#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include "platform/MsgBox.h"
#include "platform/Shell.h"
#include "support/Fakes.h"
#include "support/TestFolder.h"

using namespace vesk;

namespace {

// A search path holding only xdg-open (it notes what it was asked to open) and xdg-mime (it names `handler` as
// the default program of every type).
class StandInTools {
public:
    explicit StandInTools(const QString& handler) {
        folder.write("bin/xdg-open", "#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/opened\"\n");
        folder.write("bin/xdg-mime", "#!/bin/sh\n[ \"$1\" = query ] && [ \"$2\" = default ] && echo '" +
                                          handler.toUtf8() + "'\nexit 0\n");
        for (const char* tool : {"bin/xdg-open", "bin/xdg-mime"}) {
            QFile::setPermissions(folder.file(tool), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        savedPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(folder.file("bin")) + ":/bin:/usr/bin");
    }
    ~StandInTools() { qputenv("PATH", savedPath); }
    // What xdg-open was asked to open, waiting a little for the detached opener.
    QString opened() const {
        for (int i = 0; i < 100 && !QFile::exists(folder.file("bin/opened")); ++i) QThread::msleep(20);
        return QString::fromUtf8(folder.read("bin/opened")).trimmed();
    }
    test::TestFolder folder;
    QByteArray savedPath;
};

TEST(DesktopShell, OpensAFileOnlyWhenTheDesktopHasAProgramForIt) {
    struct Case {
        const char* handler;
        bool opens;
    };
    for (const Case& c : {Case{"", false}, Case{"org.example.Viewer.desktop", true}}) {
        SCOPED_TRACE(c.handler);
        StandInTools tools(QString::fromLatin1(c.handler));
        tools.folder.write("VTPDF.pdf", "%PDF-1.4\n%%EOF\n");
        DesktopShell desktop;
        EXPECT_EQ(desktop.openDocument(tools.folder.file("VTPDF.pdf")), c.opens);
        EXPECT_EQ(tools.opened(), c.opens ? tools.folder.file("VTPDF.pdf") : QString());
        EXPECT_FALSE(desktop.openDocument(tools.folder.file("missing.pdf")));
        EXPECT_EQ(desktop.isBrowserRegistered(), c.opens);
        // The browser named as the desktop names its program, without the entry's ending.
        EXPECT_EQ(desktop.browserName(), c.opens ? "org.example.Viewer" : "");
    }
}

TEST(DesktopShell, APdfWithoutAViewerIsSaidToBeWhereItWasWritten) {
    test::ScriptedMessageBoxes boxes;
    test::RecordingShell shell;
    shell.openResult = false;
    boxes.answer(vbOK);
    openWrittenPdf("/home/preparer/VeskTaxPDF/VTPDF.pdf");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "PDF Written");
    EXPECT_TRUE(boxes.shown()[0].text.endsWith("written to:\r/home/preparer/VeskTaxPDF/VTPDF.pdf"))
        << boxes.shown()[0].text.toStdString();
    shell.openResult = true;
    openWrittenPdf("/home/preparer/VeskTaxPDF/VTPDF.pdf");
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(shell.opened.size(), 2);
}

}  // namespace
