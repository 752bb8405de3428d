// Errors of the data access layer.
#include "dao/DaoError.h"

namespace vesk::dao {

// The what() text, such as "3022: ...", is built from a copy of the description, which is moved
// only into the last member.
DaoError::DaoError(int number, QString description)
    : std::runtime_error(QStringLiteral("%1: %2").arg(number).arg(description).toStdString()),
      number_(number),
      description_(std::move(description)) {}

bool isInUse(const DaoError& error) {
    return error.number() == err::kCurrentlyLocked || error.number() == err::kFileInUse;
}

}  // namespace vesk::dao
