// Values of the workbook: what a cell holds or a formula gives (empty, number, text, logical, error).
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace vesk::book {

// The error values of the common spreadsheet programs.
enum class ErrorCode : std::uint8_t { Null = 1, Div0, Value, Ref, Name, Num, NA };

// "#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A".
QString errorName(ErrorCode code);
// The error named by `text` exactly as above (case-insensitive), if any.
std::optional<ErrorCode> parseErrorName(QStringView text);

class Value {
public:
    enum class Kind : std::uint8_t { Empty, Number, Text, Boolean, Error };

    Value() = default;
    static Value fromNumber(double n) { Value v; v.kind_ = Kind::Number; v.number_ = n; return v; }
    static Value fromText(QString t) { Value v; v.kind_ = Kind::Text; v.text_ = std::move(t); return v; }
    static Value fromBoolean(bool b) { Value v; v.kind_ = Kind::Boolean; v.number_ = b ? 1 : 0; return v; }
    static Value fromError(ErrorCode e) { Value v; v.kind_ = Kind::Error; v.error_ = e; return v; }

    Kind kind() const { return kind_; }
    bool isEmpty() const { return kind_ == Kind::Empty; }
    bool isNumber() const { return kind_ == Kind::Number; }
    bool isText() const { return kind_ == Kind::Text; }
    bool isBoolean() const { return kind_ == Kind::Boolean; }
    bool isError() const { return kind_ == Kind::Error; }

    // The number of a number, 1 or 0 for a logical, 0 otherwise.
    double number() const { return number_; }
    bool boolean() const { return number_ != 0; }
    const QString& text() const { return text_; }
    ErrorCode error() const { return error_; }

    friend bool operator==(const Value& a, const Value& b) {
        return a.kind_ == b.kind_ && a.error_ == b.error_ && a.text_ == b.text_
               && (a.number_ == b.number_ || (a.number_ != a.number_ && b.number_ != b.number_));
    }

private:
    Kind kind_ = Kind::Empty;
    ErrorCode error_ = ErrorCode::Null;
    double number_ = 0;
    QString text_;
};

}  // namespace vesk::book
