#include "app/design/PageEvaluator.h"

#include "app/design/TesseraView.h"

std::string CPageScriptEvaluator::Evaluate(const std::string& script) {
    const std::string text = first_ + script;
    first_.clear();
    return view_->RunScript(QString::fromStdString(text)).toStdString();
}
