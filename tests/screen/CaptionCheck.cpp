// Captions measured against the room their controls give them.
#include "screen/CaptionCheck.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

namespace vesk::test {
namespace {

// The text a button or label shows: access-key markers taken out.
QString shownText(QString text) {
    // A doubled ampersand stands for a real one, so it is parked as a control character while the
    // single markers are removed: "&Food && Drink" becomes "Food & Drink".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

int widest(const QFontMetrics& m, const QString& text) {
    // Lines are measured one by one, since the longest in characters need not be the widest; empty
    // text gives 0.
    int w = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) w = std::max(w, m.horizontalAdvance(line));
    return w;
}

}  // namespace

QString cutCaption(QWidget* w) {
    const QFontMetrics m = w->fontMetrics();
    auto report = [w](const QString& text, int need, int have) {
        return QStringLiteral("%1 \"%2\" needs %3 px, has %4").arg(w->objectName(), text).arg(need).arg(have);
    };
    if (auto* label = qobject_cast<QLabel*>(w)) {
        // Rich text is skipped, because plain font metrics would count its tags as shown
        // characters.
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text()))
            return {};
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        if (label->wordWrap()) {
            // Wrapped text adapts to the width, so what can run out is the height; the label works
            // out its own need at its present width.
            const int need = label->heightForWidth(label->width());
            return need > label->height() ? report(label->text(), need, label->height()) + " (height)" : QString();
        }
        // A QLabel treats an ampersand as an access-key marker only when it has a buddy; otherwise
        // it is drawn and must be measured.
        const QString text = label->buddy() ? shownText(label->text()) : label->text();
        const int lines = int(text.count(QLatin1Char('\n'))) + 1;
        if (widest(m, text) > room.width()) return report(text, widest(m, text), room.width());
        if (lines * m.height() > room.height()) return report(text, lines * m.height(), room.height()) + " (height)";
        return {};
    }
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        if (box->title().isEmpty()) return {};
        QStyleOptionGroupBox opt;
        opt.initFrom(box);
        opt.text = box->title();
        // The style places the title from these option fields, so they are filled in before it is
        // asked.
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
        const QString text = shownText(box->title());
        // The title's left offset counts too: a 120 px title starting at 9 needs 129 px of the
        // box's width.
        const int need = label.left() + m.horizontalAdvance(text);
        return need > box->width() ? report(text, need, box->width()) : QString();
    }
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (!button || button->text().isEmpty()) return {};
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = button->text();
    opt.icon = button->icon();
    opt.iconSize = button->iconSize();
    const QString text = shownText(button->text());
    // The icon takes its width plus a 4 px gap from the text's room.
    const int iconWidth = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    // Each kind of button has its own contents area in the style; a button of another kind, such
    // as a tool button, is not checked.
    QStyle::SubElement room = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(button)) room = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton*>(button)) room = QStyle::SE_RadioButtonContents;
    else if (!qobject_cast<QPushButton*>(button)) return {};
    const QRect contents = button->style()->subElementRect(room, &opt, button);
    const int need = widest(m, text) + iconWidth;
    if (need > contents.width()) return report(text, need, contents.width());
    // Two pixels of overlap in height are tolerated: a 17 px font passes in 15 px and is reported
    // in 14.
    if (m.height() > contents.height() + 2) return report(text, m.height(), contents.height()) + " (height)";
    return {};
}

QStringList cutCaptions(QWidget* window) {
    QStringList cut;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // Visibility is judged relative to the window, so controls hidden by themselves or by a
        // parent inside it are skipped even if the window isn't shown yet.
        if (!control->isVisibleTo(window)) continue;
        const QString fault = cutCaption(control);
        if (!fault.isEmpty()) cut << window->objectName() + ": " + fault;
    }
    return cut;
}

}  // namespace vesk::test
