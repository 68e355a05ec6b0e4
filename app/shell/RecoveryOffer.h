#pragma once
#include <functional>

class CAutoSaver;
class CDocManager;
class CRecoverDlg;

// At start: offers the recovery copies whose program is gone (never those of a
// program still running) in "Recover Unsaved Work". Recover opens each under its
// site's path (untitled sites stay untitled), modified, and hands its copy to the
// autosaver; Discard moves the copies to the trash; Later keeps them.
void OfferRecovery(CDocManager& documents, CAutoSaver& autoSaver);

// Runs the dialog; tests replace it to answer it.
extern std::function<int(CRecoverDlg& dialog)> runRecoverDialog;
