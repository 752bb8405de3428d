// The print preview window: the print images of the open return shown read-only, one form at a time,
// with the command that prints the return.
#pragma once

#include <QDialog>
#include <QPushButton>

#include "book/view/BookView.h"

namespace vesk {

class OpenReturns;

// A region of the return workbook the preview shows (columns and rows counted from 1, inclusive).
struct PreviewRegion {
    int firstCol, firstRow, lastCol, lastRow;
};
inline constexpr PreviewRegion kPreviewOpening{57, 4, 66, 132};  // BE4:BN132
inline constexpr PreviewRegion kPreviewST1{57, 4, 66, 120};      // BE4:BN120
inline constexpr PreviewRegion kPreviewST2{36, 2, 44, 57};       // AJ2:AR57
inline constexpr PreviewRegion kPreviewST4{68, 4, 75, 57};       // BP4:BW57
inline constexpr PreviewRegion kPreviewST8{78, 4, 85, 63};       // BZ4:CG63
inline constexpr PreviewRegion kPreviewST14{57, 178, 65, 198};   // BE178:BM198

class frmPrintPreview : public QDialog {
    Q_OBJECT
public:
    // Shows the open return, returns.current(): the main window's, or the consolidated ST-2 return while
    // gblMultiLocFlag is not 0.
    explicit frmPrintPreview(OpenReturns& returns, QWidget* owner = nullptr);

    QPushButton *Command11, *Command6, *Command2, *ctlST2, *ctlST14, *ctlST4, *ctlST8;
    book::BookView* F1Book1;

    // Shows a region with its top left cell in view and gives the sheet the focus.
    void showRegion(const PreviewRegion& region);
    // Makes the form buttons available as the open return's forms say.
    void F1Book1_GotFocus();
    // The display scale: 87 percent on a screen over 11500 twips high while the main window is maximized.
    void Form_Activate();
    void Command6_Click();
    void Command11_Click();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    OpenReturns& returns_;
};

}  // namespace vesk
