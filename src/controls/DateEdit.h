// The date field of the windows: takes a date in the usual written forms ("07/20/2021",
// "JUL 20, 2021", "2021-07-20"), shows it in one fixed form, and tells whether it holds a valid date.
#pragma once

#include <QDate>
#include <QLineEdit>
#include <cstdint>

namespace vesk::controls {

class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    // The form a valid date is shown in (default "MM/dd/yyyy").
    void setDisplayFormat(const QString& format);
    QString displayFormat() const { return format_; }
    void setEnterMovesNext(bool on) { enterMovesNext_ = on; }

    // A valid date in the display form; any other text as it stands (QLineEdit::text). Setting a
    // readable date shows it in the display form; an unreadable text is kept as typed.
    void setText(const QString& text);
    void setDate(const QDate& date);
    // The date held; an invalid QDate when the text is empty or not a date.
    QDate date() const { return parse(text()); }
    bool isValid() const { return date().isValid(); }

    // Reads a date in any of the accepted forms (two-digit years are taken as 20yy).
    static QDate parse(const QString& text);

signals:
    void keyPress(std::int16_t& keyAscii);
    void changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString format_ = QStringLiteral("MM/dd/yyyy");
    bool enterMovesNext_ = false;
};

}  // namespace vesk::controls
