/*
 * Chooses which prompt answers messages and questions: a prompt set for the current thread first,
 * then the one set for the process, then a built-in prompt writing to stderr. The stderr prompt
 * never waits for input and gives the negative answer, so AskYesNo and AskOkCancel return false
 * where no other prompt is set.
 */
#include "core/services/Prompt.h"

#include <cstdio>

#include "core/services/DetailedMessage.h"

namespace {

class CStderrPrompt : public IPrompt, public IDetailedPrompt {
public:
    // The caption is dropped; only the text is written.
    void ShowMessage(const std::string& text, const std::string&) override {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    void ShowDetailedMessage(const std::string& text, const std::string& detail, const std::string&) override {
        std::fprintf(stderr, "%s\n%s\n", text.c_str(), detail.c_str());
    }
    PromptAnswer AskYesNo(const std::string& text, const std::string&) override {
        std::fprintf(stderr, "%s [answered No]\n", text.c_str());
        return PromptAnswer::No;
    }
    PromptAnswer AskOkCancel(const std::string& text, const std::string&) override {
        std::fprintf(stderr, "%s [answered Cancel]\n", text.c_str());
        return PromptAnswer::Cancel;
    }
};

CStderrPrompt& DefaultPrompt() {
    static CStderrPrompt prompt;
    return prompt;
}

IPrompt* g_prompt = nullptr;
// thread_local, so one thread can route its prompts elsewhere without touching the others; null
// falls back to the process prompt.
thread_local IPrompt* t_threadPrompt = nullptr;

}  // namespace

// Only the pointer is stored, so the prompt must outlive its use; null restores the stderr
// default.
void SetPrompt(IPrompt* prompt) { g_prompt = prompt; }

void SetThreadPrompt(IPrompt* prompt) { t_threadPrompt = prompt; }

IPrompt& CurrentPrompt() {
    if (t_threadPrompt) return *t_threadPrompt;
    return g_prompt ? *g_prompt : DefaultPrompt();
}

void ShowMessage(const std::string& text, const std::string& caption) {
    CurrentPrompt().ShowMessage(text, caption);
}

bool AskYesNo(const std::string& text, const std::string& caption) {
    return CurrentPrompt().AskYesNo(text, caption) == PromptAnswer::Yes;
}

bool AskOkCancel(const std::string& text, const std::string& caption) {
    return CurrentPrompt().AskOkCancel(text, caption) == PromptAnswer::Ok;
}
