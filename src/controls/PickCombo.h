// The drop-down multi-column pick list of the windows (`fpCombo1`): an edit text over a list with
// column headers, incremental search with fill-in as the user types, and the notifications the
// windows answer (before a pick, the pick, the key press, losing the focus).
#pragma once

#include <QFrame>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>
#include <cstdint>

#include "controls/PickColumns.h"

namespace vesk::controls {

class PickCombo : public QWidget, public PickColumns {
    Q_OBJECT
public:
    explicit PickCombo(QWidget* parent = nullptr);
    ~PickCombo() override;

    // The edit text: a chosen row's `ColumnEdit` column, or what the user typed.
    QString text() const { return edit_->text(); }
    // Sets the edit text; the chosen row stays unless the text is empty (then none is chosen).
    void setText(const QString& text);
    // setListIndex: choosing a row also shows its `ColumnEdit` column in the edit text; -1 empties it.

    // Typing searches (any value but 0; the list control's 2 is the usual one), fills in the rest of
    // the first matching entry (`AutoSearchFill`) after a delay given in tenths of a second (kept;
    // the fill-in happens at once).
    void setAutoSearch(int mode) { autoSearch_ = mode; }
    int AutoSearch() const { return autoSearch_; }
    void setAutoSearchFill(bool on) { autoSearchFill_ = on; }
    bool AutoSearchFill() const { return autoSearchFill_; }
    void setAutoSearchFillDelay(int tenths) { autoSearchFillDelay_ = tenths; }
    int AutoSearchFillDelay() const { return autoSearchFillDelay_; }
    // The width of the dropped-down list in twips (at least the control's own width).
    void setListWidth(int twips);
    int ListWidth() const { return listWidthTwips_; }

    void setDroppedDown(bool down);
    bool isDroppedDown() const { return popup_->isVisible(); }
    void setEnterMovesNext(bool on) { enterMovesNext_ = on; }
    QLineEdit* lineEdit() const { return edit_; }
    // A name the user typed into the edit text, or reached there with the arrow keys, is picked when
    // the user leaves the list (Tab, Enter, a click elsewhere) as a row chosen in the dropped-down
    // list is: `beforePick`, then `picked`, with the focus gone on. A text set by the program, a row
    // picked already or the window losing the activation (a message box, Esc) picks nothing.
    // The typed name is picked as well before anything else in the window acts while the focus is still
    // in the list (actionElsewhere).
    void setPicksTypedText(bool on) { picksTypedText_ = on; }

signals:
    // A key with a character code typed in the edit text or the open list; the handler may change
    // it or set it to 0 so that the key does nothing.
    void keyPress(std::int16_t& keyAscii);
    // The user chose a row in the dropped-down list (a click, or Enter on it): first `beforePick`
    // while the previous row and text still stand, then `picked` with the new ones, the list closed
    // and the focus back in the edit text.
    void beforePick();
    void picked();
    // The list is about to drop down.
    void beforeDropDown();
    // Something else in the window is about to act while the focus is still in the list and its text was
    // typed or stepped to since the last pick: a button's Alt mnemonic, a shortcut key, a click on a
    // button or menu that takes no focus (a menu chosen by keys or by the mouse). A window that loads
    // a typed name when the list is left loads it here, before the command; with setPicksTypedText the
    // list picks the name itself (`beforePick`, `picked`) right after this.
    void actionElsewhere();
    void listIndexChanged(int row);
    void textChanged(const QString& text);
    // The input focus came or went (a drop-down of its own list is neither).
    void gotFocus();
    void lostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void listIndexSet(int row) override;

private:
    bool editKey(QKeyEvent* event);
    bool popupKey(QKeyEvent* event);
    void typeSearch(const QString& typed);
    void pick(int row);
    void step(int delta);
    void pickTypedText();
    // Whether `event` to `watched` makes something other than this list act in its window.
    bool actsElsewhere(QObject* watched, QEvent* event) const;

    QLineEdit* edit_;
    QToolButton* button_;
    QFrame* popup_;
    int autoSearch_ = 0;
    bool autoSearchFill_ = false;
    int autoSearchFillDelay_ = 0;
    int listWidthTwips_ = 0;
    bool enterMovesNext_ = false;
    bool picksTypedText_ = false;
    QObject* actionWatch_ = nullptr;  // the application's events, seen for the typed-name rule
    bool typed_ = false;  // the edit text was typed or stepped to since the last pick or program's text
};

}  // namespace vesk::controls
