// Field definitions: the name, declared type and width of a table's fields as the database stores
// them, and the engine's rules for a value put into a field (width, numbers, auto-numbers).
#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace vesk::dao {

enum class FieldKind { Text, Integer, Real, Binary, Any };

struct FieldInfo {
    QString name;
    QString declaredType;    // as the table's definition gives it: "TEXT(40)", "INTEGER", "DOUBLE"
    FieldKind kind = FieldKind::Any;
    int width = 0;           // text fields: most characters the field takes; 0 is unlimited
    bool notNull = false;
    bool autoNumber = false; // assigned by the engine, never written
    bool writable = true;    // false for fields of a read-only recordset or outside the updatable table
};

// Reads kind and width from a declared type ("TEXT(40)", "VARCHAR(5)", "LONG", "DOUBLE", ...).
FieldInfo fieldFromDeclaredType(const QString& name, const QString& declaredType);

// The value the field stores for `value`, by the engine's rules: a Null stays Null; text longer than
// the width fails with 3163; text that is not a number fails with 3421 in a numeric field; a number
// goes into a text field as its text; a number into an integer field is rounded half to even.
QVariant valueForField(const FieldInfo& field, const QVariant& value);

// Index of `name` among `fields`, compared without regard to case; -1 when absent.
int findField(const std::vector<FieldInfo>& fields, const QString& name);

}  // namespace vesk::dao
