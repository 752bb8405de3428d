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

// Moves a window to the centre of the screen (small dialogs do this when they load).
void centreOnScreen(QWidget* window);

}  // namespace vesk
