// The program's application object. An event handler's failure that no window dealt with reaches the
// event loop here: it is told to the user and the program goes on, with every saved figure kept.
#pragma once

#include <QApplication>
#include <functional>

namespace vesk {

class ProgramApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

// Runs `deliver` (the delivery of one event); a database failure or any other exception it throws is
// told in a message box and the event counts as not handled.
bool deliverReportingFailures(const std::function<bool()>& deliver);

}  // namespace vesk
