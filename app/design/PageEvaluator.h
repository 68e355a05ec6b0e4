#pragma once
#include <string>

#include "core/model/PageEvaluator.h"

class CTesseraView;

// Lets the model read from the page a design view shows. Statements given as
// `first` run ahead of the first evaluation, in the same trip to the page.
class CPageScriptEvaluator : public IPageEvaluator {
public:
    explicit CPageScriptEvaluator(CTesseraView* view, std::string first = {})
        : view_(view), first_(std::move(first)) {}
    std::string Evaluate(const std::string& script) override;
    // Whether an evaluation gave an answer (a failed one gives empty text).
    bool Answered() const { return answered_; }

private:
    CTesseraView* view_;
    std::string first_;
    bool answered_ = false;
};
