// Whether the captions of a window's controls are whole: measured with the metrics of the font each
// control really uses on the display, against the room the control's style gives its text.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

namespace vesk::test {

// What does not fit in one control (a label, group box, push button, check box or radio button),
// as "<control> \"<text>\" needs N px, has M"; empty when the caption is whole or there is none.
QString cutCaption(QWidget* control);
// The cut captions of the visible controls of `window`, each after the window's name.
QStringList cutCaptions(QWidget* window);

}  // namespace vesk::test
