// Field definitions and the engine's rules for values put into fields.
#include "dao/Fields.h"

#include <QRegularExpression>
#include <cmath>

#include "dao/DaoError.h"

namespace vesk::dao {

// Sorts declared column types into a few field kinds and turns incoming values into what a field
// of that kind stores. A declared type yields a FieldInfo with kind and width; valueForField later
// switches on that kind, checks text against the width and passes numeric fields through numberOf.
// The functions keep no state between calls apart from one compiled pattern. Failures are thrown
// as DaoError with the field's name in the text.
FieldInfo fieldFromDeclaredType(const QString& name, const QString& declaredType) {
    FieldInfo field;
    field.name = name;
    field.declaredType = declaredType;
    const QString type = declaredType.trimmed().toUpper();
    static const QRegularExpression widthPattern(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
    // The first matching test wins, so their order matters: "VARCHAR(5)" is Text before INT is
    // looked for, and "BIGINT" is Integer because INT counts anywhere in the name. What no test
    // catches becomes Real.
    if (type.isEmpty()) {
        field.kind = FieldKind::Any;
    } else if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("TEXT")) ||
               type.contains(QLatin1String("CLOB"))) {
        field.kind = FieldKind::Text;
        // "TEXT( 40 )" gives 40, while a plain "TEXT" leaves the width at 0.
        const auto match = widthPattern.match(type);
        if (match.hasMatch()) field.width = match.captured(1).toInt();
    } else if (type.contains(QLatin1String("INT")) || type.startsWith(QLatin1String("LONG")) ||
               type.startsWith(QLatin1String("BYTE")) || type.startsWith(QLatin1String("BIT")) ||
               type.startsWith(QLatin1String("BOOL")) || type.startsWith(QLatin1String("COUNTER"))) {
        field.kind = FieldKind::Integer;
    } else if (type.contains(QLatin1String("BLOB")) || type.startsWith(QLatin1String("BINARY"))) {
        field.kind = FieldKind::Binary;
    } else {
        field.kind = FieldKind::Real;  // REAL, DOUBLE, SINGLE, FLOAT, CURRENCY, NUMERIC, DECIMAL
    }
    return field;
}

namespace {

bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::UChar:
    case QMetaType::SChar:
    case QMetaType::Char:
        return true;
    default:
        return false;
    }
}

double numberOf(const FieldInfo& field, const QVariant& value) {
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? 1.0 : 0.0;
    if (isNumber(value)) return value.toDouble();
    bool ok = false;
    // The text is read in the C locale, whatever the workstation's settings: "1.5" passes, "1,5"
    // fails. Empty text fails too, and "inf" or "nan" is stopped by the isfinite test.
    const double number = value.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        throw DaoError(err::kTypeConversion,
                       QStringLiteral("Data type conversion error (field '%1').").arg(field.name));
    return number;
}

}  // namespace

QVariant valueForField(const FieldInfo& field, const QVariant& value) {
    // Tested before Null, so even a Null is refused here.
    if (field.autoNumber)
        throw DaoError(err::kFieldCannotBeUpdated,
                       QStringLiteral("Field '%1' cannot be updated.").arg(field.name));
    if (value.isNull()) return QVariant();
    switch (field.kind) {
    case FieldKind::Text: {
        QString text;
        // Fifteen digits hide binary rounding: 0.1 + 0.2 becomes "0.3".
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
            text = QString::number(value.toDouble(), 'g', 15);
        else if (value.typeId() == QMetaType::Bool)
            text = value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        else
            text = value.toString();
        // The converted text is measured, so the number 123456 fails in a TEXT(5) field.
        if (field.width > 0 && text.size() > field.width)
            throw DaoError(err::kFieldTooSmall,
                           QStringLiteral("The field '%1' is too small to accept the amount of data you "
                                          "attempted to add.").arg(field.name));
        return QVariant(text);
    }
    case FieldKind::Integer:
        // Whole numbers skip the double, which cannot hold every integer above 2^53:
        // 9007199254740993 would come out one lower.
        if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int) return value.toLongLong();
        // 2.5 is stored as 2 and 3.5 as 4.
        return QVariant(qlonglong(std::nearbyint(numberOf(field, value))));
    case FieldKind::Real:
        return QVariant(numberOf(field, value));
    case FieldKind::Binary:
        return QVariant(value.toByteArray());
    case FieldKind::Any:
        return value;
    }
    return value;
}

int findField(const std::vector<FieldInfo>& fields, const QString& name) {
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

}  // namespace vesk::dao
