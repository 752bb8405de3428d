// The scratch folder and the checks of the fuzz entries.
#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "platform/MsgBox.h"
#include "platform/Paths.h"

namespace vesk::fuzz {
namespace {

// Nobody is there to answer: every box takes its default button, silently.
class SilentBoxes : public MessageBoxService {
public:
    int show(const MessageBoxRequest& request) override { return msgBoxDefaultAnswer(request.style); }
};

}  // namespace

const QString& scratchFolder() {
    // In memory where the machine has it: the settings store syncs to disk on every setting written
    // (some seventy times an input of the settings target), which on a disk leaves a few inputs a second.
    static const QString parent = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static QTemporaryDir dir(parent + QStringLiteral("/vesk-fuzz-XXXXXX"));
    static const QString path = [] {
        const QString root = dir.path();
        QDir().mkpath(root + "/program");
        QDir().mkpath(root + "/home/.config");
        setProgramFolder(root + "/program");
        setHomeFolder(root + "/home");
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, root + "/home/.config");
        static SilentBoxes boxes;
        setMessageBoxService(&boxes);
        return root;
    }();
    return path;
}

void stageTemplate() {
    const QString copy = scratchFolder() + "/program/Prog.vts";
    if (QFileInfo::exists(copy)) return;
    require(QFile::copy(QStringLiteral(VESK_STAGE_DIR "/Prog.vts"), copy), "no staged template");
}

void writeScratchFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write a scratch file");
    require(file.write(bytes) == bytes.size(), "cannot write a scratch file");
}

void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace vesk::fuzz
