// Form descriptions: a small line-by-line language that places the state form's title, boxes,
// rules and captions on the grid the data pages print on (6 lines and 10 columns an inch, lines
// and columns counted from 1 as on the data page), turned into PCL that draws without ejecting.
//
//   form PLAIN.PCL WFONTS.PCL        the two overlay files this description makes
//   text L C SIZE [bold] "words"     text whose baseline is line L's, starting at column C
//   rtext L C SIZE [bold] "words"    text ending just before column C
//   caption L C "words"              small text (6.5 point)
//   field L C W "tag"                a box around W columns of line L, the line's tag before it
//   box L C W [H]                    a box around W columns, H lines tall (default 1)
//   rule L C W [T]                   a rule along the top of line L, W columns long, T dots thick
//   vrule L C H [T]                  a rule down the left of column C from line L, H lines long
//   shade L C W H PERCENT            a grey area
//   dotbox X Y W H                   a box in dots (1/300 inch) from the logical page's corner
// L, C, W and H may have fractions. "#" starts a comment line.
#pragma once

#include <QByteArray>
#include <QString>

namespace vesk::overlaygen {

struct Overlay {
    QString plainName;
    QString fontsName;
    QByteArray pcl;  // the drawing, without the font download
};

// Turns a description into PCL; on failure returns false with `error` naming the line.
bool compileForm(const QString& script, Overlay& overlay, QString& error);

}  // namespace vesk::overlaygen
