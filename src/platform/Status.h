// Status: the result of a platform call that can fail. Carries a message for the caller to show or log.
#pragma once

#include <QString>

namespace vesk {

// A status must be looked at: a failure the caller does not want goes through ignoreFailure().
class [[nodiscard]] Status {
public:
    Status() = default;
    static Status ok() { return Status(); }
    static Status error(QString message) { return Status(std::move(message), true); }

    bool isOk() const { return !failed_; }
    explicit operator bool() const { return !failed_; }
    const QString& message() const { return message_; }

private:
    Status(QString message, bool failed) : message_(std::move(message)), failed_(failed) {}
    QString message_;
    bool failed_ = false;
};

}  // namespace vesk
