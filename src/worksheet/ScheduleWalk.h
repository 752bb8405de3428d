// The walk through the schedule windows that ends every load of a client or site: the
// tax-collected window for the tax-collected method, then, with the ProForma setting on, each
// schedule window the client's stored defaults call for.
#pragma once

#include <QString>
#include <QStringList>

namespace vesk {

namespace book {
class Workbook;
}

// The schedule windows 1 to 11 of the walk, in order, that the module-wide schedule variables call
// for now (ProForma not consulted).
QStringList proFormaWindows();

// Shows the walk's windows modal, one after the other, each without an owner. `active` is the
// workbook of the just-loaded return (its rate code in I62): the main window's, or the site's sheet;
// `mainBook` is the main window's return, whose changed flag the walk clears. Each condition is read when the
// walk reaches it, so a window that changes a later variable steers the rest of the walk.
void ShowProFormaSpecials(book::Workbook& active, book::Workbook& mainBook);

}  // namespace vesk
