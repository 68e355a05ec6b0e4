/*
 * Logs the text and its detail, then shows them through the current prompt, with the detail only
 * when that prompt also implements IDetailedPrompt.
 */
#include "core/services/DetailedMessage.h"

#include "core/services/Log.h"
#include "core/services/Prompt.h"

void ShowMessageWithDetail(const std::string& text, const std::string& detail, const std::string& caption) {
    WriteLog("%s %s\n", text.c_str(), detail.c_str());
    IPrompt& prompt = CurrentPrompt();
    if (auto* detailed = dynamic_cast<IDetailedPrompt*>(&prompt)) detailed->ShowDetailedMessage(text, detail, caption);
    else prompt.ShowMessage(text, caption);
}
