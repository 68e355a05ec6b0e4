/*
 * Hides whichever of the three adjust dialogs the frame has made, skipping any accessor that
 * returns null.
 */
#include "app/shell/FrameServices.h"

#include "app/dialogs/AdjustBarDlg.h"
#include "app/dialogs/AdjustShadowDlg.h"
#include "app/dialogs/AdjustTwoNumberDlg.h"

void CFrameServices::HideAdjustDialogs() {
    for (QDialog* dialog : {static_cast<QDialog*>(AdjustBar()), static_cast<QDialog*>(AdjustShadow()),
                            static_cast<QDialog*>(AdjustTwoNumber())})
        if (dialog) dialog->hide();
}
