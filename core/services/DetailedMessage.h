#pragma once
#include <string>

// A message with a detail the user may unfold, such as which file failed and why.
// A prompt that can show details implements this beside IPrompt; any other shows
// the message alone. The detail always goes to the log.
class IDetailedPrompt {
public:
    virtual ~IDetailedPrompt() = default;
    virtual void ShowDetailedMessage(const std::string& text, const std::string& detail,
                                     const std::string& caption) = 0;
};

void ShowMessageWithDetail(const std::string& text, const std::string& detail,
                           const std::string& caption = "Quillora");
