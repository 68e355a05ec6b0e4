#pragma once
#include "core/services/DetailedMessage.h"
#include "core/services/Prompt.h"

// Answers the system's messages and questions with modal message boxes; a
// message's detail is the box's unfoldable detail text.
class CQtPrompt : public IPrompt, public IDetailedPrompt {
public:
    void ShowMessage(const std::string& text, const std::string& caption) override;
    void ShowDetailedMessage(const std::string& text, const std::string& detail, const std::string& caption) override;
    PromptAnswer AskYesNo(const std::string& text, const std::string& caption) override;
    PromptAnswer AskOkCancel(const std::string& text, const std::string& caption) override;
};
