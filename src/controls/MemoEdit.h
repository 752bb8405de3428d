// The memo field of the windows: several lines of text, for entry or display only.
#pragma once

#include <QPlainTextEdit>
#include <cstdint>

namespace vesk::controls {

class MemoEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MemoEdit(QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    void setText(const QString& text) { setPlainText(text); }
    // Enter moves to the next field instead of starting a new line.
    void setEnterMovesNext(bool on) { enterMovesNext_ = on; }

signals:
    void keyPress(std::int16_t& keyAscii);
    void changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool enterMovesNext_ = false;
};

}  // namespace vesk::controls
