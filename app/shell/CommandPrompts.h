#pragma once
#include <QString>

class QAction;

// The prompt of a command: a description for the status bar and a short tooltip,
// written as one text "description\ntooltip". Empty for an unknown id.
QString CommandPromptText(int id);
// Gives the action the status-bar description and the tooltip of its command id.
void ApplyCommandPrompt(QAction* action, int id);
