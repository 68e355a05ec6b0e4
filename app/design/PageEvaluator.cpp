/*
 * Prepends the `first` statements to only the first script sent, and records whether any
 * evaluation returned text.
 */
#include "app/design/PageEvaluator.h"

#include "app/design/TesseraView.h"

std::string CPageScriptEvaluator::Evaluate(const std::string& script) {
    const std::string text = first_ + script;
    first_.clear();
    const std::string answer = view_->RunReadingScript(QString::fromStdString(text)).toStdString();
    if (!answer.empty()) answered_ = true;
    return answer;
}
