// The Widgets implementations of the message-box, file-dialog, key and window services.
#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/FileDialog.h"
#include "platform/MsgBox.h"
#include "platform/WindowHost.h"

namespace vesk {

class WidgetMessageBoxes : public MessageBoxService {
public:
    int show(const MessageBoxRequest& request) override;
};

class WidgetFileDialogs : public FileDialogService {
public:
    QString getOpenFileName(const FileOpenRequest& request) override;
};

class WidgetKeySender : public KeySender {
public:
    void send(Keystroke key, bool wait) override;
};

// Windows by name. A factory builds a fresh window for each use; the window is deleted when it closes.
class WidgetWindowHost : public WindowHost {
public:
    using Factory = std::function<QWidget*(QWidget* owner)>;
    void registerWindow(const QString& name, Factory factory);
    // The names of the registered windows, sorted.
    QStringList names() const;
    // A fresh instance of a registered window, not shown and not among the open windows; the caller
    // owns it. nullptr when the name is unknown.
    QWidget* build(const QString& name, QWidget* owner = nullptr) const;

    int showModal(const QString& name, QObject* owner = nullptr) override;
    bool showModeless(const QString& name, QObject* owner = nullptr) override;
    void unload(const QString& name) override;
    QObject* find(const QString& name) const override;
    QStringList openWindows() const override;

private:
    QWidget* create(const QString& name, QObject* owner);
    QHash<QString, Factory> factories_;
    QList<QPointer<QWidget>> open_;  // most recent first
};

// Installs the Widgets services as the program's own.
void installWidgetServices(WidgetWindowHost& host);

// The screen's size in twips.
int screenWidthTwips();
int screenHeightTwips();

// How much larger `font` is than the 8-point dialog font the windows' twips tables were drawn for
// (an average character 6 pixels wide and 13 high at 96 dpi): the larger of the two ratios, and
// never below 1. Includes the screen's font resolution, since the metrics are in pixels.
double twipsScaleFor(const QFont& font);
// Sets the program's twips scale for the application font.
void useApplicationFontForTwips();

// Moves a window to the centre of the screen (small dialogs do this when they load).
void centreOnScreen(QWidget* window);

}  // namespace vesk
