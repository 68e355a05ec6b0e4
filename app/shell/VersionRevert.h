#pragma once

class CDocManager;
class QWidget;

// File > Revert to Saved Version...: the chosen version of the active site opens
// as a modified site under the site's path; nothing is overwritten until it is
// saved. Says so when the site has no file or no versions yet.
void RevertToSavedVersion(CDocManager& documents, QWidget* parent);
