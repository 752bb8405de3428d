// The masked field of the windows: input positions and literals from a mask, a prompt character in
// the positions not yet filled, and the entry read back with its literals (MaskText::text).
#pragma once

#include <QLineEdit>
#include <cstdint>

#include "controls/MaskText.h"

namespace vesk::controls {

class MaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskEdit(QWidget* parent = nullptr);

    // "#" digit, "A" letter or digit, "&" any character, "?" letter, other characters literals.
    // Setting the mask empties the field. An empty mask makes a plain text field.
    void setMask(const QString& mask);
    QString mask() const { return entry_.mask().pattern(); }
    void setPromptChar(QChar prompt);
    QChar promptChar() const { return prompt_; }
    // Letters typed or set are kept in upper case.
    void setUpperCase(bool on) { upperCase_ = on; }
    // Filled positions show a placeholder character (a password field).
    void setPasswordMode(bool on);
    void setEnterMovesNext(bool on) { enterMovesNext_ = on; }

    // The entry with its literals, without prompt characters (hides QLineEdit::text, which gives the
    // shown text with its prompt characters).
    QString text() const;
    // Fits `text` into the mask (MaskText::assign); literals may be given or left out.
    void setText(const QString& text);
    void clear() { setText(QString()); }
    // Every input position is filled.
    bool isComplete() const { return entry_.isFull(); }

signals:
    void keyPress(std::int16_t& keyAscii);
    // The entry changed, by typing or from code.
    void changed();
    // A typed or pasted character was refused by the mask.
    void invalidData();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    bool masked() const { return !entry_.mask().isEmpty(); }
    void handleKey(QKeyEvent* event);
    void render(int cursorSlot);
    int cursorSlot() const;
    int enteredEnd() const;
    void typeText(const QString& typed);
    void removeSelectionOr(int direction);
    void takeShownText(const QString& shown);

    MaskText entry_;
    QChar prompt_ = QLatin1Char('_');
    bool upperCase_ = false;
    bool hidden_ = false;
    bool enterMovesNext_ = false;
    bool rendering_ = false;
    QString lastText_;
};

}  // namespace vesk::controls
